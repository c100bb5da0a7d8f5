/*
 * Saves, updates, deletes, lists and loads purchase bills, and reads the purchase register. Each
 * write runs in one TransactionGuard in a fixed order: item and supplier names are locked, then
 * supplier and items are upserted into the masters, then the bill, lines and stock are written,
 * then the transaction commits. Update and delete first go through DocumentWrite::begin with
 * kBillStatements, whose first statement locks the bill row. Stock is moved by one statement that
 * nets the stored lines against the new ones, so it must run while the stored lines still exist.
 * SavedBill is filled only after commit.
 */
#include "purchase/purchase_store.h"

#include "common/document_item.h"
#include "common/document_write.h"
#include "common/format.h"
#include "common/money.h"
#include "common/namelock.h"
#include "common/storeddigits.h"
#include "purchase/purchase_register.h"

#include <QSqlQuery>
#include <QVariant>

namespace PurchaseStore {
namespace {

// The statements, in order: lock the bill and read its supplier and deleted flag; detach its
// payments, giving a payment with no supplier the bill's `:party`; delete its lines; delete the
// bill; and the noun used in messages.
const DocumentStatements kBillStatements = {
    QStringLiteral("SELECT supplier_id, is_deleted FROM purchases WHERE id = :id FOR UPDATE"),
    QStringLiteral("UPDATE purchase_payments SET supplier_id = COALESCE(supplier_id, :party), "
                   "purchase_id = NULL WHERE purchase_id = :id"),
    QStringLiteral("DELETE FROM purchase_items WHERE purchase_id = :id"),
    QStringLiteral("DELETE FROM purchases WHERE id = :id"), QStringLiteral("purchase entry")};

// Locks the supplier's and the items' names before any of them is looked
// up, so that a name new to the masters is inserted once.
DbResult lockNames(const BillDraft &d, QSqlDatabase db)
{
    return NameLock::takeForDocument(NameLock::Table::Suppliers, d.supplier.name, d.lines, db);
}

// Writes the supplier block into the supplier of that name, or inserts it.
DbResult autoSaveSupplier(const SupplierBlock &supplier, int &supplierId, bool &inserted,
                          QSqlDatabase db)
{
    return DocumentParty::upsert(DocumentParty::Kind::Supplier, supplier, false, supplierId,
                                 inserted, db);
}

// Writes each line's unit, rate and GST rate into its item, or creates the
// item with its code too; gives the ids in line order.
DbResult autoSaveItem(const QList<BillLine> &lines, QList<int> &itemIds, QSqlDatabase db)
{
    // Values are built in line order so that itemIds[i] belongs to lines[i]; insertLines and
    // updateStock depend on that pairing.
    QList<DocumentItem::Values> items;
    for (const BillLine &l : lines)
        items.append({l.itemName, l.hsnCode, l.uom, l.rate, l.taxPercent});
    return DocumentItem::upsertAll(items, DocumentItem::Code::KeptWhenFound, itemIds, db);
}

// Moves stock in one statement: out by the stored lines of `reversedBill`
// (none for -1), in by `itemIds` with their `quantities`. Each item's
// changes are added up in the database, added in place to its stock (so
// that movements from other workstations all count) or make its stock row
// (minimum 0) when it has none, item by item in item_id order, so two bills
// moving the same items wait for each other instead of deadlocking.
DbResult updateStock(int reversedBill, const QList<int> &itemIds, const QList<double> &quantities,
                     QSqlDatabase db)
{
    // The stored lines are read by bill id, so a caller must run this before deleting them. -1
    // matches no bill, and NULL items are skipped while a NULL qty counts as 0. For example, if
    // the stored bill has item 3 at 10 and the form has item 3 at 12 and item 5 at 4, the changes
    // are +2 for item 3 and +4 for item 5. An item without a stock row gets one holding its summed
    // change.
    QSqlQuery q(db);
    return run(q,
               QStringLiteral(
                   "INSERT INTO stock (item_id, min_stock, current_stock) "
                   "SELECT item_id, 0, SUM(change) FROM ("
                   " SELECT item_id, -COALESCE(qty, 0) AS change FROM purchase_items"
                   " WHERE purchase_id = :bill AND item_id IS NOT NULL"
                   " UNION ALL"
                   " SELECT item_id, change FROM unnest(CAST(:items AS integer[]),"
                   "  CAST(:quantities AS numeric[])) AS added(item_id, change)"
                   ") changes GROUP BY item_id ORDER BY item_id "
                   "ON CONFLICT (item_id) DO UPDATE SET current_stock = "
                   "COALESCE(stock.current_stock, 0) + EXCLUDED.current_stock, "
                   "last_updated = NOW()"),
               {{":bill", reversedBill},
                {":items", idArray(itemIds)},
                {":quantities", numberArray(quantities)}});
}

// Quantities in line order, parallel to the item ids.
QList<double> quantitiesOf(const QList<BillLine> &lines)
{
    QList<double> quantities;
    for (const BillLine &l : lines)
        quantities << l.qty;
    return quantities;
}

// Writes the lines in form order, so their ids keep that order.
DbResult insertLines(int purchaseId, const QList<BillLine> &lines, const QList<int> &itemIds,
                     QSqlDatabase db)
{
    // `itemIds` must have at least as many entries as `lines`; entry i is used for line i.
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT INTO purchase_items (purchase_id, item_id, qty, rate, "
                                  "amount, tax_percent) VALUES (:bill, :item, :qty, :rate, "
                                  ":amount, :tax)")))
        return DbResult::failure(queryError(q));
    for (int i = 0; i < lines.size(); ++i) {
        const BillLine &l = lines[i];
        q.bindValue(QStringLiteral(":bill"), purchaseId);
        q.bindValue(QStringLiteral(":item"), itemIds[i]);
        q.bindValue(QStringLiteral(":qty"), l.qty);
        q.bindValue(QStringLiteral(":rate"), l.rate);
        // The base as the line shows it: quantity × rate in paise.
        q.bindValue(QStringLiteral(":amount"), Money::paise(l.qty * l.rate));
        q.bindValue(QStringLiteral(":tax"), l.taxPercent);
        if (DbResult r = execQuery(q); !r)
            return r;
    }
    return DbResult::success();
}

} // namespace

// The supplier is upserted before the header insert because the header needs its id. Items are
// upserted after the header and before the lines that reference them.
DbResult saveBill(int fyId, const BillDraft &d, SavedBill &saved, QSqlDatabase db)
{
    saved = SavedBill();
    TransactionGuard tx(db);
    if (DbResult r = DocumentWrite::started(tx); !r)
        return r;
    if (DbResult r = lockNames(d, db); !r)
        return r;
    int supplierId = -1;
    bool inserted = false;
    if (DbResult r = autoSaveSupplier(d.supplier, supplierId, inserted, db); !r)
        return r;
    QSqlQuery q(db);
    if (DbResult r = run(q,
                         QStringLiteral("INSERT INTO purchases (purchase_no, supplier_id, fy_id, "
                                        "date, total_amount) VALUES (:no, :sid, :fy, :dt, :amt) "
                                        "RETURNING id"),
                         {{":no", d.purchaseNo}, {":sid", supplierId}, {":fy", fyId},
                          {":dt", d.date}, {":amt", d.totalAmount}});
        !r)
        return r;
    int purchaseId = -1;
    if (DbResult r = returnedId(q, purchaseId); !r)
        return r;
    QList<int> itemIds;
    if (DbResult r = autoSaveItem(d.lines, itemIds, db); !r)
        return r;
    if (DbResult r = insertLines(purchaseId, d.lines, itemIds, db); !r)
        return r;
    // -1 reverses no stored lines, so stock only increases by the new quantities.
    if (DbResult r = updateStock(-1, itemIds, quantitiesOf(d.lines), db); !r)
        return r;
    if (DbResult r = tx.commit(); !r)
        return r;
    // `inserted` tells the caller whether the supplier was newly created.
    saved = {purchaseId, inserted};
    return DbResult::success();
}

// begin locks the bill and returns its stored supplier. The steps after it must keep this order:
// stock is moved while the old lines still exist, then the header is rewritten, then the old lines
// are deleted and the form's lines are inserted, which gives them fresh ids in form order.
DbResult updateBill(int purchaseId, const BillDraft &d, SavedBill &saved, QSqlDatabase db)
{
    saved = SavedBill();
    TransactionGuard tx(db);
    QVariant oldSupplier;
    if (DbResult r = DocumentWrite::begin(tx, kBillStatements, purchaseId, QStringLiteral("updated"),
                                          oldSupplier, db);
        !r)
        return r;
    QSqlQuery q(db);
    if (DbResult r = run(q,
                         QStringLiteral("SELECT EXISTS (SELECT 1 FROM purchase_items WHERE "
                                        "purchase_id = :id AND item_id IS NULL)"),
                         {{":id", purchaseId}});
        !r)
        return r;
    // A stored line without an item would be lost when the lines are rewritten, so such a bill is
    // refused. If the EXISTS row cannot be read, it is treated as having no such lines.
    if (q.next() && q.value(0).toBool())
        return DbResult::failure(QStringLiteral("This purchase entry holds lines without an item, "
                                                "which the form cannot write back; it cannot be "
                                                "updated, only deleted."));
    if (DbResult r = lockNames(d, db); !r)
        return r;
    int supplierId = -1;
    bool inserted = false;
    if (DbResult r = autoSaveSupplier(d.supplier, supplierId, inserted, db); !r)
        return r;
    QList<int> itemIds;
    if (DbResult r = autoSaveItem(d.lines, itemIds, db); !r)
        return r;
    // The stored lines go out and the form's come in, in one movement.
    if (DbResult r = updateStock(purchaseId, itemIds, quantitiesOf(d.lines), db); !r)
        return r;
    if (DbResult r = run(q,
                         QStringLiteral("UPDATE purchases SET supplier_id = :sid, date = :dt, "
                                        "total_amount = :amt, purchase_no = :no WHERE id = :id"),
                         {{":sid", supplierId}, {":dt", d.date}, {":amt", d.totalAmount},
                          {":no", d.purchaseNo}, {":id", purchaseId}});
        !r)
        return r;
    if (DbResult r = run(q, QStringLiteral("DELETE FROM purchase_items WHERE purchase_id = :id"),
                         {{":id", purchaseId}});
        !r)
        return r;
    if (DbResult r = insertLines(purchaseId, d.lines, itemIds, db); !r)
        return r;
    if (DbResult r = tx.commit(); !r)
        return r;
    saved = {purchaseId, inserted};
    return DbResult::success();
}

DbResult deleteBill(int purchaseId, QSqlDatabase db)
{
    TransactionGuard tx(db);
    QVariant supplier;
    if (DbResult r = DocumentWrite::begin(tx, kBillStatements, purchaseId, QStringLiteral("deleted"),
                                          supplier, db);
        !r)
        return r;
    // Empty arrays make this a pure reversal of the stored lines. It has to come before `remove`
    // deletes those lines.
    if (DbResult r = updateStock(purchaseId, {}, {}, db); !r)
        return r;
    // Its payments become on-account payments of the bill's supplier.
    if (DbResult r = DocumentWrite::remove(kBillStatements, purchaseId, supplier, db); !r)
        return r;
    return tx.commit();
}

// ---- Listing and loading ----------------------------------------------------------

QList<DocumentList::Row> listBills(int fyId, const DocumentList::Filter &filter)
{
    // The LEFT JOIN keeps a bill whose supplier row is missing, showing an empty name.
    return DocumentList::load(
        QStringLiteral("SELECT p.id, p.purchase_no, p.date, s.company_name, p.total_amount "
                       "FROM purchases p LEFT JOIN suppliers s ON s.id = p.supplier_id "
                       "WHERE p.fy_id = :fy AND p.is_deleted = FALSE AND (:any_party OR "
                       "p.supplier_id = :party) AND (:any_date OR p.date BETWEEN :from AND :to) "
                       "ORDER BY p.date DESC, p.id DESC"),
        fyId, filter);
}

// A missing bill returns success with `loaded` empty, which is distinct from a failed read. The
// supplier join is LEFT, so the supplier block can be null when that row is missing.
DbResult loadBill(int purchaseId, std::optional<LoadedBill> &loaded)
{
    loaded.reset();
    QSqlQuery q;
    if (DbResult r = run(q,
                         QStringLiteral("SELECT p.purchase_no, p.date, s.id, s.company_name, "
                                        "s.gst_no, s.address, s.phone, s.email, s.vendor_id, "
                                        "s.type FROM purchases p LEFT JOIN suppliers s ON s.id = "
                                        "p.supplier_id WHERE p.id = :id"),
                         {{":id", purchaseId}});
        !r)
        return r;
    if (!q.next())
        return DbResult::success();
    LoadedBill bill;
    bill.purchaseNo = q.value(0).toString();
    bill.date = q.value(1).toDate();
    // blockAt reads the supplier fields starting at column 2 of this SELECT, so the column order
    // must match.
    bill.supplier = DocumentParty::blockAt(q, 2);

    // Numbers as text, so that every stored digit comes back.
    if (DbResult r = run(q,
                         QStringLiteral("SELECT r.name, r.code, pi.qty::text, r.uom, "
                                        "pi.rate::text, pi.tax_percent::text FROM purchase_items "
                                        "pi LEFT JOIN raw_material_items r ON r.id = pi.item_id "
                                        "WHERE pi.purchase_id = :id ORDER BY pi.id"),
                         {{":id", purchaseId}});
        !r)
        return r;
    // Lines are in pi.id order, which is the form order they were inserted in.
    while (q.next())
        bill.lines.append(StoredDigits::lineAt(q));
    loaded = std::move(bill);
    return DbResult::success();
}

// ---- Purchase register ------------------------------------------------------------

bool prepareRegister(QSqlQuery &q, const RegisterFilter &f)
{
    // The database computes the tax split: CGST and SGST are each half and IGST the whole, all
    // rounded to 2 decimals. For example, an amount of 1000 at 18% gives 90, 90 and 180. Unlike
    // the bill list, this read drops bills without a supplier, always applies the date range, and
    // sorts oldest first.
    if (!q.prepare(QStringLiteral(
            "SELECT p.purchase_no, p.date, s.company_name, s.gst_no, r.name, r.code, pi.qty, "
            "r.uom, pi.rate, pi.amount, pi.tax_percent, "
            "ROUND((pi.amount * pi.tax_percent / 200), 2) AS cgst, "
            "ROUND((pi.amount * pi.tax_percent / 200), 2) AS sgst, "
            "ROUND((pi.amount * pi.tax_percent / 100), 2) AS igst, p.total_amount "
            "FROM purchase_items pi JOIN purchases p ON p.id = pi.purchase_id "
            "JOIN suppliers s ON s.id = p.supplier_id "
            "LEFT JOIN raw_material_items r ON r.id = pi.item_id "
            "WHERE p.fy_id = :fy AND p.is_deleted = FALSE "
            "AND (:any_supplier OR p.supplier_id = :sid) "
            "AND p.date BETWEEN :from AND :to ORDER BY p.date ASC, p.id ASC, pi.id ASC")))
        return false;
    q.bindValue(QStringLiteral(":fy"), f.fyId);
    // A supplier id below 1 means every supplier.
    q.bindValue(QStringLiteral(":any_supplier"), f.supplierId < 1);
    q.bindValue(QStringLiteral(":sid"), f.supplierId);
    q.bindValue(QStringLiteral(":from"), f.from);
    q.bindValue(QStringLiteral(":to"), f.to);
    return true;
}

DbResult registerRows(const RegisterFilter &f, QList<PurchaseRow> &rows, QSqlDatabase db)
{
    rows.clear();
    QSqlQuery q(db);
    // Rows are read once, front to back, so forward-only is enough.
    q.setForwardOnly(true);
    if (!prepareRegister(q, f))
        return DbResult::failure(queryError(q));
    if (DbResult r = execQuery(q); !r)
        return r;
    while (q.next()) {
        PurchaseRow row;
        row.invoiceNo = q.value(0).toString();
        row.invoiceDate = Fmt::date(q.value(1).toDate());
        row.supplierName = q.value(2).toString();
        row.gstNo = q.value(3).toString();
        row.itemName = q.value(4).toString();
        row.hsnCode = q.value(5).toString();
        row.qty = q.value(6).toDouble();
        row.uom = q.value(7).toString();
        // Column 8, the rate, is selected but not copied into the row.
        row.baseAmount = q.value(9).toDouble();
        row.gstPercent = q.value(10).toDouble();
        // Runs last because placeTax reads the row's gstPercent and baseAmount, which must already
        // be set.
        PurchaseRegister::placeTax(row, q.value(11).toDouble(), q.value(12).toDouble(),
                                   q.value(13).toDouble());
        rows.append(row);
    }
    return DbResult::success();
}

} // namespace PurchaseStore
