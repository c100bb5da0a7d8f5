#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Workbook;

// The expenses ledger's arithmetic and its workbook: plain values in, plain
// values out.
namespace ExpenseLedger {

// One stored entry. Exactly one of the amounts is above 0: a debit is money
// out, a credit money in.
struct Expense {
    int id = 0;
    QDate date;
    QString heading;
    QString details;
    double debit = 0;
    double credit = 0;
};

// The balance after each listed entry (credits in, debits out, starting
// from 0 at the first one) and the three totals, all rounded to paise.
struct Balances {
    QList<double> running;
    double totalDebit = 0;
    double totalCredit = 0;
    double balance = 0; // totalCredit - totalDebit
};
Balances balances(const QList<Expense> &entries);

// The listed ledger as the workbook takes it.
struct Sheet {
    QString fyLabel;
    QDate from;                // the period of the listed rows
    QDate to;
    QList<QStringList> rows;   // the seven cell texts of each list row, as shown
    QStringList totals;        // the texts of total debit, total credit, balance
};
// Title, period, header, one row per list row (amounts read from their
// texts, 0 when empty) and the Total row.
void writeSheet(Workbook &book, const Sheet &sheet);

} // namespace ExpenseLedger
