#include "purchase/purchase_order_store.h"

#include "common/docnumber.h"
#include "common/gstline.h"
#include "common/money.h"
#include "common/storeddigits.h"

#include <QSqlQuery>
#include <QVariant>

namespace PurchaseOrderStore {

QList<SupplierChoice> suppliers()
{
    QList<SupplierChoice> rows;
    QSqlQuery q;
    if (q.exec(QStringLiteral("SELECT id, company_name, type FROM suppliers ORDER BY company_name")))
        while (q.next())
            rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    return rows;
}

std::optional<double> supplierRating(int supplierId)
{
    QSqlQuery q;
    if (!run(q,
             QStringLiteral("SELECT COALESCE(ROUND(AVG(poi.rating), 1), 0) FROM purchase_orders po "
                            "JOIN purchase_order_items poi ON poi.po_id = po.id "
                            "WHERE po.supplier_id = :sid AND poi.rating > 0"),
             {{":sid", supplierId}})
        || !q.next())
        return std::nullopt;
    return q.value(0).toDouble();
}

QStringList itemNames()
{
    QStringList names;
    QSqlQuery q;
    if (q.exec(QStringLiteral("SELECT name FROM raw_material_items ORDER BY name")))
        while (q.next())
            names << q.value(0).toString();
    return names;
}

std::optional<ItemPick> findItem(const QString &name)
{
    // The last purchase rate is the item's newest bill line, which the
    // (item_id, id) index of purchase_items finds without a sort.
    QSqlQuery q;
    if (!run(q,
             QStringLiteral(
                 "SELECT r.uom, r.tax_percent, "
                 "COALESCE((SELECT s.current_stock FROM stock s WHERE s.item_id = r.id), 0)::text, "
                 "COALESCE((SELECT p.rate FROM purchase_items p WHERE p.item_id = r.id "
                 "ORDER BY p.id DESC LIMIT 1), 0)::text "
                 "FROM raw_material_items r WHERE r.name = :n ORDER BY r.id LIMIT 1"),
             {{":n", name}})
        || !q.next())
        return std::nullopt;
    return ItemPick{q.value(0).toString(), q.value(1).toDouble(),
                    StoredDigits::withMinDecimals(q.value(2).toString(), 3),
                    StoredDigits::withMinDecimals(q.value(3).toString(), 3)};
}

// ---- Creating ---------------------------------------------------------------------

namespace {
// The line's amounts as its row shows them: each rounded to paise.
double shown(double amount) { return Money::round(amount, 2) + 0.0; }

DbResult insertLines(int orderId, const OrderDraft &d, QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral(
            "INSERT INTO purchase_order_items (po_id, item_id, specification, current_stock, "
            "order_qty, uom, rate, base_amount, tax_percent, cgst, sgst, igst, line_total) "
            "VALUES (:pid, (SELECT id FROM raw_material_items WHERE name = :n ORDER BY id "
            "LIMIT 1), :sp, :cs, :oq, :u, :r, :ba, :gst, :cg, :sg, :ig, :lt)")))
        return DbResult::failure(queryError(q));
    for (const OrderLine &l : d.lines) {
        const GstLine::Amounts a = GstLine::compute(l.orderQty, l.rate, l.taxPercent, d.interState);
        q.bindValue(QStringLiteral(":pid"), orderId);
        q.bindValue(QStringLiteral(":n"), l.itemName);
        q.bindValue(QStringLiteral(":sp"), l.specification);
        q.bindValue(QStringLiteral(":cs"), l.currentStock);
        q.bindValue(QStringLiteral(":oq"), l.orderQty);
        q.bindValue(QStringLiteral(":u"), l.uom);
        q.bindValue(QStringLiteral(":r"), l.rate);
        q.bindValue(QStringLiteral(":ba"), shown(a.base));
        q.bindValue(QStringLiteral(":gst"), l.taxPercent);
        q.bindValue(QStringLiteral(":cg"), shown(a.cgst));
        q.bindValue(QStringLiteral(":sg"), shown(a.sgst));
        q.bindValue(QStringLiteral(":ig"), shown(a.igst));
        q.bindValue(QStringLiteral(":lt"), shown(a.total));
        if (DbResult r = execQuery(q); !r)
            return r;
    }
    return DbResult::success();
}
} // namespace

DbResult createOrder(int fyId, const QString &fyLabel, const OrderDraft &d, QString &number,
                     QSqlDatabase db)
{
    number.clear();
    TransactionGuard tx(db);
    if (!tx.started())
        return DbResult::failure(tx.startError());
    // The series lock is held to the commit: orders of the year are numbered one after another.
    QString no;
    if (DbResult r = DocNumber::takeNext(DocNumber::Document::PurchaseOrder, fyId, fyLabel, no, db);
        !r)
        return r;
    QSqlQuery q(db);
    if (DbResult r = run(q,
                         QStringLiteral("INSERT INTO purchase_orders (po_no, supplier_id, fy_id, "
                                        "date, po_agnt_quote, pay_terms, mop, delivery, special, "
                                        "grand_total, target_date) VALUES (:no, :sid, :fy, :dt, "
                                        ":pq, :pt, :mop, :del, :sp, :tot, :td) RETURNING id"),
                         {{":no", no}, {":sid", d.supplierId}, {":fy", fyId}, {":dt", d.date},
                          {":pq", d.quoteRef}, {":pt", d.payTerms}, {":mop", d.mode},
                          {":del", d.delivery}, {":sp", d.special}, {":tot", d.grandTotal},
                          {":td", d.targetDate}});
        !r)
        return r;
    int orderId = -1;
    if (DbResult r = returnedId(q, orderId); !r)
        return r;
    if (DbResult r = insertLines(orderId, d, db); !r)
        return r;
    if (DbResult r = tx.commit(); !r)
        return r;
    number = no;
    return DbResult::success();
}

} // namespace PurchaseOrderStore
