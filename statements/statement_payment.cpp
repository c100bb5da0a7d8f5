/*
 * Turns the typed paid and TDS text into rounded amounts for the net field and for saving, and
 * maps a stored payment to voucher content.
 */
#include "statements/statement_payment.h"

#include "common/format.h"
#include "common/money.h"
#include "common/typednumber.h"
#include "statements/statement_ledger.h"

namespace StatementPayment {

Amounts amounts(const QString &paidText, const QString &tdsText)
{
    const double paid = Money::round(TypedNumber::orZero(paidText));
    const double tds = Money::round(TypedNumber::orZero(tdsText));
    // The net comes from the already rounded values: paid 1000 and TDS 20 give 980.
    return {paid, tds, Money::round(paid - tds)};
}

QString netText(const QString &paidText, const QString &tdsText)
{
    return Ledger::balanceText(amounts(paidText, tdsText).net);
}

Voucher::Content voucher(Voucher::Kind kind, const StatementStore::VoucherPayment &payment)
{
    Voucher::Content v;
    v.kind = kind;
    v.number = payment.ref;
    v.date = payment.date;
    v.mode = payment.mode;
    v.party = payment.partyName;
    // A voucher always has exactly one line, and that line carries the gross.
    v.lines = {{Fmt::date(payment.date), payment.mode, payment.gross}};
    v.gross = payment.gross;
    v.tds = payment.tds;
    v.net = payment.net;
    return v;
}

} // namespace StatementPayment
