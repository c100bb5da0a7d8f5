/*
 * Writes, lists and loads tax invoices as one header row, its item lines, the stock movements of
 * those lines and an optional receipt. Each write runs inside one TransactionGuard and returns at
 * the first failed step without committing. The three writes share a fixed lock order before
 * touching stock: first the number series or the invoice row, then names, then stock rows. Header
 * totals are always recomputed from the lines by totalsOf rather than taken from the form. Update
 * and delete share the statement set kInvoiceStatements, which DocumentWrite uses to lock, detach
 * and remove an invoice.
 */
#include "sales/invoice_store.h"

#include "common/clock.h"
#include "common/docnumber.h"
#include "common/document_item.h"
#include "common/document_write.h"
#include "common/money.h"
#include "common/namelock.h"
#include "common/paymentref.h"
#include "common/stockmove.h"
#include "common/storeddigits.h"

#include <QSqlQuery>
#include <QVariant>

namespace InvoiceStore {

QString proposeNumber(int fyId, const QString &fyLabel, QSqlDatabase db)
{
    // Only computes a number; saveInvoice takes the number for real under the series lock.
    return DocNumber::propose(DocNumber::Document::TaxInvoice, fyId, fyLabel, db);
}

// ---- Writing ------------------------------------------------------------------

namespace {
// Locks the customer's and the items' names before any of them is looked
// up, so that a name new to the masters is inserted once.
DbResult lockNames(const InvoiceDraft &d, QSqlDatabase db)
{
    return NameLock::takeForDocument(NameLock::Table::Customers, d.customer.name, d.lines, db);
}

// Writes the form's customer block into the customer of that name (every row
// of the name), or inserts it; gives the first such customer's id.
DbResult autoSaveCustomer(const InvoiceDraft &d, int &customerId, bool &inserted, QSqlDatabase db)
{
    return DocumentParty::upsert(DocumentParty::Kind::Customer, d.customer, d.keepCustomerType,
                                 customerId, inserted, db);
}

// With an empty id list, only the stock rows of the items already on the invoice's stored lines
// are locked. Passing ids also covers items that are not on those lines yet.
DbResult lockStock(int invoiceId, const QList<int> &itemIds, QSqlDatabase db)
{
    return StockMove::lockRows(StockMove::InvoiceLines, invoiceId, itemIds, db);
}

// sign is -1 to take the invoice's stored line quantities out of stock and +1 to put them back. It
// reads the lines as they are stored at the moment of the call.
DbResult updateStock(int invoiceId, int sign, QSqlDatabase db)
{
    return StockMove::byLines(StockMove::InvoiceLines, invoiceId, sign, db);
}

// Upserts every line's item (code, unit, GST rate and rate) and gives the
// ids in line order.
DbResult upsertItems(const QList<InvoiceLine> &lines, QList<int> &itemIds, QSqlDatabase db)
{
    QList<DocumentItem::Values> items;
    for (const InvoiceLine &l : lines)
        items.append({l.itemName, l.hsnCode, l.uom, l.rate, l.taxPercent});
    // itemIds comes back in line order, which insertLines relies on when it pairs lines[i] with
    // itemIds[i].
    return DocumentItem::upsertAll(items, DocumentItem::Code::Written, itemIds, db);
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
    // One prepared statement is rebound and run for each line. The first failure stops the loop
    // and is returned, and the lines already written stay only inside the uncommitted transaction.
    for (int i = 0; i < lines.size(); ++i) {
        const InvoiceLine &l = lines[i];
        q.bindValue(QStringLiteral(":inv"), invoiceId);
        q.bindValue(QStringLiteral(":item"), itemIds[i]);
        q.bindValue(QStringLiteral(":name"), l.itemName);
        q.bindValue(QStringLiteral(":hsn"), l.hsnCode);
        q.bindValue(QStringLiteral(":uom"), l.uom);
        q.bindValue(QStringLiteral(":qty"), l.qty);
        q.bindValue(QStringLiteral(":rate"), l.rate);
        // The stored amount is qty times rate passed through Money::paise, not a value from the
        // form.
        q.bindValue(QStringLiteral(":amount"), Money::paise(l.qty * l.rate));
        q.bindValue(QStringLiteral(":tax"), l.taxPercent);
        if (DbResult r = execQuery(q); !r)
            return r;
    }
    return DbResult::success();
}

// These are, in order: the row lock that also returns the customer, deletion flag and number;
// detaching receipts, where a receipt's own customer_id is kept if set and the invoice's customer
// fills it otherwise; removing the lines; removing the header; and the noun used in messages.
const DocumentStatements kInvoiceStatements = {
    QStringLiteral("SELECT customer_id, is_deleted, invoice_no FROM invoices WHERE id = :id "
                   "FOR UPDATE"),
    QStringLiteral("UPDATE invoice_payments SET customer_id = COALESCE(customer_id, :party), "
                   "invoice_id = NULL WHERE invoice_id = :id"),
    QStringLiteral("DELETE FROM invoice_items WHERE invoice_id = :id"),
    QStringLiteral("DELETE FROM invoices WHERE id = :id"), QStringLiteral("invoice")};

} // namespace

// Each line is computed on its own by GstLine::compute and added in, so the header totals are the
// sum of the per-line results.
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
    // saved is reset first, so any failure leaves it at its defaults. It is filled only after the
    // commit succeeds.
    saved = SavedInvoice();
    TransactionGuard tx(db);
    if (DbResult r = DocumentWrite::started(tx); !r)
        return r;
    // An empty optional is refused before the number is taken, so nothing has been locked or
    // written yet.
    if (!d.numberIsProposal)
        return DbResult::failure(QStringLiteral("The invoice number was given without saying "
                                                "whether it was proposed or typed."));
    // The series lock is held to the commit: saves of the year follow one another.
    QString no;
    // no receives the number actually stored. A proposed number already taken moves on to the next
    // free one, so no can differ from d.invoiceNo.
    if (DbResult r = DocNumber::take(DocNumber::Document::TaxInvoice, fyId, fyLabel, d.invoiceNo,
                                     *d.numberIsProposal ? DocNumber::Origin::Proposed
                                                         : DocNumber::Origin::Typed,
                                     no, db);
        !r)
        return r;
    if (DbResult r = lockNames(d, db); !r)
        return r;
    int customerId = -1;
    bool inserted = false;
    if (DbResult r = autoSaveCustomer(d, customerId, inserted, db); !r)
        return r;

    // Totals come from d.lines with the draft's interState, so the header written next matches the
    // lines inserted further down.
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
    // The lines are already inserted at this point, so locking by the invoice's own lines covers
    // every item on it and no ids are needed.
    if (DbResult r = lockStock(invoiceId, {}, db); !r)
        return r;
    // -1 takes the new lines' quantities out of stock.
    if (DbResult r = updateStock(invoiceId, -1, db); !r)
        return r;

    QString ref;
    // The receipt takes a fresh payment reference and records the full net total, dated by
    // Clock::today() rather than the invoice date. A failure here undoes the whole save, since
    // nothing has been committed.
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
    // receiptRef stays empty when no receipt was written.
    saved = {invoiceId, no, ref, inserted};
    return DbResult::success();
}

DbResult updateInvoice(int invoiceId, const InvoiceDraft &d, SavedInvoice &saved,
                       QSqlDatabase db)
{
    saved = SavedInvoice();
    TransactionGuard tx(db);
    QVariant oldCustomer;
    QVariantList stored;
    // begin locks the invoice row and refuses an invoice that is gone or flagged deleted. The
    // stored number comes back as the first value of stored.
    if (DbResult r = DocumentWrite::begin(tx, kInvoiceStatements, invoiceId, QStringLiteral("updated"),
                                          oldCustomer, db, &stored);
        !r)
        return r;
    const QString no = stored.value(0).toString();
    if (DbResult r = lockNames(d, db); !r)
        return r;
    int customerId = -1;
    bool inserted = false;
    if (DbResult r = autoSaveCustomer(d, customerId, inserted, db); !r)
        return r;
    QList<int> itemIds;
    if (DbResult r = upsertItems(d.lines, itemIds, db); !r)
        return r;
    // The new lines' item ids are passed so that items new to this invoice are locked along with
    // those on its old lines.
    if (DbResult r = lockStock(invoiceId, itemIds, db); !r)
        return r;
    // +1 must run while the old lines are still stored, because updateStock reads them. This
    // returns their quantities before they are deleted below.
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
    // The old lines are replaced wholesale rather than matched. The new lines get fresh ids in
    // form order.
    if (DbResult r = run(q, QStringLiteral("DELETE FROM invoice_items WHERE invoice_id = :id"),
                         {{":id", invoiceId}});
        !r)
        return r;
    if (DbResult r = insertLines(invoiceId, d.lines, itemIds, db); !r)
        return r;
    // -1 now applies to the freshly inserted lines, so the net stock change is new quantities
    // minus old ones.
    if (DbResult r = updateStock(invoiceId, -1, db); !r)
        return r;
    if (DbResult r = tx.commit(); !r)
        return r;
    // An update never writes a receipt, so receiptRef is empty, and the number is the stored one,
    // not d.invoiceNo.
    saved = {invoiceId, no, QString(), inserted};
    return DbResult::success();
}

DbResult deleteInvoice(int invoiceId, QSqlDatabase db)
{
    TransactionGuard tx(db);
    QVariant customer;
    if (DbResult r = DocumentWrite::begin(tx, kInvoiceStatements, invoiceId, QStringLiteral("deleted"),
                                          customer, db);
        !r)
        return r;
    // Stock is locked and restored before remove deletes the lines, because updateStock reads the
    // stored lines.
    if (DbResult r = lockStock(invoiceId, {}, db); !r)
        return r;
    if (DbResult r = updateStock(invoiceId, +1, db); !r)
        return r;
    // Its receipts become on-account receipts of the invoice's customer.
    if (DbResult r = DocumentWrite::remove(kInvoiceStatements, invoiceId, customer, db); !r)
        return r;
    // Until this commit succeeds, the lock, stock restore and removal are all one uncommitted
    // transaction.
    return tx.commit();
}

// ---- Listing and loading ----------------------------------------------------------

QList<DocumentList::Row> listInvoices(int fyId, const DocumentList::Filter &filter)
{
    // The :any_party and :any_date flags let one fixed statement serve every filter;
    // DocumentList::load binds them together with the values.
    return DocumentList::load(
        QStringLiteral("SELECT i.id, i.invoice_no, i.date, c.name, i.grand_total FROM invoices i "
                       "LEFT JOIN customers c ON c.id = i.customer_id WHERE i.fy_id = :fy AND "
                       "i.is_deleted = FALSE AND (:any_party OR i.customer_id = :party) AND "
                       "(:any_date OR i.date BETWEEN :from AND :to) "
                       "ORDER BY i.date DESC, i.id DESC"),
        fyId, filter);
}

DbResult loadInvoice(int invoiceId, std::optional<LoadedInvoice> &loaded)
{
    loaded.reset();
    QSqlQuery q;
    if (DbResult r = run(q,
                         QStringLiteral("SELECT i.invoice_no, i.date, i.cgst, i.sgst, i.igst, "
                                        "c.id, c.name, c.gst_no, c.address, c.phone, c.email, "
                                        "c.vendor_id, c.type FROM invoices i LEFT JOIN customers "
                                        "c ON c.id = i.customer_id WHERE i.id = :id"),
                         {{":id", invoiceId}});
        !r)
        return r;
    // No row is not an error: success is returned and loaded stays empty.
    if (!q.next())
        return DbResult::success();
    LoadedInvoice inv;
    inv.invoiceNo = q.value(0).toString();
    inv.date = q.value(1).toDate();
    inv.customer = DocumentParty::blockAt(q, 5);
    // The tax columns are read from the header, so the Local/IGST choice follows what the invoice
    // actually charged; the customer's type is used only when all three are zero.
    inv.interState = storedInterState(q.value(2).toDouble(), q.value(3).toDouble(),
                                      q.value(4).toDouble(),
                                      inv.customer ? inv.customer->type : QString());

    // Numbers as text, so that every stored digit comes back.
    if (DbResult r = run(q,
                         QStringLiteral("SELECT COALESCE(ii.item_name, r.name), "
                                        "COALESCE(ii.hsn_code, r.code), ii.qty::text, "
                                        "COALESCE(ii.uom, r.uom), ii.rate::text, "
                                        "ii.tax_percent::text FROM invoice_items ii LEFT JOIN "
                                        "raw_material_items r ON r.id = ii.item_id WHERE "
                                        "ii.invoice_id = :id ORDER BY ii.id"),
                         {{":id", invoiceId}});
        !r)
        return r;
    // The same query object is reused for the lines. ORDER BY ii.id returns them in the order
    // insertLines wrote them.
    while (q.next())
        inv.lines.append(StoredDigits::lineAt(q));
    loaded = std::move(inv);
    return DbResult::success();
}

// IGST takes priority, then CGST or SGST, each checked with Money::samePaise against zero. For
// example, cgst 9, sgst 9, igst 0 gives false. All three zero, as on a 0% invoice, with customer
// type "IGST" gives true.
bool storedInterState(double cgst, double sgst, double igst, const QString &customerType)
{
    if (!Money::samePaise(igst, 0))
        return true;
    if (!Money::samePaise(cgst, 0) || !Money::samePaise(sgst, 0))
        return false;
    return customerType == QLatin1String("IGST");
}

} // namespace InvoiceStore
