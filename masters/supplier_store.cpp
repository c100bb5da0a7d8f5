/*
 * Reads suppliers together with the average rating of their purchase-order lines, and saves the
 * supplier grid through saveParties using this table's insert and guarded update. `ratingText`
 * formats the average for display.
 */
#include "masters/supplier_store.h"

#include <QVariant>

namespace SupplierStore {

DbResult load(QList<Supplier> &suppliers)
{
    suppliers.clear();
    QSqlQuery q;
    // The LEFT JOINs keep suppliers that have no orders. Putting rating > 0 in the join means
    // unrated lines add nothing to AVG while the supplier row stays. AVG over no rows is NULL,
    // which COALESCE turns into 0.
    const DbResult result = execStatement(
        q, QStringLiteral(
               "SELECT s.id, s.company_name, s.address, s.gst_no, s.type, s.phone, s.email, "
               "s.website, s.vendor_id, COALESCE(ROUND(AVG(poi.rating), 1), 0) AS avg_rating "
               "FROM suppliers s "
               "LEFT JOIN purchase_orders po ON po.supplier_id = s.id "
               "LEFT JOIN purchase_order_items poi ON poi.po_id = po.id AND poi.rating > 0 "
               "GROUP BY s.id ORDER BY s.company_name"));
    while (result && q.next())
        suppliers << Supplier{readParty(q), q.value(9).toDouble()};
    return result;
}

GridSaveReport save(const QList<PartyEdit> &rows)
{
    return saveParties(
        NameLock::Table::Suppliers, rows,
        QStringLiteral("INSERT INTO suppliers (company_name, address, gst_no, type, phone, email, "
                       "website, vendor_id) VALUES (:n, :a, :g, :t, :p, :e, :w, :v)"),
        QStringLiteral(
            "UPDATE suppliers SET company_name = :n, address = :a, gst_no = :g, type = :t, "
            "phone = :p, email = :e, website = :w, vendor_id = :v "
            "WHERE id = :id AND company_name IS NOT DISTINCT FROM :old_n "
            "AND address IS NOT DISTINCT FROM :old_a AND gst_no IS NOT DISTINCT FROM :old_g "
            "AND type IS NOT DISTINCT FROM :old_t AND phone IS NOT DISTINCT FROM :old_p "
            "AND email IS NOT DISTINCT FROM :old_e AND website IS NOT DISTINCT FROM :old_w "
            "AND vendor_id IS NOT DISTINCT FROM :old_v"));
}

QString ratingText(double average)
{
    // int() truncates, so 4.5 gives four stars and any average below 1 gives none.
    const int stars = average >= 1 ? int(average) : 0;
    return QString::number(average, 'f', 1) + QLatin1Char(' ') +
           QStringLiteral("⭐").repeated(stars);
}

} // namespace SupplierStore
