/*
 * Stores outsource delivery challans. `saveChallan` runs in one transaction: it takes the year's
 * next number, locks the supplier and item names, finds or inserts the supplier, inserts the
 * header, then writes the item master and the lines. Update, delete and status change each open
 * their transaction by locking the challan row, so they queue behind one another and behind goods
 * receipts. `listChallans` and `loadChallan` read challans back, and the loaded figures come from
 * the database's decimal texts.
 */
#include "outsource/challan_store.h"

#include "common/docnumber.h"
#include "common/document_write.h"
#include "common/itemmaster.h"
#include "common/money.h"
#include "common/namelock.h"
#include "common/storeddigits.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <numeric>

namespace ChallanStore {

QString proposeNumber(int fyId, const QString &fyLabel, QSqlDatabase db)
{
    // An empty text stands for "no number to propose".
    return DocNumber::proposeIfCounted(DocNumber::Document::DeliveryChallan, fyId, fyLabel, db)
        .value_or(QString());
}

// ---- Writing ------------------------------------------------------------------------

namespace {
// The first supplier of the name; none when there is none.
DbResult supplierId(const QString &name, std::optional<int> &id, QSqlDatabase db)
{
    // Reset first, so a failed or empty look-up leaves no id.
    id.reset();
    QSqlQuery q(db);
    // When several suppliers share a name, the one with the lowest id is used.
    if (DbResult r = run(q,
                         QStringLiteral("SELECT id FROM suppliers WHERE company_name = :n "
                                        "ORDER BY id LIMIT 1"),
                         {{":n", name}});
        !r)
        return r;
    if (q.next())
        id = q.value(0).toInt();
    return DbResult::success();
}

// The supplier of the name, inserted with the form's block when the name is
// new; an existing supplier is not changed.
DbResult supplierForSave(const SupplierBlock &s, int &id, bool &inserted, QSqlDatabase db)
{
    std::optional<int> found;
    if (DbResult r = supplierId(s.name, found, db); !r)
        return r;
    // Reported back to the caller through SavedChallan.
    inserted = !found;
    if (found) {
        id = *found;
        return DbResult::success();
    }
    QSqlQuery q(db);
    // Only the five fields of the form's block are written; the other columns take their defaults.
    if (DbResult r = run(q,
                         QStringLiteral("INSERT INTO suppliers (company_name, gst_no, address, "
                                        "phone, vendor_id) VALUES (:n, :g, :a, :p, :v) "
                                        "RETURNING id"),
                         {{":n", s.name}, {":g", s.gstNo}, {":a", s.address}, {":p", s.phone},
                          {":v", s.vendorId}});
        !r)
        return r;
    return returnedId(q, id);
}

// The lines' positions in item-name order (lines of one name in line order,
// so the last one's values stay in the master): documents that write the
// same items then lock them in the same order.
QList<int> nameOrder(const QList<ChallanLine> &lines)
{
    QList<int> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&lines](int a, int b) { return lines[a].itemName < lines[b].itemName; });
    return order;
}

// Gives each line's item the line's unit and rate (0 included), or inserts
// the item with them; the ids come back in line order.
DbResult writeItems(const QList<ChallanLine> &lines, QList<int> &itemIds, QSqlDatabase db)
{
    // Preset to −1. nameOrder is a permutation, so every slot gets written.
    itemIds = QList<int>(lines.size(), -1);
    QSqlQuery q(db);
    // A single query object serves the select, update and insert for each line in turn.
    for (int i : nameOrder(lines)) {
        const ChallanLine &line = lines[i];
        if (DbResult r = run(q,
                             QStringLiteral("SELECT id FROM raw_material_items WHERE name = :n "
                                            "ORDER BY id LIMIT 1"),
                             {{":n", line.itemName}});
            !r)
            return r;
        int id = -1;
        if (q.next()) {
            id = q.value(0).toInt();
            // An existing item takes the line's unit and rate, even a rate of 0.
            if (DbResult r = run(q,
                                 QStringLiteral("UPDATE raw_material_items SET uom = :u, "
                                                "rate = :r WHERE id = :id"),
                                 {{":u", line.uom}, {":r", line.rate}, {":id", id}});
                !r)
                return r;
        } else {
            if (DbResult r = run(q,
                                 QStringLiteral("INSERT INTO raw_material_items (name, uom, "
                                                "rate) VALUES (:n, :u, :r) RETURNING id"),
                                 {{":n", line.itemName}, {":u", line.uom}, {":r", line.rate}});
                !r)
                return r;
            if (DbResult r = returnedId(q, id); !r)
                return r;
        }
        // Stored at the line's own position, so the ids follow line order even though the items
        // are written in name order.
        itemIds[i] = id;
    }
    return DbResult::success();
}

// The ids of the lines' items as they are, -1 for a name the master lacks;
// the master is not written.
DbResult findItemIds(const QList<ChallanLine> &lines, QList<int> &itemIds, QSqlDatabase db)
{
    QStringList names;
    for (const ChallanLine &line : lines)
        names << line.itemName;
    return ItemMaster::idsByName(names, itemIds, db);
}

// Writes the lines in form order, so their ids keep that order; each starts
// with its whole quantity open (received_qty takes its default 0).
DbResult insertLines(int dcId, const QList<ChallanLine> &lines, const QList<int> &itemIds,
                     QSqlDatabase db)
{
    QSqlQuery q(db);
    // Prepared once and then rebound for each line.
    if (!q.prepare(QStringLiteral("INSERT INTO outsource_dc_items (dc_id, item_id, item_name, "
                                  "uom, issued_qty, balance_qty, rate, amount) VALUES (:dc, "
                                  ":item, :name, :uom, :qty, :qty, :rate, :amount)")))
        return DbResult::failure(queryError(q));
    for (int i = 0; i < lines.size(); ++i) {
        const ChallanLine &l = lines[i];
        q.bindValue(QStringLiteral(":dc"), dcId);
        // An id of −1 from findItemIds binds a typed NULL, so the line keeps its name without an
        // item.
        q.bindValue(QStringLiteral(":item"), itemIds[i] > 0 ? QVariant(itemIds[i])
                                                            : QVariant(QMetaType::fromType<int>()));
        q.bindValue(QStringLiteral(":name"), l.itemName);
        q.bindValue(QStringLiteral(":uom"), l.uom);
        // :qty appears twice in the statement, so issued and balance quantities start equal.
        q.bindValue(QStringLiteral(":qty"), l.qty);
        q.bindValue(QStringLiteral(":rate"), l.rate);
        // The amount is worked out here from quantity and rate, not taken from the form.
        q.bindValue(QStringLiteral(":amount"), Money::paise(l.qty * l.rate));
        if (DbResult r = execQuery(q); !r)
            return r;
    }
    return DbResult::success();
}

// Starts the transaction of an update, delete or status change by locking
// the challan's row, which must exist and not be deleted. A goods receipt
// saved against the challan locks the same row, so neither sees the other
// half done.
DbResult beginOnChallan(TransactionGuard &tx, int dcId, const QString &action, QSqlDatabase db)
{
    if (DbResult r = DocumentWrite::started(tx); !r)
        return r;
    // FOR UPDATE holds the lock until the transaction ends. A deleted challan matches no row, just
    // like a missing one.
    QSqlQuery q(db);
    if (DbResult r = run(q,
                         QStringLiteral("SELECT id FROM outsource_dc WHERE id = :id "
                                        "AND is_deleted = FALSE FOR UPDATE"),
                         {{":id", dcId}});
        !r)
        return r;
    // `action` completes the message, for example "it cannot be deleted."
    if (!q.next())
        return DbResult::failure(QStringLiteral("This DC no longer exists or has been deleted "
                                                "(perhaps on another workstation); it cannot be "
                                                "%1.")
                                     .arg(action));
    return DbResult::success();
}

// Runs a write of the locked challan, which must touch exactly its row.
DbResult writeOne(const QString &sql,
                  std::initializer_list<std::pair<const char *, QVariant>> values,
                  QSqlDatabase db)
{
    QSqlQuery q(db);
    return runOnOneRow(q, sql, values, QStringLiteral("The DC was not changed"));
}
} // namespace

DbResult saveChallan(int fyId, const QString &fyLabel, const ChallanDraft &d, SavedChallan &saved,
                     QSqlDatabase db)
{
    // Cleared first, so any failure leaves an empty result.
    saved = SavedChallan();
    TransactionGuard tx(db);
    if (DbResult r = DocumentWrite::started(tx); !r)
        return r;
    // The lock is held to the commit: the year's saves follow one another.
    QString no;
    if (DbResult r = DocNumber::takeNext(DocNumber::Document::DeliveryChallan, fyId, fyLabel, no,
                                         db);
        !r)
        return r;
    // The supplier's and the items' names, locked before any look-up: a
    // name new to the masters is inserted once.
    if (DbResult r = NameLock::takeForDocument(NameLock::Table::Suppliers, d.supplier.name,
                                               d.lines, db);
        !r)
        return r;
    int supplier = -1;
    bool inserted = false;
    // An existing supplier is used as it is; its address or phone are not changed.
    if (DbResult r = supplierForSave(d.supplier, supplier, inserted, db); !r)
        return r;

    QSqlQuery q(db);
    // A new challan always starts with the status 'Open'.
    if (DbResult r = run(q,
                         QStringLiteral("INSERT INTO outsource_dc (dc_no, date, supplier_id, "
                                        "fy_id, status, material_value, target_date, process) "
                                        "VALUES (:no, :dt, :sid, :fy, 'Open', :mv, :td, :pr) "
                                        "RETURNING id"),
                         {{":no", no}, {":dt", d.date}, {":sid", supplier}, {":fy", fyId},
                          {":mv", d.materialValue}, {":td", d.targetDate},
                          {":pr", d.process}});
        !r)
        return r;
    int dcId = -1;
    if (DbResult r = returnedId(q, dcId); !r)
        return r;

    QList<int> itemIds;
    // The items must be written first, because the lines need their ids.
    if (DbResult r = writeItems(d.lines, itemIds, db); !r)
        return r;
    if (DbResult r = insertLines(dcId, d.lines, itemIds, db); !r)
        return r;
    // `saved` is filled only after a successful commit.
    if (DbResult r = tx.commit(); !r)
        return r;
    saved = {dcId, no, inserted};
    return DbResult::success();
}

DbResult updateChallan(int dcId, const ChallanDraft &d, QSqlDatabase db)
{
    TransactionGuard tx(db);
    if (DbResult r = beginOnChallan(tx, dcId, QStringLiteral("updated"), db); !r)
        return r;
    QSqlQuery q(db);
    // Any undeleted goods receipt blocks the update. The count is read while the challan row is
    // locked, and a receipt locks the same row, so none can appear between the count and the
    // rewrite.
    if (DbResult r = run(q,
                         QStringLiteral("SELECT COUNT(*) FROM outsource_grn WHERE dc_id = :id "
                                        "AND is_deleted = FALSE"),
                         {{":id", dcId}});
        !r)
        return r;
    if (q.next() && q.value(0).toInt() > 0)
        return DbResult::failure(QStringLiteral(
            "This DC has goods receipts; it cannot be updated. Rewriting its lines would undo "
            "the quantities received against them."));
    std::optional<int> supplier;
    if (DbResult r = supplierId(d.supplier.name, supplier, db); !r)
        return r;
    // Unlike saveChallan, an update never inserts a supplier.
    if (!supplier)
        return DbResult::failure(QStringLiteral("Supplier \"%1\" is not in the supplier master; "
                                                "Update does not create suppliers.")
                                     .arg(d.supplier.name));

    if (DbResult r = writeOne(QStringLiteral("UPDATE outsource_dc SET date = :dt, supplier_id = "
                                             ":sid, material_value = :mv, target_date = :td, "
                                             "process = :pr WHERE id = :id AND is_deleted = FALSE"),
                              {{":dt", d.date}, {":sid", *supplier}, {":mv", d.materialValue},
                               {":td", d.targetDate}, {":pr", d.process}, {":id", dcId}},
                              db);
        !r)
        return r;
    // The lines are replaced rather than matched, so they get new ids in form order.
    if (DbResult r = run(q, QStringLiteral("DELETE FROM outsource_dc_items WHERE dc_id = :id"),
                         {{":id", dcId}});
        !r)
        return r;
    QList<int> itemIds;
    // Update leaves the item master alone; a name it lacks gives a line without an item id.
    if (DbResult r = findItemIds(d.lines, itemIds, db); !r)
        return r;
    if (DbResult r = insertLines(dcId, d.lines, itemIds, db); !r)
        return r;
    return tx.commit();
}

DbResult deleteChallan(int dcId, QSqlDatabase db)
{
    TransactionGuard tx(db);
    if (DbResult r = beginOnChallan(tx, dcId, QStringLiteral("deleted"), db); !r)
        return r;
    // A soft delete: the row and its lines stay, and later look-ups that filter on is_deleted skip
    // them.
    if (DbResult r = writeOne(QStringLiteral("UPDATE outsource_dc SET is_deleted = TRUE "
                                             "WHERE id = :id AND is_deleted = FALSE"),
                              {{":id", dcId}}, db);
        !r)
        return r;
    return tx.commit();
}

DbResult setStatus(int dcId, const QString &status, QSqlDatabase db)
{
    TransactionGuard tx(db);
    if (DbResult r = beginOnChallan(tx, dcId, QStringLiteral("given a status"), db); !r)
        return r;
    // The status text is written as given.
    if (DbResult r = writeOne(QStringLiteral("UPDATE outsource_dc SET status = :st "
                                             "WHERE id = :id AND is_deleted = FALSE"),
                              {{":st", status}, {":id", dcId}}, db);
        !r)
        return r;
    return tx.commit();
}

// ---- Listing and loading ----------------------------------------------------------

QList<ListedChallan> listChallans(int fyId, const DocumentList::Filter &filter)
{
    // Only fixed text is added to the statement; every value is bound.
    QString sql = QStringLiteral("SELECT dc.id, dc.dc_no, dc.date, s.company_name, dc.status "
                                 "FROM outsource_dc dc JOIN suppliers s ON s.id = dc.supplier_id "
                                 "WHERE dc.fy_id = :fy AND dc.is_deleted = FALSE");
    // BETWEEN includes both end dates.
    if (filter.dates)
        sql += QStringLiteral(" AND dc.date BETWEEN :from AND :to");
    // A partyId of 0 or below means "every supplier".
    if (filter.partyId > 0)
        sql += QStringLiteral(" AND dc.supplier_id = :sid");
    // A date filter orders by date, newest first. Otherwise the order is newest id first.
    sql += filter.dates ? QStringLiteral(" ORDER BY dc.date DESC, dc.id DESC")
                        : QStringLiteral(" ORDER BY dc.id DESC");

    QList<ListedChallan> rows;
    QSqlQuery q;
    // A prepare or exec failure returns an empty list, the same as finding no challans.
    if (!q.prepare(sql))
        return rows;
    q.bindValue(QStringLiteral(":fy"), fyId);
    if (filter.dates) {
        q.bindValue(QStringLiteral(":from"), filter.dates->first);
        q.bindValue(QStringLiteral(":to"), filter.dates->second);
    }
    if (filter.partyId > 0)
        q.bindValue(QStringLiteral(":sid"), filter.partyId);
    if (!q.exec())
        return rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDate(),
                     q.value(3).toString(), q.value(4).toString()});
    return rows;
}

DbResult loadChallan(int dcId, std::optional<LoadedChallan> &loaded)
{
    // Reset so that a missing challan, or a failure, leaves nothing loaded.
    loaded.reset();
    QSqlQuery q;
    // There is no is_deleted condition, so a deleted challan still loads. The ::text casts keep
    // the stored digits of the figures.
    if (DbResult r = run(q,
                         QStringLiteral("SELECT dc.dc_no, dc.date, s.company_name, s.gst_no, "
                                        "s.address, s.phone, s.vendor_id, "
                                        "COALESCE(dc.material_value, 0)::text, dc.target_date, "
                                        "dc.process FROM outsource_dc dc JOIN suppliers s ON "
                                        "s.id = dc.supplier_id WHERE dc.id = :id"),
                         {{":id", dcId}});
        !r)
        return r;
    // An unknown id is not an error; `loaded` simply stays empty.
    if (!q.next())
        return DbResult::success();
    LoadedChallan c;
    c.dcNo = q.value(0).toString();
    c.date = q.value(1).toDate();
    c.supplier = {q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                  q.value(5).toString(), q.value(6).toString()};
    c.materialValue = StoredDigits::withMinDecimals(q.value(7).toString(), 2);
    c.targetDate = q.value(8).toDate();
    c.process = q.value(9).toString();

    // ORDER BY id returns the lines in form order, since insertLines writes them in that order.
    if (DbResult r = run(q,
                         QStringLiteral("SELECT item_name, COALESCE(issued_qty, 0)::text, uom, "
                                        "COALESCE(rate, 0)::text FROM outsource_dc_items WHERE "
                                        "dc_id = :id ORDER BY id"),
                         {{":id", dcId}});
        !r)
        return r;
    while (q.next())
        c.lines.append({q.value(0).toString(),
                        StoredDigits::withMinDecimals(q.value(1).toString(), 3),
                        q.value(2).toString(),
                        StoredDigits::withMinDecimals(q.value(3).toString(), 2)});
    // Set only after both reads succeed.
    loaded = std::move(c);
    return DbResult::success();
}

} // namespace ChallanStore
