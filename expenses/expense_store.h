#pragma once

#include "common/transaction.h"
#include "expenses/expense_ledger.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The expenses ledger in the database. Reads treat a failed statement as
// "nothing found"; each write runs in one transaction and reports the
// driver's text on failure.
namespace ExpenseStore {

// The known headings (expense_headings), by name.
QStringList headings();
// The distinct non-empty details of every year, in order.
QStringList detailTexts();

// The year's entries dated `from` to `to`, both included, by date and then
// id. A non-empty `heading` keeps only the entries filed under exactly it.
DbResult list(int fyId, const QDate &from, const QDate &to, const QString &heading,
              QList<ExpenseLedger::Expense> &entries);

// What the entry fields hold: the heading and details trimmed, the amount
// above 0.
struct Draft {
    QDate date;
    QString heading;
    QString details;
    bool credit = false; // money in; otherwise a debit
    double amount = 0;
};

// A new entry of the year, its heading added to the known headings. Either
// both are written or neither.
DbResult save(int fyId, const Draft &draft, QSqlDatabase db = QSqlDatabase::database());
// Rewrites an entry, keeping its year. `found` is false when no entry has
// that id any more (deleted on another workstation); nothing is written then.
DbResult update(int id, const Draft &draft, bool &found,
                QSqlDatabase db = QSqlDatabase::database());
// Deletes an entry for good; `found` as for update.
DbResult remove(int id, bool &found, QSqlDatabase db = QSqlDatabase::database());

} // namespace ExpenseStore
