#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The ledger of a party statement as plain values: the lines fetched for one
// party and one period, put in date order with a running balance and totals.
// Documents go to Debit and payments to Credit, so a positive balance is what
// the customer still owes, or what the firm still owes the supplier.
namespace Ledger {

// One line of the ledger: a document, a payment or the opening balance.
struct Transaction {
    QDate date;
    QString type;    // "Opening Balance", "Invoice" or "Payment (<mode>)"
    QString ref;
    double debit = 0;
    double credit = 0;
};

// What a statement reads for one party and one period.
struct Fetched {
    std::optional<double> opening; // the stored opening balance (NULL reads 0), when read
    QList<Transaction> documents;  // date order
    QList<Transaction> payments;   // date order
};

struct Row {
    Transaction line;
    double balance = 0; // running balance after this line, unrounded
};

struct Built {
    QList<Row> rows;
    double totalDebit = 0;
    double totalCredit = 0;
    double balance() const { return totalDebit - totalCredit; }
};

// The opening line, dated at `from`: only for a balance above 0. Nothing
// from before `from` is carried forward; the same stored value opens every
// period.
std::optional<Transaction> openingLine(std::optional<double> balance, const QDate &from,
                                       const QString &ref);

// Puts the opening line, then the documents, then the payments in date
// order, and runs the balance. Lines of one date keep that order whatever
// the length of the ledger.
Built build(const std::optional<Transaction> &opening, const QList<Transaction> &documents,
            const QList<Transaction> &payments);

// The type text of a payment line: "Payment (UPI)".
QString paymentType(const QString &mode);
// The reference of a goods-received note: its supplier's invoice number and
// invoice date, "SI-7-3/5/2026"; no date leaves nothing after the hyphen.
QString receiptRef(const QString &invoiceNo, const QDate &invoiceDate);

// A Debit or Credit cell: 2 decimals above 0, else empty.
QString amountCell(double value);
// A balance rounded to paise, so that a floating-point residue shows "0.00"
// and never "-0.00".
QString balanceText(double balance);
// Red while the balance, rounded to paise, is above 0; green otherwise.
QColor balanceColour(double balance);

} // namespace Ledger
