/*
 * Reads and writes goods receipts against outsourcing challans. challans and list give an empty
 * list when a statement fails. readChallan and readReceipt report the failure and give nothing.
 * save and remove each run in one transaction. save locks the challan row, takes the number,
 * checks the grid's line ids, writes the header, books each line on its challan line, moves stock
 * and re-statuses the challan. remove locks the receipt and challan, then undoes those bookings in
 * reverse. restatusChallan is shared by both, so the challan's status always follows its summed
 * line balances after a write.
 */
#include "outsource/grn_store.h"

#include "common/document_write.h"
#include "common/stockmove.h"
#include "outsource/grn_figures.h"

#include <QSet>
#include <QSqlQuery>

namespace GrnStore {

namespace {
// The joins are inner joins, so a receipt whose challan or supplier row is gone is left out of the
// list. list appends its filters and the ORDER BY after this WHERE.
const QString kListColumns = QStringLiteral(
    "SELECT g.id, g.grn_no, g.date, dc.dc_no, s.company_name, g.supplier_invoice_no, g.status "
    "FROM outsource_grn g JOIN outsource_dc dc ON dc.id = g.dc_id "
    "JOIN suppliers s ON s.id = g.supplier_id WHERE g.fy_id = :fy AND g.is_deleted = FALSE");

// update passes this text as it stands, and remove adds a full stop.
const QString kReceiptGone = QStringLiteral(
    "This GRN no longer exists or has been deleted (perhaps on another workstation)");

// Sets the challan's status from the balances its lines hold now.
DbResult restatusChallan(int dcId, QSqlDatabase db)
{
    // All the challan's lines are summed into one figure. For example, balances 2.5 and 0 give
    // 2.5, which is "Partial", while 0 and 0 give "Closed".
    QSqlQuery q(db);
    if (DbResult r = run(q,
                         QStringLiteral("SELECT COALESCE(SUM(balance_qty), 0) FROM "
                                        "outsource_dc_items WHERE dc_id = :dc"),
                         {{":dc", dcId}});
        !r)
        return r;
    // A challan with no lines sums to 0 through COALESCE and is set to "Closed".
    const double sum = q.next() ? q.value(0).toDouble() : 0;
    return run(q, QStringLiteral("UPDATE outsource_dc SET status = :st WHERE id = :dc"),
               {{":st", GrnFigures::challanStatus(sum)}, {":dc", dcId}});
}

QVariant nullableInt(int value)
{
    // A rating of 0 or below is written as a typed NULL, and readReceipt reads that NULL back as
    // 0.
    return value > 0 ? QVariant(value) : QVariant(QMetaType::fromType<int>());
}

DbResult readChallanHead(int dcId, std::optional<ChallanHead> &head)
{
    // The head is cleared first, so a failed read leaves nothing. The query runs on the default
    // connection, not on a passed one.
    head.reset();
    QSqlQuery q;
    if (DbResult r = run(q,
                         QStringLiteral("SELECT s.company_name, dc.target_date, dc.process FROM "
                                        "outsource_dc dc JOIN suppliers s ON s.id = "
                                        "dc.supplier_id WHERE dc.id = :dc"),
                         {{":dc", dcId}});
        !r)
        return r;
    // The join on suppliers gives no row when the supplier is gone, so the head then stays empty.
    if (q.next())
        head = ChallanHead{q.value(0).toString(), q.value(1).toDate(), q.value(2).toString()};
    return DbResult::success();
}
} // namespace

QString proposeNumber(int fyId, const QString &fyLabel, QSqlDatabase db)
{
    return DocNumber::propose(DocNumber::Document::GoodsReceipt, fyId, fyLabel, db);
}

QList<ChallanChoice> challans(int fyId)
{
    // The inner join drops challans whose supplier row is gone.
    QList<ChallanChoice> out;
    QSqlQuery q;
    if (!run(q,
             QStringLiteral("SELECT dc.id, dc.dc_no, s.company_name, dc.status FROM outsource_dc "
                            "dc JOIN suppliers s ON s.id = dc.supplier_id WHERE dc.fy_id = :fy "
                            "AND dc.is_deleted = FALSE ORDER BY dc.id DESC"),
             {{":fy", fyId}}))
        return out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                    q.value(3).toString()});
    return out;
}

DbResult readChallan(int dcId, EntryChallan &challan)
{
    // The result is built in a local and moved in only after both reads succeed, so a failure
    // halfway leaves `challan` empty. An empty head does not stop the lines from being read.
    challan = {};
    EntryChallan read;
    if (DbResult r = readChallanHead(dcId, read.head); !r)
        return r;
    QSqlQuery q;
    // A NULL received quantity reads as 0. Ordering by id keeps the lines in the order they were
    // written.
    if (DbResult r = run(q,
                         QStringLiteral("SELECT id, item_name, issued_qty, uom, "
                                        "COALESCE(received_qty, 0), balance_qty FROM "
                                        "outsource_dc_items WHERE dc_id = :dc ORDER BY id"),
                         {{":dc", dcId}});
        !r)
        return r;
    while (q.next())
        read.lines.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDouble(),
                           q.value(3).toString(), q.value(4).toDouble(), q.value(5).toDouble()});
    challan = std::move(read);
    return DbResult::success();
}

QList<ListRow> list(int fyId, const DocumentList::Filter &filter)
{
    QList<ListRow> out;
    QSqlQuery q;
    // Only the placeholders appended here are bound below. A failed prepare gives an empty list.
    QString sql = kListColumns;
    if (filter.dates)
        sql += QStringLiteral(" AND g.date BETWEEN :from AND :to");
    if (filter.partyId > 0)
        sql += QStringLiteral(" AND g.supplier_id = :sid");
    sql += QStringLiteral(" ORDER BY g.grn_no DESC");
    if (!q.prepare(sql))
        return out;
    q.bindValue(QStringLiteral(":fy"), fyId);
    if (filter.dates) {
        q.bindValue(QStringLiteral(":from"), filter.dates->first);
        q.bindValue(QStringLiteral(":to"), filter.dates->second);
    }
    if (filter.partyId > 0)
        q.bindValue(QStringLiteral(":sid"), filter.partyId);
    if (!execQuery(q))
        return out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDate(),
                    q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                    q.value(6).toString()});
    return out;
}

DbResult readReceipt(int grnId, std::optional<Receipt> &receipt)
{
    // A deleted receipt is read as well, since there is no is_deleted test here.
    receipt.reset();
    QSqlQuery q;
    if (DbResult r = run(q,
                         QStringLiteral("SELECT g.grn_no, g.date, g.dc_id, s.company_name, "
                                        "g.quality_remarks, g.supplier_rating, "
                                        "g.supplier_invoice_no, g.supplier_invoice_date, "
                                        "g.supplier_invoice_amount FROM outsource_grn g JOIN "
                                        "suppliers s ON s.id = g.supplier_id WHERE g.id = :id"),
                         {{":id", grnId}});
        !r)
        return r;
    if (!q.next())
        return DbResult::success();
    Receipt read;
    Header &h = read.header;
    h.grnNo = q.value(0).toString();
    h.date = q.value(1).toDate();
    // A NULL challan id becomes -1. readChallanHead then finds no row and the line query finds no
    // lines, so the receipt shows no challan and no lines.
    h.dcId = q.value(2).isNull() ? -1 : q.value(2).toInt();
    h.supplier = q.value(3).toString();
    h.remarks = q.value(4).toString();
    h.rating = q.value(5).toInt();
    h.invoiceNo = q.value(6).toString();
    h.invoiceDate = q.value(7).toDate();
    h.invoiceAmount = q.value(8).toDouble();

    if (DbResult r = readChallanHead(h.dcId, read.challan); !r)
        return r;
    // The LEFT JOIN keeps every line of the challan, and a line this receipt did not book shows 0
    // received. The balance is the challan line's current one, not its balance at the time of this
    // receipt.
    if (DbResult r = run(q,
                         QStringLiteral("SELECT d.item_name, d.issued_qty, d.uom, "
                                        "COALESCE(g.received_qty, 0), d.balance_qty FROM "
                                        "outsource_dc_items d LEFT JOIN outsource_grn_items g ON "
                                        "g.dc_item_id = d.id AND g.grn_id = :grn WHERE d.dc_id = "
                                        ":dc ORDER BY d.id"),
                         {{":grn", grnId}, {":dc", h.dcId}});
        !r)
        return r;
    while (q.next())
        read.lines.append({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toString(),
                           q.value(3).toDouble(), q.value(4).toDouble()});
    receipt = std::move(read);
    return DbResult::success();
}

DbResult save(int fyId, const QString &fyLabel, const Draft &d, QString &savedNo, QSqlDatabase db)
{
    // The number is cleared first, so it holds a value only after the commit succeeds.
    savedNo.clear();
    TransactionGuard tx(db);
    if (DbResult r = DocumentWrite::started(tx); !r)
        return r;
    // The same row the challan's update and delete lock: the lines read
    // below stay as they are until this receipt is written.
    QSqlQuery q(db);
    if (DbResult r = run(q,
                         QStringLiteral("SELECT supplier_id FROM outsource_dc WHERE id = :dc "
                                        "AND is_deleted = FALSE FOR UPDATE"),
                         {{":dc", d.dcId}});
        !r)
        return r;
    // A challan that is gone or deleted is refused before any number is taken.
    if (!q.next())
        return DbResult::failure(ChallanChanged);
    // The supplier written is always the challan's own supplier, never one taken from the draft.
    const QVariant supplierId = q.value(0);

    QString no;
    if (DbResult r = DocNumber::take(DocNumber::Document::GoodsReceipt, fyId, fyLabel, d.grnNo,
                                     d.origin, no, db);
        !r)
        return r;

    // Every row must still name a line of this challan: a challan updated
    // since it was chosen has its lines written again under new ids.
    QList<int> lineIds;
    for (const Line &l : d.lines)
        lineIds << l.dcItemId;
    if (DbResult r = run(q,
                         QStringLiteral("SELECT id, item_id FROM outsource_dc_items WHERE dc_id = "
                                        ":dc AND id = ANY(CAST(:ids AS integer[]))"),
                         {{":dc", d.dcId}, {":ids", idArray(lineIds)}});
        !r)
        return r;
    QSet<int> found;
    QList<int> itemIds;
    while (q.next()) {
        found.insert(q.value(0).toInt());
        // A line with no item id is left out of the item ids passed to the stock lock.
        if (!q.value(1).isNull())
            itemIds << q.value(1).toInt();
    }
    if (found != QSet<int>(lineIds.begin(), lineIds.end()))
        return DbResult::failure(ChallanChanged);

    if (DbResult r = run(q,
                         QStringLiteral("INSERT INTO outsource_grn (grn_no, date, dc_id, "
                                        "supplier_id, fy_id, quality_remarks, supplier_rating, "
                                        "status, supplier_invoice_no, supplier_invoice_date, "
                                        "supplier_invoice_amount) VALUES (:no, :dt, :dc, :sid, "
                                        ":fy, :rem, :rating, :st, :inv, :invdt, :amt) RETURNING id"),
                         {{":no", no}, {":dt", d.date}, {":dc", d.dcId}, {":sid", supplierId},
                          {":fy", fyId}, {":rem", d.fields.remarks},
                          {":rating", nullableInt(d.fields.rating)}, {":st", d.status},
                          {":inv", d.fields.invoiceNo}, {":invdt", d.fields.invoiceDate},
                          {":amt", d.fields.invoiceAmount}});
        !r)
        return r;
    // The new receipt's id is taken from the RETURNING clause and keys every line and the stock
    // move below.
    int grnId = -1;
    if (DbResult r = returnedId(q, grnId); !r)
        return r;

    // This is passed the item ids of the challan lines found above.
    if (DbResult r = StockMove::lockRows(StockMove::GoodsReceiptLines, grnId, itemIds, db); !r)
        return r;
    // Each row books the challan line it was loaded from, never a line found by its name.
    const QString insertLine = QStringLiteral(
        "INSERT INTO outsource_grn_items (grn_id, dc_item_id, item_id, item_name, uom, "
        "issued_qty, received_qty, rejected_qty) SELECT :grn, id, item_id, :name, uom, "
        "issued_qty, :rec, :rej FROM outsource_dc_items WHERE id = :line AND dc_id = :dc");
    // Only the received quantity is booked here. For example, a balance of 10 with 4 received
    // becomes received_qty 4 and balance 6, while the rejected quantity stays on the receipt line
    // alone.
    const QString bookLine = QStringLiteral(
        "UPDATE outsource_dc_items SET received_qty = COALESCE(received_qty, 0) + :rec, "
        "balance_qty = balance_qty - :rec WHERE id = :line AND dc_id = :dc");
    const QString notBooked = QStringLiteral("The DC line was not booked");
    for (const Line &l : d.lines) {
        // runOnOneRow is given notBooked as the reason when the line is not written.
        if (DbResult r = runOnOneRow(q, insertLine,
                                     {{":grn", grnId}, {":name", l.itemName}, {":rec", l.received},
                                      {":rej", l.rejected}, {":line", l.dcItemId},
                                      {":dc", d.dcId}},
                                     notBooked);
            !r)
            return r;
        if (DbResult r = runOnOneRow(
                q, bookLine, {{":rec", l.received}, {":line", l.dcItemId}, {":dc", d.dcId}},
                notBooked);
            !r)
            return r;
    }
    // This runs after every line is inserted, since it is given the receipt's id rather than the
    // lines.
    if (DbResult r = StockMove::byLines(StockMove::GoodsReceiptLines, grnId, +1, db); !r)
        return r;
    // The challan is re-statused after the booking, so the sum sees the new balances.
    if (DbResult r = restatusChallan(d.dcId, db); !r)
        return r;
    if (DbResult r = tx.commit(); !r)
        return r;
    savedNo = no;
    return DbResult::success();
}

// This runs as one statement with no transaction. The number, date, challan and lines are never
// rewritten. A deleted receipt matches no row and is refused with kReceiptGone.
DbResult update(int grnId, const InvoiceFields &f, QSqlDatabase db)
{
    QSqlQuery q(db);
    return runOnOneRow(q,
                       QStringLiteral("UPDATE outsource_grn SET quality_remarks = :rem, "
                                      "supplier_rating = :rating, supplier_invoice_no = :inv, "
                                      "supplier_invoice_date = :invdt, supplier_invoice_amount = "
                                      ":amt WHERE id = :id AND is_deleted = FALSE"),
                       {{":rem", f.remarks}, {":rating", nullableInt(f.rating)},
                        {":inv", f.invoiceNo}, {":invdt", f.invoiceDate},
                        {":amt", f.invoiceAmount}, {":id", grnId}},
                       kReceiptGone);
}

DbResult hasPayments(int grnId, bool &has, QSqlDatabase db)
{
    has = false;
    QSqlQuery q(db);
    // Every payment row that names the receipt is counted, whatever its other columns hold.
    if (DbResult r = run(q,
                         QStringLiteral("SELECT COUNT(*) FROM outsource_payments WHERE grn_id = :id"),
                         {{":id", grnId}});
        !r)
        return r;
    if (!q.next())
        return DbResult::failure(QStringLiteral("The GRN's payments could not be read."));
    has = q.value(0).toLongLong() > 0;
    return DbResult::success();
}

DeleteOutcome remove(int grnId, QString &error, QSqlDatabase db)
{
    error.clear();
    // The driver's text is copied into `error` for each failed step.
    const auto failed = [&error](const DbResult &r) {
        error = r.error;
        return DeleteOutcome::Failed;
    };
    TransactionGuard tx(db);
    if (DbResult r = DocumentWrite::started(tx); !r)
        return failed(r);
    // The row the payments of a receipt lock too.
    QSqlQuery q(db);
    if (DbResult r = run(q,
                         QStringLiteral("SELECT dc_id FROM outsource_grn WHERE id = :id AND "
                                        "is_deleted = FALSE FOR UPDATE"),
                         {{":id", grnId}});
        !r)
        return failed(r);
    if (!q.next())
        return failed(DbResult::failure(kReceiptGone + QLatin1Char('.')));
    // A receipt with no challan skips both the challan lock and the re-status below.
    const int dcId = q.value(0).isNull() ? -1 : q.value(0).toInt();

    bool paid = false;
    // Payments are checked after the receipt row is locked, inside the same transaction.
    if (DbResult r = hasPayments(grnId, paid, db); !r)
        return failed(r);
    if (paid)
        return DeleteOutcome::HasPayments;

    if (dcId > 0) {
        // This is the same challan row save locks, so a receipt being saved on this challan waits
        // for the delete to finish.
        if (DbResult r = run(q, QStringLiteral("SELECT id FROM outsource_dc WHERE id = :dc FOR UPDATE"),
                             {{":dc", dcId}});
            !r)
            return failed(r);
    }
    if (DbResult r = StockMove::lockRows(StockMove::GoodsReceiptLines, grnId, {}, db); !r)
        return failed(r);
    if (DbResult r = run(q,
                         QStringLiteral("UPDATE outsource_dc_items d SET received_qty = "
                                        "COALESCE(d.received_qty, 0) - g.qty, balance_qty = "
                                        "d.balance_qty + g.qty FROM (SELECT dc_item_id, "
                                        "SUM(COALESCE(received_qty, 0)) AS qty FROM "
                                        "outsource_grn_items WHERE grn_id = :id GROUP BY "
                                        "dc_item_id) g WHERE d.id = g.dc_item_id"),
                         {{":id", grnId}});
        !r)
        return failed(r);
    // The stock is reversed while the receipt's lines still exist, before the DELETE below removes
    // them.
    if (DbResult r = StockMove::byLines(StockMove::GoodsReceiptLines, grnId, -1, db); !r)
        return failed(r);
    if (DbResult r = run(q, QStringLiteral("DELETE FROM outsource_grn_items WHERE grn_id = :id"),
                         {{":id", grnId}});
        !r)
        return failed(r);
    // The header row is kept and only flagged deleted, so readReceipt can still show it.
    if (DbResult r = runOnOneRow(
            q, QStringLiteral("UPDATE outsource_grn SET is_deleted = TRUE WHERE id = :id"),
            {{":id", grnId}}, kReceiptGone);
        !r)
        return failed(r);
    if (dcId > 0) {
        // The challan is re-statused after its balances are restored, so a "Closed" challan can
        // become "Partial" again.
        if (DbResult r = restatusChallan(dcId, db); !r)
            return failed(r);
    }
    if (DbResult r = tx.commit(); !r)
        return failed(r);
    return DeleteOutcome::Deleted;
}

} // namespace GrnStore
