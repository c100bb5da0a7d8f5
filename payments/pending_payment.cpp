#include "payments/pending_payment.h"

#include "common/format.h"
#include "common/money.h"

#include <cmath>

namespace PendingPayment {
namespace {
// Whole paise, so that allocations and shares add up without drift.
qint64 paise(double amount) { return std::llround(Money::round(amount) * 100); }
double rupees(qint64 paise) { return double(paise) / 100; }
} // namespace

Spread spread(double amount, double tds, const QList<Ticked> &ticked)
{
    Spread s;
    const qint64 total = paise(amount);
    const qint64 deducted = paise(tds);
    qint64 owed = 0;
    for (const Ticked &t : ticked)
        owed += qMax<qint64>(0, paise(t.pending));
    s.pendingTotal = rupees(owed);
    if (total > owed || total <= 0) {
        s.aboveTotal = total > owed;
        return s;
    }

    qint64 remaining = total;
    qint64 shared = 0;
    QList<qint64> allocations;
    QList<qint64> tdsShares;
    for (const Ticked &t : ticked) {
        if (remaining <= 0)
            break;
        const qint64 pending = paise(t.pending);
        if (pending <= 0)
            continue;
        const qint64 allocation = qMin(pending, remaining);
        remaining -= allocation;
        // Half a paisa away from zero.
        const qint64 share = std::llround(double(deducted) * double(allocation) / double(total));
        shared += share;
        allocations << allocation;
        tdsShares << share;
        s.shares.append({t.id, 0, 0, 0});
    }
    tdsShares.last() += deducted - shared;
    for (int i = 0; i < s.shares.size(); ++i) {
        s.shares[i].paid = rupees(allocations.at(i));
        s.shares[i].tds = rupees(tdsShares.at(i));
        s.shares[i].net = rupees(allocations.at(i) - tdsShares.at(i));
    }
    return s;
}

Voucher::Content reprint(const PendingKind &kind, const QString &ref, const QList<StoredRow> &rows)
{
    Voucher::Content v;
    v.kind = kind.voucherKind;
    v.number = ref;
    v.reprint = true;
    v.totalOnly = kind.reprintTotalOnly;
    if (!rows.isEmpty()) {
        const StoredRow &first = rows.first();
        v.date = first.paidDate;
        v.mode = first.mode;
        v.reference = first.reference;
        v.party = first.party;
    }
    // Rows written elsewhere may carry more digits than paise: their sums
    // are rounded, not each row.
    double paid = 0;
    double tds = 0;
    double net = 0;
    for (const StoredRow &row : rows) {
        v.lines.append({row.number, Fmt::date(row.documentDate), row.paid});
        paid += row.paid;
        tds += row.tds.isNull() ? 0 : row.tds.toDouble();
        net += row.net.isNull() ? row.paid : row.net.toDouble();
    }
    v.gross = Money::round(paid);
    v.tds = Money::round(tds);
    v.net = Money::round(net);
    v.total = v.gross;
    return v;
}

} // namespace PendingPayment
