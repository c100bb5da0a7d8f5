/*
 * Reads one month of the working year for the GSTR-3B summary: a single row of invoice sums and
 * one row per purchase line. Each prepare function passes its SQL to
 * ReturnStore::prepareForPeriod, which binds :fy, :first and :next. Each load function clears its
 * output first and fills it only when the query succeeded.
 */
#include "gst/gstr3b_store.h"

#include "gst/return_store.h"

#include <QSqlQuery>
#include <QVariant>

namespace Gstr3bStore {

bool prepareOutward(QSqlQuery &q, int fyId, const GstPeriod &period)
{
    // COALESCE keeps each sum at 0 instead of NULL when no invoice falls in the month, and an
    // aggregate with no GROUP BY still returns its one row.
    return ReturnStore::prepareForPeriod(
        q,
        QStringLiteral("SELECT COALESCE(SUM(i.sub_total), 0), COALESCE(SUM(i.cgst), 0), "
                       "COALESCE(SUM(i.sgst), 0), COALESCE(SUM(i.igst), 0) FROM invoices i "
                       "WHERE i.fy_id = :fy AND i.date >= :first AND i.date < :next "
                       "AND i.is_deleted = FALSE AND i.is_cancelled = FALSE"),
        fyId, period);
}

bool preparePurchaseLines(QSqlQuery &q, int fyId, const GstPeriod &period)
{
    // The LEFT JOIN keeps a bill whose supplier row is missing; its type then comes back NULL,
    // which isInterStateSupplier counts as local.
    return ReturnStore::prepareForPeriod(
        q,
        QStringLiteral("SELECT pi.qty, pi.rate, pi.tax_percent, s.type FROM purchase_items pi "
                       "JOIN purchases p ON p.id = pi.purchase_id "
                       "LEFT JOIN suppliers s ON s.id = p.supplier_id "
                       "WHERE p.fy_id = :fy AND p.date >= :first AND p.date < :next "
                       "AND p.is_deleted = FALSE"),
        fyId, period);
}

DbResult loadOutward(int fyId, const GstPeriod &period, Gstr3b::Outward &outward)
{
    // This reset comes first so a failed query leaves zeros rather than the caller's earlier
    // figures.
    outward = {};
    QSqlQuery q;
    const DbResult result =
        prepareOutward(q, fyId, period) ? execQuery(q) : DbResult::failure(queryError(q));
    if (result && q.next())
        outward = {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                   q.value(3).toDouble()};
    return result;
}

DbResult loadPurchaseLines(int fyId, const GstPeriod &period, QList<Gstr3b::PurchaseLine> &lines)
{
    lines.clear();
    QSqlQuery q;
    // When prepare is refused, execution is skipped and the result carries the query's error
    // instead.
    const DbResult result =
        preparePurchaseLines(q, fyId, period) ? execQuery(q) : DbResult::failure(queryError(q));
    while (result && q.next())
        lines << Gstr3b::PurchaseLine{q.value(0).toDouble(), q.value(1).toDouble(),
                                      q.value(2).toDouble(),
                                      Gstr3b::isInterStateSupplier(q.value(3).toString())};
    return result;
}

} // namespace Gstr3bStore
