#pragma once

#include "common/transaction.h"
#include "payments/pending_kind.h"
#include "payments/pending_payment.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// What the pending-bill payment windows write, and the rows a reprint reads.
namespace PendingPaymentStore {

// One payment as typed, against the documents ticked in the list.
struct Payment {
    int partyId = -1;
    int fyId = -1;
    QString fyLabel;
    QList<int> ticked; // document ids, in list order
    double amount = 0;
    double tds = 0;
    QDate date;
    QString mode;
    QString reference;
};

// A document the payment reached, for the voucher.
struct PaidDocument {
    QString number;
    QDate date;
    PendingPayment::Share share;
};

struct Paid {
    QString ref;                 // the payment_ref of every row written
    QList<PaidDocument> documents;
    // Refused: ticked documents the re-read no longer finds (deleted, or paid
    // in full since the list was loaded), in list order.
    QList<int> vanished;
    bool aboveTotal = false;     // refused: the amount is above what is pending
    double pendingTotal = 0;     // of the ticked documents, when refused
};

// Records the payment in one transaction: locks the ticked documents (in id
// order), re-reads what they still owe under the pending list's own
// conditions, spreads the amount over them (PendingPayment::spread), takes
// the reference and writes one row per document reached. A refusal
// (`vanished` or `aboveTotal`) or a failure writes nothing; the result then
// fails, with the driver's text for a failure and no text for a refusal.
DbResult pay(const PendingKind &kind, const Payment &payment, Paid &paid,
             QSqlDatabase db = QSqlDatabase::database());

// The rows of the payment `ref` in the order they were written, as the
// window's reprint takes them: customer receipts only of existing invoices
// of existing customers, job-work payments only of existing goods-received
// notes and suppliers; a failed statement reads as no rows.
QList<PendingPayment::StoredRow> paymentRows(PendingKind::Document document, const QString &ref);

} // namespace PendingPaymentStore
