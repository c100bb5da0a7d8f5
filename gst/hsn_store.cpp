#include "gst/hsn_store.h"

#include "gst/return_store.h"

#include <QSqlQuery>
#include <QVariant>

namespace HsnStore {

bool prepareGroups(QSqlQuery &q, int fyId, const GstPeriod &period)
{
    // An invoice that charged IGST charges it on every line.
    return ReturnStore::prepareForPeriod(
        q,
        QStringLiteral(
            "SELECT ii.hsn_code, ii.item_name, ii.uom, ii.tax_percent, SUM(ii.qty), "
            "SUM(ii.amount), "
            "SUM(CASE WHEN i.igst > 0 THEN 0 ELSE ii.amount * ii.tax_percent / 200 END), "
            "SUM(CASE WHEN i.igst > 0 THEN ii.amount * ii.tax_percent / 100 ELSE 0 END) "
            "FROM invoice_items ii JOIN invoices i ON i.id = ii.invoice_id "
            "WHERE i.fy_id = :fy AND i.date >= :first AND i.date < :next "
            "AND i.is_deleted = FALSE AND i.is_cancelled = FALSE "
            "GROUP BY ii.hsn_code, ii.item_name, ii.uom, ii.tax_percent "
            "ORDER BY ii.hsn_code, ii.item_name, ii.uom, ii.tax_percent"),
        fyId, period);
}

DbResult loadGroups(int fyId, const GstPeriod &period, QList<HsnSummary::Group> &groups)
{
    groups.clear();
    QSqlQuery q;
    const DbResult result =
        prepareGroups(q, fyId, period) ? execQuery(q) : DbResult::failure(queryError(q));
    while (result && q.next()) {
        HsnSummary::Group g;
        g.hsnCode = q.value(0).toString();
        g.itemName = q.value(1).toString();
        g.uom = q.value(2).toString();
        g.taxPercent = q.value(3).toDouble();
        g.qty = q.value(4).toDouble();
        g.taxable = q.value(5).toDouble();
        g.cgst = q.value(6).toDouble();
        g.sgst = g.cgst;
        g.igst = q.value(7).toDouble();
        groups << g;
    }
    return result;
}

} // namespace HsnStore
