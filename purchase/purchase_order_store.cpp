/*
 * Reads and writes purchase orders and their lines for the order window, the order list, the
 * monitoring grid and the printout. Reads that only fill pickers and lists (suppliers, rating,
 * item lookup, listed orders) return an empty or absent result when their statement fails. Reads
 * of lines and printed orders, and every write, report the driver's text through DbResult.
 * createOrder and saveMonitoring each do all their statements inside one TransactionGuard and
 * return early on the first failing step, before commit. Their out-parameters, the number and the
 * saved count, are set only once the commit has succeeded.
 */
#include "purchase/purchase_order_store.h"

#include "common/docnumber.h"
#include "common/gstline.h"
#include "common/money.h"
#include "common/storeddigits.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

namespace PurchaseOrderStore {

// Runs on the default connection. A failed exec gives the same empty list as having no suppliers.
// A NULL type comes back through toString as an empty string.
QList<SupplierChoice> suppliers()
{
    QList<SupplierChoice> rows;
    QSqlQuery q;
    if (q.exec(QStringLiteral("SELECT id, company_name, type FROM suppliers ORDER BY company_name")))
        while (q.next())
            rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    return rows;
}

// Lines rated 0 are excluded before averaging, so unrated lines do not pull the figure down:
// ratings 4, 5 and 0 average to 4.5. COALESCE turns "no rated line" into 0, so the aggregate
// always yields one row. Only a failed statement gives nullopt.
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

// Matches the exact name and takes the lowest id when names repeat. An unknown name yields no row
// and so nullopt.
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
    // Stock and rate were cast to text in SQL so that the numeric's own digits reach StoredDigits,
    // which then pads them to at least three decimals.
    return ItemPick{q.value(0).toString(), q.value(1).toDouble(),
                    StoredDigits::withMinDecimals(q.value(2).toString(), 3),
                    StoredDigits::withMinDecimals(q.value(3).toString(), 3)};
}

// ---- Creating ---------------------------------------------------------------------

namespace {
// The line's amounts as its row shows them: each rounded to paise.
double shown(double amount) { return Money::paise(amount); }

// Prepares once and rebinds for each line. The item id is looked up by name inside the INSERT,
// taking the lowest id; a name missing from the master stores NULL. The amounts are recomputed
// with GstLine::compute using the draft's interState flag, then rounded to paise, so the stored
// row matches what the form showed. The first failing line returns at once, leaving the caller's
// transaction uncommitted.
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

// Clearing `number` first means any failure below leaves it empty.
DbResult createOrder(int fyId, const QString &fyLabel, const OrderDraft &d, QString &number,
                     QSqlDatabase db)
{
    number.clear();
    TransactionGuard tx(db);
    if (!tx.started())
        return DbResult::failure(tx.startError());
    // The series lock is held to the commit: orders of the year are numbered one after another.
    QString no;
    // The number is taken inside this transaction, before the header row that uses it.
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
    // returnedId reads the id produced by the RETURNING clause. The lines need that id, so the
    // header must be inserted first.
    int orderId = -1;
    if (DbResult r = returnedId(q, orderId); !r)
        return r;
    if (DbResult r = insertLines(orderId, d, db); !r)
        return r;
    if (DbResult r = tx.commit(); !r)
        return r;
    // Published only after a successful commit, so the caller never sees a number that was not
    // stored.
    number = no;
    return DbResult::success();
}

// ---- Listing and monitoring -------------------------------------------------------

QList<ListedOrder> listOrders(int fyId, const ListFilter &filter)
{
    // Supplier filtering depends on the dates: anySupplier is also true when no date range is
    // given. For example, supplierId 7 with no dates lists every supplier. When anyDate is true,
    // the placeholder dates still give :from and :to a typed value, but :any_date already makes
    // that condition true. A failed statement returns the empty list.
    QList<ListedOrder> rows;
    QSqlQuery q;
    const bool anyDate = !filter.dates.has_value();
    const bool anySupplier = anyDate || filter.supplierId < 1;
    if (!run(q,
             QStringLiteral("SELECT po.id, po.po_no, po.date, s.company_name, po.status FROM "
                            "purchase_orders po JOIN suppliers s ON s.id = po.supplier_id WHERE "
                            "po.fy_id = :fy AND po.is_deleted = FALSE AND (:any_supplier OR "
                            "po.supplier_id = :sid) AND (:any_date OR po.date BETWEEN :from AND "
                            ":to) ORDER BY po.date DESC, po.id DESC"),
             {{":fy", fyId},
              {":any_supplier", anySupplier},
              {":sid", filter.supplierId},
              {":any_date", anyDate},
              {":from", anyDate ? QDate(1900, 1, 1) : filter.dates->first},
              {":to", anyDate ? QDate(1900, 1, 1) : filter.dates->second}}))
        return rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDate(),
                     q.value(3).toString(), q.value(4).toString()});
    return rows;
}

// EXISTS counts orders of any year, deleted ones included. The id breaks ties between equal
// company names so the list order is stable.
QList<std::pair<int, QString>> orderSuppliers()
{
    QList<std::pair<int, QString>> rows;
    QSqlQuery q;
    if (q.exec(QStringLiteral("SELECT s.id, s.company_name FROM suppliers s WHERE EXISTS "
                              "(SELECT 1 FROM purchase_orders po WHERE po.supplier_id = s.id) "
                              "ORDER BY s.company_name, s.id")))
        while (q.next())
            rows.append({q.value(0).toInt(), q.value(1).toString()});
    return rows;
}

// Both joins are LEFT so that a line without a master item, or with a missing order row, still
// appears. Its name is empty and its target date falls back only when the order row exists. NULL
// figures are turned into 0 before the text cast, so they come out as the padded zero.
DbResult orderLines(int orderId, QList<MonitoredLine> &lines)
{
    lines.clear();
    QSqlQuery q;
    if (DbResult r = run(
            q,
            QStringLiteral(
                "SELECT poi.id, r.name, COALESCE(poi.order_qty, 0)::text, poi.uom, "
                "COALESCE(poi.received_qty, 0)::text, COALESCE(poi.target_date, po.target_date), "
                "poi.arrived_date, poi.invoice_no, COALESCE(poi.balance_qty, 0)::text, "
                "poi.reason_delay, COALESCE(poi.rating, 0), poi.status FROM purchase_order_items "
                "poi LEFT JOIN raw_material_items r ON r.id = poi.item_id LEFT JOIN "
                "purchase_orders po ON po.id = poi.po_id WHERE poi.po_id = :id ORDER BY poi.id"),
            {{":id", orderId}});
        !r)
        return r;
    // Rows arrive in poi.id order, which is the order the lines were inserted.
    while (q.next())
        lines.append({q.value(0).toInt(), q.value(1).toString(),
                      StoredDigits::withMinDecimals(q.value(2).toString(), 3), q.value(3).toString(),
                      StoredDigits::withMinDecimals(q.value(4).toString(), 3), q.value(5).toDate(),
                      q.value(6).toDate(), q.value(7).toString(),
                      StoredDigits::withMinDecimals(q.value(8).toString(), 3),
                      q.value(9).toString(), q.value(10).toInt(), q.value(11).toString()});
    return DbResult::success();
}

// The order row is locked first. The line updates and the status recount therefore see no
// concurrent save of the same order.
DbResult saveMonitoring(int orderId, const QList<LineMonitoring> &lines, int &saved,
                        QSqlDatabase db)
{
    saved = 0;
    TransactionGuard tx(db);
    if (!tx.started())
        return DbResult::failure(tx.startError());
    // Saves of one order follow one another, so its status reflects the last.
    QSqlQuery q(db);
    if (DbResult r = run(q, QStringLiteral("SELECT id FROM purchase_orders WHERE id = :id FOR UPDATE"),
                         {{":id", orderId}});
        !r)
        return r;
    // The po_id condition makes a line id that belongs to another order update nothing, so it is
    // not counted in `written`.
    if (!q.prepare(QStringLiteral(
            "UPDATE purchase_order_items SET received_qty = :rq, target_date = :td, "
            "arrived_date = :ad, invoice_no = :inv, balance_qty = :bq, reason_delay = :rd, "
            "rating = :r, status = :s WHERE id = :id AND po_id = :po")))
        return DbResult::failure(queryError(q));
    int written = 0;
    for (const LineMonitoring &l : lines) {
        q.bindValue(QStringLiteral(":rq"), l.receivedQty);
        q.bindValue(QStringLiteral(":td"), l.targetDate);
        q.bindValue(QStringLiteral(":ad"), l.arrivedDate);
        q.bindValue(QStringLiteral(":inv"), l.invoiceNo);
        q.bindValue(QStringLiteral(":bq"), l.balanceQty);
        q.bindValue(QStringLiteral(":rd"), l.reasonDelay);
        q.bindValue(QStringLiteral(":r"), l.rating);
        q.bindValue(QStringLiteral(":s"), l.status);
        q.bindValue(QStringLiteral(":id"), l.id);
        q.bindValue(QStringLiteral(":po"), orderId);
        if (DbResult r = execQuery(q); !r)
            return r;
        // Counts lines actually written: an id that matched no row adds 0.
        written += q.numRowsAffected() > 0 ? 1 : 0;
    }
    // The recount covers every line of the order, not just those passed in. IS DISTINCT FROM also
    // counts a NULL status as open. For example, with three lines, two "Received" and one NULL,
    // the count is 1 and the order becomes "Open". An order with no lines counts 0 and becomes
    // "Received".
    if (DbResult r = run(q,
                         QStringLiteral("SELECT COUNT(*) FROM purchase_order_items WHERE po_id = "
                                        ":id AND status IS DISTINCT FROM 'Received'"),
                         {{":id", orderId}});
        !r)
        return r;
    // COUNT(*) always returns one row, so this only triggers if the result cannot be read.
    if (!q.next())
        return DbResult::failure(QStringLiteral("The order's open lines could not be counted."));
    const QString status =
        q.value(0).toLongLong() > 0 ? QStringLiteral("Open") : QStringLiteral("Received");
    if (DbResult r = run(q, QStringLiteral("UPDATE purchase_orders SET status = :s WHERE id = :id"),
                         {{":s", status}, {":id", orderId}});
        !r)
        return r;
    if (DbResult r = tx.commit(); !r)
        return r;
    saved = written;
    return DbResult::success();
}

// ---- Printing ---------------------------------------------------------------------

DbResult ordersForPrint(const QList<int> &ids, QList<PrintedOrder> &orders)
{
    // Two statements share one id array. Headers are gathered in a hash by id, and each line is
    // appended to its header as it arrives. The inner join to suppliers drops orders whose
    // supplier row is missing. Any failure returns with `orders` still empty, because the list is
    // filled only at the end.
    orders.clear();
    QHash<int, PrintedOrder> found;
    QSqlQuery q;
    if (DbResult r = run(q,
                         QStringLiteral("SELECT po.id, po.po_no, po.date, po.target_date, "
                                        "po.po_agnt_quote, po.pay_terms, po.mop, po.delivery, "
                                        "po.special, po.status, s.company_name, s.address, "
                                        "s.phone, s.gst_no FROM purchase_orders po JOIN suppliers "
                                        "s ON s.id = po.supplier_id "
                                        "WHERE po.id = ANY(CAST(:ids AS integer[]))"),
                         {{":ids", idArray(ids)}});
        !r)
        return r;
    while (q.next()) {
        PrintedOrder o;
        o.id = q.value(0).toInt();
        o.number = q.value(1).toString();
        o.date = q.value(2).toDate();
        o.targetDate = q.value(3).toDate();
        o.quoteRef = q.value(4).toString();
        o.payTerms = q.value(5).toString();
        o.mode = q.value(6).toString();
        o.delivery = q.value(7).toString();
        o.special = q.value(8).toString();
        o.status = q.value(9).toString();
        o.supplierName = q.value(10).toString();
        o.supplierAddress = q.value(11).toString();
        o.supplierPhone = q.value(12).toString();
        o.supplierGstNo = q.value(13).toString();
        found.insert(o.id, o);
    }
    if (DbResult r = run(q,
                         QStringLiteral("SELECT poi.po_id, r.name, poi.specification, "
                                        "poi.order_qty, poi.uom, poi.rate, poi.base_amount, "
                                        "poi.tax_percent, poi.cgst, poi.sgst, poi.igst, "
                                        "poi.line_total FROM purchase_order_items poi LEFT JOIN "
                                        "raw_material_items r ON r.id = poi.item_id WHERE "
                                        "poi.po_id = ANY(CAST(:ids AS integer[])) ORDER BY poi.id"),
                         {{":ids", idArray(ids)}});
        !r)
        return r;
    while (q.next()) {
        const auto order = found.find(q.value(0).toInt());
        // Skips lines of orders the first statement dropped, such as those without a supplier.
        if (order == found.end())
            continue;
        order->lines.append({q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
                             q.value(4).toString(), q.value(5).toDouble(), q.value(6).toDouble(),
                             q.value(7).toDouble(), q.value(8).toDouble(), q.value(9).toDouble(),
                             q.value(10).toDouble(), q.value(11).toDouble()});
    }
    // Rebuilds the caller's id order from the hash. An id that appears twice gives its order
    // twice, and an unmatched id gives nothing.
    for (int id : ids)
        if (const auto order = found.constFind(id); order != found.cend())
            orders.append(*order);
    return DbResult::success();
}

} // namespace PurchaseOrderStore
