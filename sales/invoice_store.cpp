#include "sales/invoice_store.h"

#include "common/clock.h"
#include "common/docnumber.h"
#include "common/money.h"
#include "common/paymentref.h"
#include "common/stockmove.h"
#include "common/storeddigits.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <numeric>

namespace InvoiceStore {
namespace {
std::optional<CustomerBlock> customerWhere(const QString &sql, const QString &value)
{
    QSqlQuery q;
    q.prepare(sql);
    q.bindValue(QStringLiteral(":v"), value);
    if (!q.exec() || !q.next())
        return std::nullopt;
    CustomerBlock c;
    c.name = q.value(0).toString();
    c.gstNo = q.value(1).toString();
    c.address = q.value(2).toString();
    c.phone = q.value(3).toString();
    c.email = q.value(4).toString();
    c.vendorId = q.value(5).toString();
    c.type = q.value(6).toString();
    return c;
}
} // namespace

QString proposeNumber(int fyId, const QString &fyLabel, QSqlDatabase db)
{
    return DocNumber::propose(DocNumber::Document::TaxInvoice, fyId, fyLabel, db);
}

std::optional<ItemFill> findItem(const QString &name)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "SELECT code, uom, tax_percent, rate FROM raw_material_items WHERE name = :n"));
    q.bindValue(QStringLiteral(":n"), name);
    if (!q.exec() || !q.next())
        return std::nullopt;
    ItemFill item;
    item.code = q.value(0).toString();
    item.uom = q.value(1).toString();
    item.taxPercent = q.value(2).toDouble();
    item.rate = q.value(3).toDouble();
    return item;
}

QStringList itemNames()
{
    return columnTexts(QStringLiteral("SELECT name FROM raw_material_items ORDER BY name"));
}

std::optional<CustomerBlock> findCustomerByName(const QString &name)
{
    return customerWhere(QStringLiteral("SELECT name, gst_no, address, phone, email, vendor_id, "
                                        "type FROM customers WHERE name = :v"),
                         name);
}

std::optional<CustomerBlock> findCustomerByGstin(const QString &gstin)
{
    return customerWhere(QStringLiteral("SELECT name, gst_no, address, phone, email, vendor_id, "
                                        "type FROM customers WHERE gst_no = :v LIMIT 1"),
                         gstin);
}

QStringList customerNames()
{
    return columnTexts(QStringLiteral("SELECT name FROM customers ORDER BY name"));
}

QStringList customerGstins()
{
    return columnTexts(QStringLiteral("SELECT gst_no FROM customers WHERE gst_no IS NOT NULL "
                                      "AND gst_no != '' ORDER BY gst_no"));
}

// ---- Writing ------------------------------------------------------------------

namespace {
// Writes the form's customer block into the customer of that name (every row
// of the name), or inserts it; gives the first such customer's id.
DbResult autoSaveCustomer(const InvoiceDraft &d, int &customerId, bool &inserted, QSqlDatabase db)
{
    const CustomerBlock &c = d.customer;
    QSqlQuery q(db);
    if (DbResult r = run(q, QStringLiteral("SELECT id FROM customers WHERE name = :n "
                                           "ORDER BY id LIMIT 1"),
                         {{":n", c.name}});
        !r)
        return r;
    inserted = !q.next();
    if (inserted) {
        if (DbResult r = run(q,
                             QStringLiteral("INSERT INTO customers (name, gst_no, address, phone, "
                                            "email, type, vendor_id) VALUES (:n, :g, :a, :p, :e, "
                                            ":t, :v) RETURNING id"),
                             {{":n", c.name}, {":g", c.gstNo}, {":a", c.address},
                              {":p", c.phone}, {":e", c.email}, {":t", c.type},
                              {":v", c.vendorId}});
            !r)
            return r;
        return returnedId(q, customerId);
    }
    customerId = q.value(0).toInt();
    if (d.keepCustomerType)
        return run(q,
                   QStringLiteral("UPDATE customers SET gst_no = :g, address = :a, phone = :p, "
                                  "email = :e, vendor_id = :v WHERE name = :n"),
                   {{":g", c.gstNo}, {":a", c.address}, {":p", c.phone}, {":e", c.email},
                    {":v", c.vendorId}, {":n", c.name}});
    return run(q,
               QStringLiteral("UPDATE customers SET gst_no = :g, address = :a, phone = :p, "
                              "email = :e, type = :t, vendor_id = :v WHERE name = :n"),
               {{":g", c.gstNo}, {":a", c.address}, {":p", c.phone}, {":e", c.email},
                {":t", c.type}, {":v", c.vendorId}, {":n", c.name}});
}

// Writes a line's code, unit, GST rate and rate into the first item of its
// name, or inserts the item; gives the item's id.
DbResult upsertItem(const InvoiceLine &line, int &itemId, QSqlDatabase db)
{
    QSqlQuery q(db);
    if (DbResult r = run(q, QStringLiteral("SELECT id FROM raw_material_items WHERE name = :n "
                                           "ORDER BY id LIMIT 1"),
                         {{":n", line.itemName}});
        !r)
        return r;
    if (q.next()) {
        itemId = q.value(0).toInt();
        return run(q,
                   QStringLiteral("UPDATE raw_material_items SET code = :c, uom = :u, "
                                  "tax_percent = :t, rate = :r WHERE id = :id"),
                   {{":c", line.hsnCode}, {":u", line.uom}, {":t", line.taxPercent},
                    {":r", line.rate}, {":id", itemId}});
    }
    if (DbResult r = run(q,
                         QStringLiteral("INSERT INTO raw_material_items (name, code, uom, "
                                        "tax_percent, rate) VALUES (:n, :c, :u, :t, :r) "
                                        "RETURNING id"),
                         {{":n", line.itemName}, {":c", line.hsnCode}, {":u", line.uom},
                          {":t", line.taxPercent}, {":r", line.rate}});
        !r)
        return r;
    return returnedId(q, itemId);
}

DbResult lockStock(int invoiceId, const QList<int> &itemIds, QSqlDatabase db)
{
    return StockMove::lockRows(StockMove::InvoiceLines, invoiceId, itemIds, db);
}

DbResult updateStock(int invoiceId, int sign, QSqlDatabase db)
{
    return StockMove::byLines(StockMove::InvoiceLines, invoiceId, sign, db);
}

// Upserts every line's item and gives the ids in line order. The items are
// written in name order (lines of one name in line order, so the last one's
// values stay), so that two documents naming the same items lock them in
// the same order.
DbResult upsertItems(const QList<InvoiceLine> &lines, QList<int> &itemIds, QSqlDatabase db)
{
    QList<int> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&lines](int a, int b) { return lines[a].itemName < lines[b].itemName; });
    itemIds = QList<int>(lines.size(), -1);
    for (int i : order)
        if (DbResult r = upsertItem(lines[i], itemIds[i], db); !r)
            return r;
    return DbResult::success();
}

// Writes the lines in form order, so their ids keep that order.
DbResult insertLines(int invoiceId, const QList<InvoiceLine> &lines, const QList<int> &itemIds,
                     QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT INTO invoice_items (invoice_id, item_id, item_name, "
                                  "hsn_code, uom, qty, rate, amount, tax_percent) VALUES (:inv, "
                                  ":item, :name, :hsn, :uom, :qty, :rate, :amount, :tax)")))
        return DbResult::failure(queryError(q));
    for (int i = 0; i < lines.size(); ++i) {
        const InvoiceLine &l = lines[i];
        q.bindValue(QStringLiteral(":inv"), invoiceId);
        q.bindValue(QStringLiteral(":item"), itemIds[i]);
        q.bindValue(QStringLiteral(":name"), l.itemName);
        q.bindValue(QStringLiteral(":hsn"), l.hsnCode);
        q.bindValue(QStringLiteral(":uom"), l.uom);
        q.bindValue(QStringLiteral(":qty"), l.qty);
        q.bindValue(QStringLiteral(":rate"), l.rate);
        q.bindValue(QStringLiteral(":amount"), Money::round(l.qty * l.rate, 2) + 0.0);
        q.bindValue(QStringLiteral(":tax"), l.taxPercent);
        if (DbResult r = execQuery(q); !r)
            return r;
    }
    return DbResult::success();
}

DbResult beginWrite(TransactionGuard &tx)
{
    return tx.started() ? DbResult::success() : DbResult::failure(tx.startError());
}

// Starts the transaction of an update or delete by locking the invoice's
// header row, which must exist and not be flagged deleted. Its lines are
// read only after this: a second workstation changing the same invoice
// waits here and then sees the lines the first one wrote, so no stock goes
// back twice.
DbResult beginOnInvoice(TransactionGuard &tx, int invoiceId, const QString &action,
                        int &customerId, QString &invoiceNo, QSqlDatabase db)
{
    if (DbResult r = beginWrite(tx); !r)
        return r;
    QSqlQuery q(db);
    if (DbResult r = run(q,
                         QStringLiteral("SELECT customer_id, invoice_no, is_deleted FROM "
                                        "invoices WHERE id = :id FOR UPDATE"),
                         {{":id", invoiceId}});
        !r)
        return r;
    if (!q.next() || q.value(2).toBool())
        return DbResult::failure(QStringLiteral("This invoice no longer exists or has been "
                                                "deleted (perhaps on another workstation); it "
                                                "cannot be %1.")
                                     .arg(action));
    customerId = q.value(0).isNull() ? -1 : q.value(0).toInt();
    invoiceNo = q.value(1).toString();
    return DbResult::success();
}

} // namespace

GstLine::Totals totalsOf(const QList<InvoiceLine> &lines, bool interState)
{
    GstLine::Totals totals;
    for (const InvoiceLine &l : lines)
        totals.add(GstLine::compute(l.qty, l.rate, l.taxPercent, interState));
    return totals;
}

DbResult saveInvoice(int fyId, const QString &fyLabel, const InvoiceDraft &d,
                     SavedInvoice &saved, QSqlDatabase db)
{
    saved = SavedInvoice();
    TransactionGuard tx(db);
    if (DbResult r = beginWrite(tx); !r)
        return r;
    if (!d.numberIsProposal)
        return DbResult::failure(QStringLiteral("The invoice number was given without saying "
                                                "whether it was proposed or typed."));
    // The series lock is held to the commit: saves of the year follow one another.
    QString no;
    if (DbResult r = DocNumber::take(DocNumber::Document::TaxInvoice, fyId, fyLabel, d.invoiceNo,
                                     *d.numberIsProposal ? DocNumber::Origin::Proposed
                                                         : DocNumber::Origin::Typed,
                                     no, db);
        !r)
        return r;
    int customerId = -1;
    bool inserted = false;
    if (DbResult r = autoSaveCustomer(d, customerId, inserted, db); !r)
        return r;

    const GstLine::Totals totals = totalsOf(d.lines, d.interState);
    QSqlQuery q(db);
    if (DbResult r = run(q,
                         QStringLiteral("INSERT INTO invoices (invoice_no, customer_id, fy_id, "
                                        "date, sub_total, cgst, sgst, igst, grand_total) VALUES "
                                        "(:no, :cid, :fy, :dt, :sub, :cg, :sg, :ig, :tot) "
                                        "RETURNING id"),
                         {{":no", no}, {":cid", customerId}, {":fy", fyId}, {":dt", d.date},
                          {":sub", totals.base()}, {":cg", totals.cgst()},
                          {":sg", totals.sgst()}, {":ig", totals.igst()},
                          {":tot", totals.net()}});
        !r)
        return r;
    int invoiceId = -1;
    if (DbResult r = returnedId(q, invoiceId); !r)
        return r;

    QList<int> itemIds;
    if (DbResult r = upsertItems(d.lines, itemIds, db); !r)
        return r;
    if (DbResult r = insertLines(invoiceId, d.lines, itemIds, db); !r)
        return r;
    if (DbResult r = lockStock(invoiceId, {}, db); !r)
        return r;
    if (DbResult r = updateStock(invoiceId, -1, db); !r)
        return r;

    QString ref;
    if (d.immediate) {
        if (DbResult r = PaymentRef::allocate(PaymentRef::Kind::CustomerReceipt, fyLabel, ref, db);
            !r)
            return r;
        // The receipt belongs to the invoice's customer through the invoice.
        if (DbResult r = run(q,
                             QStringLiteral("INSERT INTO invoice_payments (invoice_id, "
                                            "paid_amount, paid_date, mode, reference, "
                                            "payment_ref) VALUES (:inv, :amt, :dt, :mode, '', "
                                            ":ref)"),
                             {{":inv", invoiceId}, {":amt", totals.net()},
                              {":dt", Clock::today()}, {":mode", d.mode}, {":ref", ref}});
            !r)
            return r;
    }
    if (DbResult r = tx.commit(); !r)
        return r;
    saved = {invoiceId, no, ref, inserted};
    return DbResult::success();
}

DbResult updateInvoice(int invoiceId, const InvoiceDraft &d, SavedInvoice &saved,
                       QSqlDatabase db)
{
    saved = SavedInvoice();
    TransactionGuard tx(db);
    int oldCustomerId = -1;
    QString no;
    if (DbResult r = beginOnInvoice(tx, invoiceId, QStringLiteral("updated"), oldCustomerId, no, db);
        !r)
        return r;
    int customerId = -1;
    bool inserted = false;
    if (DbResult r = autoSaveCustomer(d, customerId, inserted, db); !r)
        return r;
    QList<int> itemIds;
    if (DbResult r = upsertItems(d.lines, itemIds, db); !r)
        return r;
    if (DbResult r = lockStock(invoiceId, itemIds, db); !r)
        return r;
    if (DbResult r = updateStock(invoiceId, +1, db); !r)
        return r;

    const GstLine::Totals totals = totalsOf(d.lines, d.interState);
    QSqlQuery q(db);
    if (DbResult r = run(q,
                         QStringLiteral("UPDATE invoices SET customer_id = :cid, date = :dt, "
                                        "sub_total = :sub, cgst = :cg, sgst = :sg, igst = :ig, "
                                        "grand_total = :tot WHERE id = :id"),
                         {{":cid", customerId}, {":dt", d.date}, {":sub", totals.base()},
                          {":cg", totals.cgst()}, {":sg", totals.sgst()},
                          {":ig", totals.igst()}, {":tot", totals.net()}, {":id", invoiceId}});
        !r)
        return r;
    if (DbResult r = run(q, QStringLiteral("DELETE FROM invoice_items WHERE invoice_id = :id"),
                         {{":id", invoiceId}});
        !r)
        return r;
    if (DbResult r = insertLines(invoiceId, d.lines, itemIds, db); !r)
        return r;
    if (DbResult r = updateStock(invoiceId, -1, db); !r)
        return r;
    if (DbResult r = tx.commit(); !r)
        return r;
    saved = {invoiceId, no, QString(), inserted};
    return DbResult::success();
}

DbResult deleteInvoice(int invoiceId, QSqlDatabase db)
{
    TransactionGuard tx(db);
    int customerId = -1;
    QString no;
    if (DbResult r = beginOnInvoice(tx, invoiceId, QStringLiteral("deleted"), customerId, no, db); !r)
        return r;
    if (DbResult r = lockStock(invoiceId, {}, db); !r)
        return r;
    if (DbResult r = updateStock(invoiceId, +1, db); !r)
        return r;
    QSqlQuery q(db);
    // The money stays visible: its receipts become on-account receipts of
    // the invoice's customer instead of pointing to nothing.
    if (DbResult r = run(q,
                         QStringLiteral("UPDATE invoice_payments SET customer_id = "
                                        "COALESCE(customer_id, :cid), invoice_id = NULL "
                                        "WHERE invoice_id = :id"),
                         {{":cid", customerId > 0 ? QVariant(customerId)
                                                  : QVariant(QMetaType::fromType<int>())},
                          {":id", invoiceId}});
        !r)
        return r;
    if (DbResult r = run(q, QStringLiteral("DELETE FROM invoice_items WHERE invoice_id = :id"),
                         {{":id", invoiceId}});
        !r)
        return r;
    if (DbResult r = run(q, QStringLiteral("DELETE FROM invoices WHERE id = :id"),
                         {{":id", invoiceId}});
        !r)
        return r;
    return tx.commit();
}

// ---- Listing and loading ----------------------------------------------------------

QList<ListedInvoice> listInvoices(int fyId, const ListFilter &filter)
{
    QList<ListedInvoice> rows;
    QSqlQuery q;
    const bool anyCustomer = filter.customerId < 1;
    const bool anyDate = !filter.dates.has_value();
    if (!run(q,
             QStringLiteral("SELECT i.id, i.invoice_no, i.date, c.name, i.grand_total FROM "
                            "invoices i LEFT JOIN customers c ON c.id = i.customer_id WHERE "
                            "i.fy_id = :fy AND i.is_deleted = FALSE AND (:any_customer OR "
                            "i.customer_id = :cid) AND (:any_date OR i.date BETWEEN :from AND "
                            ":to) ORDER BY i.date DESC, i.id DESC"),
             {{":fy", fyId},
              {":any_customer", anyCustomer},
              {":cid", filter.customerId},
              {":any_date", anyDate},
              {":from", anyDate ? QDate(1900, 1, 1) : filter.dates->first},
              {":to", anyDate ? QDate(1900, 1, 1) : filter.dates->second}}))
        return rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDate(),
                     q.value(3).toString(), q.value(4).toDouble()});
    return rows;
}

QList<std::pair<int, QString>> customerChoices()
{
    QList<std::pair<int, QString>> rows;
    QSqlQuery q;
    if (q.exec(QStringLiteral("SELECT id, name FROM customers ORDER BY name")))
        while (q.next())
            rows.append({q.value(0).toInt(), q.value(1).toString()});
    return rows;
}

std::optional<LoadedInvoice> loadInvoice(int invoiceId)
{
    QSqlQuery q;
    if (!run(q,
             QStringLiteral("SELECT i.invoice_no, i.date, i.cgst, i.sgst, i.igst, c.id, c.name, "
                            "c.gst_no, c.address, c.phone, c.email, c.vendor_id, c.type FROM "
                            "invoices i LEFT JOIN customers c ON c.id = i.customer_id WHERE "
                            "i.id = :id"),
             {{":id", invoiceId}})
        || !q.next())
        return std::nullopt;
    LoadedInvoice inv;
    inv.invoiceNo = q.value(0).toString();
    inv.date = q.value(1).toDate();
    if (!q.value(5).isNull())
        inv.customer = CustomerBlock{q.value(6).toString(), q.value(7).toString(),
                                     q.value(8).toString(), q.value(9).toString(),
                                     q.value(10).toString(), q.value(11).toString(),
                                     q.value(12).toString()};
    inv.interState = storedInterState(q.value(2).toDouble(), q.value(3).toDouble(),
                                      q.value(4).toDouble(),
                                      inv.customer ? inv.customer->type : QString());

    // Numbers as text, so that every stored digit comes back.
    if (!run(q,
             QStringLiteral("SELECT COALESCE(ii.item_name, r.name), COALESCE(ii.hsn_code, "
                            "r.code), ii.qty::text, COALESCE(ii.uom, r.uom), ii.rate::text, "
                            "ii.tax_percent::text FROM invoice_items ii LEFT JOIN "
                            "raw_material_items r ON r.id = ii.item_id WHERE ii.invoice_id = :id "
                            "ORDER BY ii.id"),
             {{":id", invoiceId}}))
        return inv;
    while (q.next())
        inv.lines.append({q.value(0).toString(), q.value(1).toString(),
                          StoredDigits::withMinDecimals(q.value(2).toString(), 3),
                          q.value(3).toString(),
                          StoredDigits::withMinDecimals(q.value(4).toString(), 3),
                          StoredDigits::gstRateText(q.value(5).toString())});
    return inv;
}

bool storedInterState(double cgst, double sgst, double igst, const QString &customerType)
{
    if (!Money::samePaise(igst, 0))
        return true;
    if (!Money::samePaise(cgst, 0) || !Money::samePaise(sgst, 0))
        return false;
    return customerType == QLatin1String("IGST");
}

} // namespace InvoiceStore
