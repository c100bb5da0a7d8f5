#include "payments/pending_payment.h"

#include "common/format.h"
#include "common/money.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace PendingPayment {
namespace {
// Whole paise, so that allocations and shares add up without drift.
qint64 paise(double amount) { return std::llround(Money::round(amount) * 100); }
double rupees(qint64 paise) { return double(paise) / 100; }

// Splits `whole` paise over `weights` (each above 0) in proportion: each
// share is its exact part rounded down, and the paise still left go one each
// to the largest fractions, the earlier on a tie. The shares add up to
// `whole`, each within a paisa of its exact part, so a `whole` between 0 and
// the weights' sum never gives a share below 0 or above its weight. A
// negative `whole` is split as its size, the shares negated.
QList<qint64> shareOut(qint64 whole, const QList<qint64> &weights)
{
    QList<qint64> shares(weights.size(), 0);
    __int128 base = 0;
    for (qint64 w : weights)
        base += w;
    if (base <= 0 || whole == 0)
        return shares;
    // Products of crores of rupees in paise overflow 64 bits.
    const __int128 size = whole < 0 ? -__int128(whole) : __int128(whole);
    QList<qint64> fractions(weights.size(), 0);
    __int128 left = size;
    for (int i = 0; i < weights.size(); ++i) {
        const __int128 exact = size * weights.at(i);
        shares[i] = qint64(exact / base);
        fractions[i] = qint64(exact % base);
        left -= shares.at(i);
    }
    QList<int> order(weights.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return fractions.at(a) > fractions.at(b); });
    for (int k = 0; k < left; ++k)
        ++shares[order.at(k)];
    if (whole < 0)
        for (qint64 &share : shares)
            share = -share;
    return shares;
}
} // namespace

Spread spread(double amount, double tds, const QList<Ticked> &ticked)
{
    Spread s;
    const qint64 total = paise(amount);
    qint64 owed = 0;
    for (const Ticked &t : ticked)
        owed += qMax<qint64>(0, paise(t.pending));
    s.pendingTotal = rupees(owed);
    if (total > owed || total <= 0) {
        s.aboveTotal = total > owed;
        return s;
    }

    qint64 remaining = total;
    QList<qint64> allocations;
    for (const Ticked &t : ticked) {
        if (remaining <= 0)
            break;
        const qint64 pending = paise(t.pending);
        if (pending <= 0)
            continue;
        const qint64 allocation = qMin(pending, remaining);
        remaining -= allocation;
        allocations << allocation;
        s.shares.append({t.id, 0, 0, 0});
    }
    const QList<qint64> tdsShares = shareOut(paise(tds), allocations);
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
