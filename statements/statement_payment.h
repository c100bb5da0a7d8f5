#pragma once

#include "common/voucher.h"
#include "statements/statement_store.h"

#include <QString>

// The on-account payment of a party statement as plain values: what the
// typed amounts come to, and the voucher of a stored payment.
namespace StatementPayment {

// Gross and TDS as typed, each read in the C locale (no number reads 0) and
// rounded to paise; the net is their difference, so what is stored adds up.
struct Amounts {
    double paid = 0;
    double tds = 0;
    double net = 0;
};
Amounts amounts(const QString &paidText, const QString &tdsText);

// The net field: 2 decimals, a minus when the TDS is above the paid amount.
QString netText(const QString &paidText, const QString &tdsText);

// The voucher of a payment as read back: one line of date, mode and gross,
// then gross, TDS and net.
Voucher::Content voucher(Voucher::Kind kind, const StatementStore::VoucherPayment &payment);

} // namespace StatementPayment
