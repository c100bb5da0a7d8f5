#include "outsource/challan_store.h"

#include "common/docnumber.h"
#include "common/storeddigits.h"

#include <QSqlQuery>
#include <QVariant>

namespace ChallanStore {
namespace {
std::optional<SupplierBlock> supplierWhere(const QString &sql, const QString &value)
{
    QSqlQuery q;
    if (!run(q, sql, {{":v", value}}) || !q.next())
        return std::nullopt;
    return SupplierBlock{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                         q.value(3).toString(), q.value(4).toString()};
}
} // namespace

QString proposeNumber(int fyId, const QString &fyLabel, QSqlDatabase db)
{
    return DocNumber::proposeIfCounted(DocNumber::Document::DeliveryChallan, fyId, fyLabel, db)
        .value_or(QString());
}

// ---- Masters ------------------------------------------------------------------------

QStringList itemNames()
{
    return columnTexts(QStringLiteral("SELECT name FROM raw_material_items ORDER BY name"));
}

std::optional<ItemMaster> findItem(const QString &name)
{
    QSqlQuery q;
    if (!run(q,
             QStringLiteral("SELECT uom, rate FROM raw_material_items WHERE name = :n "
                            "ORDER BY id LIMIT 1"),
             {{":n", name}})
        || !q.next())
        return std::nullopt;
    return ItemMaster{q.value(0).toString(), q.value(1).toDouble()};
}

std::optional<SupplierBlock> findSupplierByName(const QString &name)
{
    return supplierWhere(QStringLiteral("SELECT company_name, gst_no, address, phone, vendor_id "
                                        "FROM suppliers WHERE company_name = :v "
                                        "ORDER BY id LIMIT 1"),
                         name);
}

std::optional<SupplierBlock> findSupplierByGstin(const QString &gstin)
{
    return supplierWhere(QStringLiteral("SELECT company_name, gst_no, address, phone, vendor_id "
                                        "FROM suppliers WHERE gst_no = :v ORDER BY id LIMIT 1"),
                         gstin);
}

QStringList supplierNames()
{
    return columnTexts(QStringLiteral("SELECT company_name FROM suppliers ORDER BY company_name"));
}

QStringList supplierGstins()
{
    return columnTexts(QStringLiteral("SELECT gst_no FROM suppliers WHERE gst_no IS NOT NULL "
                                      "AND gst_no != '' ORDER BY gst_no"));
}

QList<std::pair<int, QString>> supplierChoices()
{
    QList<std::pair<int, QString>> choices;
    QSqlQuery q;
    if (q.exec(QStringLiteral("SELECT id, company_name FROM suppliers ORDER BY company_name")))
        while (q.next())
            choices.append({q.value(0).toInt(), q.value(1).toString()});
    return choices;
}

// ---- Listing and loading ----------------------------------------------------------

QList<ListedChallan> listChallans(int fyId, const ListFilter &filter)
{
    // Only fixed text is added to the statement; every value is bound.
    QString sql = QStringLiteral("SELECT dc.id, dc.dc_no, dc.date, s.company_name, dc.status "
                                 "FROM outsource_dc dc JOIN suppliers s ON s.id = dc.supplier_id "
                                 "WHERE dc.fy_id = :fy AND dc.is_deleted = FALSE");
    if (filter.dates)
        sql += QStringLiteral(" AND dc.date BETWEEN :from AND :to");
    if (filter.supplierId > 0)
        sql += QStringLiteral(" AND dc.supplier_id = :sid");
    sql += filter.dates ? QStringLiteral(" ORDER BY dc.date DESC, dc.id DESC")
                        : QStringLiteral(" ORDER BY dc.id DESC");

    QList<ListedChallan> rows;
    QSqlQuery q;
    if (!q.prepare(sql))
        return rows;
    q.bindValue(QStringLiteral(":fy"), fyId);
    if (filter.dates) {
        q.bindValue(QStringLiteral(":from"), filter.dates->first);
        q.bindValue(QStringLiteral(":to"), filter.dates->second);
    }
    if (filter.supplierId > 0)
        q.bindValue(QStringLiteral(":sid"), filter.supplierId);
    if (!q.exec())
        return rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDate(),
                     q.value(3).toString(), q.value(4).toString()});
    return rows;
}

std::optional<LoadedChallan> loadChallan(int dcId)
{
    QSqlQuery q;
    if (!run(q,
             QStringLiteral("SELECT dc.dc_no, dc.date, s.company_name, s.gst_no, s.address, "
                            "s.phone, s.vendor_id, COALESCE(dc.material_value, 0)::text, "
                            "dc.target_date, dc.process FROM outsource_dc dc JOIN suppliers s "
                            "ON s.id = dc.supplier_id WHERE dc.id = :id"),
             {{":id", dcId}})
        || !q.next())
        return std::nullopt;
    LoadedChallan c;
    c.dcNo = q.value(0).toString();
    c.date = q.value(1).toDate();
    c.supplier = {q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                  q.value(5).toString(), q.value(6).toString()};
    c.materialValue = StoredDigits::withMinDecimals(q.value(7).toString(), 2);
    c.targetDate = q.value(8).toDate();
    c.process = q.value(9).toString();

    if (!run(q,
             QStringLiteral("SELECT item_name, COALESCE(issued_qty, 0)::text, uom, "
                            "COALESCE(rate, 0)::text FROM outsource_dc_items WHERE dc_id = :id "
                            "ORDER BY id"),
             {{":id", dcId}}))
        return std::nullopt;
    while (q.next())
        c.lines.append({q.value(0).toString(),
                        StoredDigits::withMinDecimals(q.value(1).toString(), 3),
                        q.value(2).toString(),
                        StoredDigits::withMinDecimals(q.value(3).toString(), 2)});
    return c;
}

} // namespace ChallanStore
