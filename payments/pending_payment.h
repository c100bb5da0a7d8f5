#pragma once

#include "payments/pending_kind.h"
#include "common/voucher.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// The arithmetic of a payment against pending documents and of its reprint,
// without windows or database.
namespace PendingPayment {

// A ticked document with its pending amount as re-read when paying.
struct Ticked {
    int id = -1;
    double pending = 0;
};

// What one ticked document receives: its allocation, the TDS share and the
// net amount (allocation − share), all in paise.
struct Share {
    int id = -1;
    double paid = 0;
    double tds = 0;
    double net = 0;
};

struct Spread {
    // The amount is above what the ticked documents still owe: nothing is
    // paid, so that no document is paid beyond its total.
    bool aboveTotal = false;
    double pendingTotal = 0; // of the ticked documents, in paise
    QList<Share> shares;     // in the order of `ticked`
};

// Spreads a payment over the ticked documents in the order given (the
// list's, oldest first): each takes the smaller of its pending amount and
// what is left, until nothing is. Amount, TDS and pending amounts are
// rounded to paise first. The TDS is shared over the documents paid in
// proportion to what each is paid, by largest remainder in whole paise, so
// the shares add up to the TDS typed. The TDS is not checked against the
// amount: a negative one gives negative shares, one above the amount shares
// above the amounts paid.
// `amount` must be above 0.
Spread spread(double amount, double tds, const QList<Ticked> &ticked);

// One stored row of a payment, as its reprint reads it.
struct StoredRow {
    QDate paidDate;
    QString mode;
    QString reference;
    QString party;
    double paid = 0;
    QVariant tds;  // NULL counts 0
    QVariant net;  // NULL counts as `paid`
    QString number; // empty when the row has no document
    QDate documentDate;
};

// The reprinted voucher of the payment `ref` from its rows in the order
// they were written: the date, mode, reference and party of the first row,
// one line per row, and the sums of paid, TDS and net (or one total on a
// customer receipt).
Voucher::Content reprint(const PendingKind &kind, const QString &ref,
                         const QList<StoredRow> &rows);

} // namespace PendingPayment
