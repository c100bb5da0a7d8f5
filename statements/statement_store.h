#pragma once

#include "common/transaction.h"
#include "statements/statement_ledger.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The party statements in the database: the party lists, the opening
// balances and the three statements behind one ledger. Reads treat a failed
// statement as "nothing found", so a ledger shows what the others returned.
namespace StatementStore {

// Whose statement: customers with their invoices and receipts, suppliers
// with their purchase bills and payments, or job-work suppliers with their
// goods-received notes and outsourcing payments. Suppliers of both kinds
// share one opening balance.
enum class Party { Customer, Supplier, Outsource };

struct PartyChoice {
    int id = -1;
    QString name;
};

// The parties a statement offers, by name: customers with an invoice that is
// not deleted (cancelled ones count); suppliers with a purchase bill that is
// not deleted; job-work suppliers with a delivery challan of any year,
// deleted ones included.
QList<PartyChoice> parties(Party party, QSqlDatabase db = QSqlDatabase::database());

// The party's stored opening balance, NULL reading 0; none when the party
// has no row or the read failed.
std::optional<double> openingBalance(Party party, int partyId,
                                     QSqlDatabase db = QSqlDatabase::database());

// Everything one ledger shows, both dates included: the opening balance; the
// documents of the period (invoices and bills of the year `fyId` that are not
// deleted or cancelled; goods-received notes of any year that are not
// deleted); the payments of the period, of any year: for customers and
// suppliers the rows that carry the party's id or, carrying none, point to
// one of its documents, whatever became of that document; for job-work
// suppliers the rows that carry the party's id.
Ledger::Fetched fetch(Party party, int partyId, int fyId, const QDate &from, const QDate &to,
                      QSqlDatabase db = QSqlDatabase::database());

// Overwrites the party's opening balance. Fails with the driver's text, or
// when the party has no row any more.
DbResult saveOpeningBalance(Party party, int partyId, double value,
                            QSqlDatabase db = QSqlDatabase::database());

// An on-account payment as the window takes it: amounts rounded to paise.
struct NewPayment {
    int partyId = -1;
    QDate date;
    double paid = 0;
    double tds = 0;
    QString mode;
    QString reference; // cheque or transfer reference, trimmed
};

// Stores one payment row tied to no document, under the next count
// reference ("RCPTNO008"), taken in the same transaction under the lock of
// the kind's references; `ref` receives it. The net is paid − TDS. Fails
// with the driver's text and stores nothing.
DbResult savePayment(Party party, const NewPayment &payment, QString &ref,
                     QSqlDatabase db = QSqlDatabase::database());

// The count reference a payment saved now would get (another workstation
// may take it first).
DbResult proposePaymentRef(Party party, QString &ref, QSqlDatabase db = QSqlDatabase::database());

// What a voucher prints of the payment stored under one reference. The
// pending-bill windows write one row per document under a reference, so the
// amounts are the sums of the party's rows (a missing TDS counts 0, a
// missing net the gross); date and mode are those of its first row entered.
struct VoucherPayment {
    QDate date;
    QString mode;
    QString ref;
    QString partyName;
    double gross = 0;
    double tds = 0;
    double net = 0;
};

// The payment under `ref`; none when no row carries it or the read failed.
// Only the rows of the party `partyId` count (a row's own party, else its
// document's); when it has none under `ref`, those of the first row's party.
// The name is that party's; when there is none, the party `partyId` names.
std::optional<VoucherPayment> voucherPayment(Party party, const QString &ref, int partyId,
                                             QSqlDatabase db = QSqlDatabase::database());

} // namespace StatementStore
