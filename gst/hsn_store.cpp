#include "gst/hsn_store.h"

#include "gst/return_store.h"

#include <QSqlQuery>
#include <QVariant>

namespace HsnStore {

bool prepareLines(QSqlQuery &q, int fyId, const GstPeriod &period)
{
    // The taxes are not summed here: each line's tax is its invoice's, from
    // quantity x rate rounded to paise, and a tax taken on the stored
    // (already rounded) amount can differ from it at half-paisa ties. The
    // rank numbers the groups as GROUP BY would make them, NULLs included.
    // An invoice that charged IGST charges it on every line.
    return ReturnStore::prepareForPeriod(
        q,
        QStringLiteral(
            "SELECT DENSE_RANK() OVER (ORDER BY ii.hsn_code, ii.item_name, ii.uom, "
            "ii.tax_percent) AS grp, ii.hsn_code, ii.item_name, ii.uom, ii.tax_percent, ii.qty, "
            "ii.rate, i.igst > 0 "
            "FROM invoice_items ii JOIN invoices i ON i.id = ii.invoice_id "
            "WHERE i.fy_id = :fy AND i.date >= :first AND i.date < :next "
            "AND i.is_deleted = FALSE AND i.is_cancelled = FALSE "
            "ORDER BY grp, ii.id"),
        fyId, period);
}

DbResult loadGroups(int fyId, const GstPeriod &period, QList<HsnSummary::Group> &groups)
{
    groups.clear();
    QSqlQuery q;
    const DbResult result =
        prepareLines(q, fyId, period) ? execQuery(q) : DbResult::failure(queryError(q));
    QList<HsnSummary::Line> lines;
    while (result && q.next()) {
        HsnSummary::Line l;
        l.group = q.value(0).toInt();
        l.hsnCode = q.value(1).toString();
        l.itemName = q.value(2).toString();
        l.uom = q.value(3).toString();
        l.taxPercent = q.value(4).toDouble();
        l.qty = q.value(5).toDouble();
        l.rate = q.value(6).toDouble();
        l.interState = q.value(7).toBool();
        lines << l;
    }
    if (result)
        groups = HsnSummary::groups(lines);
    return result;
}

} // namespace HsnStore
