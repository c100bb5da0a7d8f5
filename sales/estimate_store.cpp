/*
 * Reads and writes estimates and their lines over the given connection, or the default one when
 * loading. Each write opens a TransactionGuard, checks that it started, and returns at the first
 * failed step without reaching the commit. Saving takes the next number under the series lock,
 * inserts the header, then the lines with item ids resolved by name, and moves stock only for a
 * stock-reducing estimate. Update and delete first lock the header row and read its stored flag;
 * they return the old lines' stock before replacing or removing those lines, and an update then
 * takes the new lines' stock out when its new flag is set.
 */
#include "sales/estimate_store.h"

#include "common/clock.h"
#include "common/docnumber.h"
#include "common/document_write.h"
#include "common/itemmaster.h"
#include "common/money.h"
#include "common/stockmove.h"
#include "common/storeddigits.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace EstimateStore {

QString proposeNumber(int fyId, const QString &fyLabel, QSqlDatabase db)
{
    return DocNumber::propose(DocNumber::Document::Estimate, fyId, fyLabel, db);
}

// The product goes through Money::paise, the same helper the printed page uses for its figures, so
// the stored total and the printed amount share one rounding.
double lineTotal(const Line &line) { return Money::paise(line.qty * line.rate); }

// ---- Writing ------------------------------------------------------------------

namespace {
// An int-typed null, so that the driver binds item_id as a typed SQL NULL for a line whose name
// matches no item.
QVariant nullInt() { return QVariant(QMetaType::fromType<int>()); }

// The item of each line's name, in line order (-1 for a name the master
// lacks): the first item of that exact name. Estimates never add items.
DbResult itemIdsOf(const QList<Line> &lines, QList<int> &itemIds, QSqlDatabase db)
{
    QStringList names;
    for (const Line &line : lines)
        names << line.itemName;
    // idsByName fills itemIds in the order of names, so itemIds[i] belongs to lines[i];
    // insertLines indexes the two lists together on that basis.
    return ItemMaster::idsByName(names, itemIds, db);
}

// Writes the lines in form order, so that their ids keep that order.
DbResult insertLines(int estimateId, const QList<Line> &lines, const QList<int> &itemIds,
                     QSqlDatabase db)
{
    // One prepared statement is rebound for each line; the first failed insert stops the loop, and
    // the caller then returns without committing.
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT INTO estimate_items (estimate_id, item_name, item_id, "
                                  "qty, uom, rate, total) VALUES (:est, :name, :item, :qty, :uom, "
                                  ":rate, :total)")))
        return DbResult::failure(queryError(q));
    for (int i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        q.bindValue(QStringLiteral(":est"), estimateId);
        q.bindValue(QStringLiteral(":name"), l.itemName);
        // Ids of 0 or below, including the -1 for a name the master lacks, are stored as NULL; the
        // typed item name is stored either way.
        q.bindValue(QStringLiteral(":item"), itemIds[i] > 0 ? QVariant(itemIds[i]) : nullInt());
        q.bindValue(QStringLiteral(":qty"), l.qty);
        q.bindValue(QStringLiteral(":uom"), l.uom);
        q.bindValue(QStringLiteral(":rate"), l.rate);
        // The total is recomputed from qty and rate here rather than taken from the form's cell.
        q.bindValue(QStringLiteral(":total"), lineTotal(l));
        if (DbResult r = execQuery(q); !r)
            return r;
    }
    return DbResult::success();
}

// Starts an update or delete by locking the estimate's row, which must
// still exist, and reads its stored flag. Its lines are read only after
// this: a second workstation changing the same estimate waits here and then
// sees what the first one wrote, so no stock goes back twice.
DbResult beginOnEstimate(TransactionGuard &tx, int estimateId, const QString &action,
                         bool &storedReduceStock, QSqlDatabase db)
{
    if (DbResult r = DocumentWrite::started(tx); !r)
        return r;
    QSqlQuery q(db);
    if (DbResult r = run(q,
                         QStringLiteral("SELECT reduce_stock FROM estimates WHERE id = :id FOR "
                                        "UPDATE"),
                         {{":id", estimateId}});
        !r)
        return r;
    // No row means the estimate is gone; the action word completes the message, for example "it
    // cannot be updated."
    if (!q.next())
        return DbResult::failure(QStringLiteral("This estimate no longer exists (perhaps it was "
                                                "deleted on another workstation); it cannot be "
                                                "%1.")
                                     .arg(action));
    storedReduceStock = q.value(0).toBool();
    return DbResult::success();
}

// Moves stock in place by the estimate's stored lines: -1 takes their
// quantities out, +1 puts them back.
DbResult updateStock(int estimateId, int sign, QSqlDatabase db)
{
    return StockMove::byLines(StockMove::EstimateLines, estimateId, sign, db);
}

// Runs a statement on the estimate's header row that must touch exactly it.
DbResult onHeaderRow(QSqlQuery &q, const QString &sql,
                     std::initializer_list<std::pair<const char *, QVariant>> values,
                     const QString &action)
{
    // runOnOneRow gets the failure text "The estimate could not be updated" or "The estimate could
    // not be deleted", according to the action.
    return runOnOneRow(q, sql, values, QStringLiteral("The estimate could not be %1").arg(action));
}
} // namespace

DbResult saveEstimate(int fyId, const QString &fyLabel, const Draft &d, Saved &saved,
                      QSqlDatabase db)
{
    // Cleared first, so that a failed save leaves no id or number from an earlier call in the
    // caller's struct.
    saved = Saved();
    TransactionGuard tx(db);
    if (DbResult r = DocumentWrite::started(tx); !r)
        return r;
    // The series lock is held to the commit: saves of the year follow one another.
    QString no;
    if (DbResult r = DocNumber::takeNext(DocNumber::Document::Estimate, fyId, fyLabel, no, db); !r)
        return r;
    QSqlQuery q(db);
    // The date is Clock's today, not a value from the draft; RETURNING hands back the new id,
    // which returnedId reads from q.
    if (DbResult r = run(q,
                         QStringLiteral("INSERT INTO estimates (estimate_no, customer_name, phone, "
                                        "address, fy_id, date, total_amount, reduce_stock) VALUES "
                                        "(:no, :name, :phone, :address, :fy, :date, :total, "
                                        ":reduce) RETURNING id"),
                         {{":no", no},
                          {":name", d.customerName},
                          {":phone", d.phone},
                          {":address", d.address},
                          {":fy", fyId},
                          {":date", Clock::today()},
                          {":total", d.totalAmount},
                          {":reduce", d.reduceStock}});
        !r)
        return r;
    int id = -1;
    if (DbResult r = returnedId(q, id); !r)
        return r;
    // Item ids are looked up inside the same transaction, after the header exists and before its
    // lines are written.
    QList<int> itemIds;
    if (DbResult r = itemIdsOf(d.lines, itemIds, db); !r)
        return r;
    if (DbResult r = insertLines(id, d.lines, itemIds, db); !r)
        return r;
    // Only a stock-reducing estimate locks rows and then takes its just-inserted lines' quantities
    // out with sign -1.
    if (d.reduceStock) {
        if (DbResult r = StockMove::lockRows(StockMove::EstimateLines, id, {}, db); !r)
            return r;
        if (DbResult r = updateStock(id, -1, db); !r)
            return r;
    }
    if (DbResult r = tx.commit(); !r)
        return r;
    // saved is filled only after the commit succeeds, so a caller sees an id and a number only for
    // an estimate that is stored.
    saved = {id, no};
    return DbResult::success();
}

DbResult updateEstimate(int estimateId, const Draft &d, QSqlDatabase db)
{
    TransactionGuard tx(db);
    bool storedReduceStock = false;
    if (DbResult r = beginOnEstimate(tx, estimateId, QStringLiteral("updated"),
                                     storedReduceStock, db);
        !r)
        return r;
    QList<int> itemIds;
    if (DbResult r = itemIdsOf(d.lines, itemIds, db); !r)
        return r;
    // Rows are locked when either flag moves stock; the new lines' item ids are passed only when
    // the new flag will take them out, because those lines are not stored yet.
    if (storedReduceStock || d.reduceStock) {
        if (DbResult r = StockMove::lockRows(StockMove::EstimateLines, estimateId,
                                             d.reduceStock ? itemIds : QList<int>(), db);
            !r)
            return r;
    }
    // The old quantities go back while the old lines are still stored, before the DELETE below
    // removes them; after that, updateStock would find no lines to return.
    if (storedReduceStock) {
        if (DbResult r = updateStock(estimateId, +1, db); !r)
            return r;
    }
    QSqlQuery q(db);
    if (DbResult r = onHeaderRow(q,
                                 QStringLiteral("UPDATE estimates SET customer_name = :name, "
                                                "phone = :phone, address = :address, "
                                                "total_amount = :total, reduce_stock = :reduce "
                                                "WHERE id = :id"),
                                 {{":name", d.customerName},
                                  {":phone", d.phone},
                                  {":address", d.address},
                                  {":total", d.totalAmount},
                                  {":reduce", d.reduceStock},
                                  {":id", estimateId}},
                                 QStringLiteral("updated"));
        !r)
        return r;
    // The lines are replaced as a whole, and insertLines gives the new ones ids in form order.
    if (DbResult r = run(q, QStringLiteral("DELETE FROM estimate_items WHERE estimate_id = :id"),
                         {{":id", estimateId}});
        !r)
        return r;
    if (DbResult r = insertLines(estimateId, d.lines, itemIds, db); !r)
        return r;
    // With the stored flag set and the new one clear, the old lines go back and nothing is taken;
    // with the stored flag clear and the new one set, only the new lines go out.
    if (d.reduceStock) {
        if (DbResult r = updateStock(estimateId, -1, db); !r)
            return r;
    }
    return tx.commit();
}

DbResult deleteEstimate(int estimateId, QSqlDatabase db)
{
    TransactionGuard tx(db);
    bool storedReduceStock = false;
    if (DbResult r = beginOnEstimate(tx, estimateId, QStringLiteral("deleted"),
                                     storedReduceStock, db);
        !r)
        return r;
    // Stock is returned before the lines are deleted, since updateStock works from the lines
    // stored for this estimate.
    if (storedReduceStock) {
        if (DbResult r = StockMove::lockRows(StockMove::EstimateLines, estimateId, {}, db); !r)
            return r;
        if (DbResult r = updateStock(estimateId, +1, db); !r)
            return r;
    }
    QSqlQuery q(db);
    if (DbResult r = run(q, QStringLiteral("DELETE FROM estimate_items WHERE estimate_id = :id"),
                         {{":id", estimateId}});
        !r)
        return r;
    // The header goes last, after its lines, and onHeaderRow fails the delete unless exactly this
    // one row is touched.
    if (DbResult r = onHeaderRow(q, QStringLiteral("DELETE FROM estimates WHERE id = :id"),
                                 {{":id", estimateId}}, QStringLiteral("deleted"));
        !r)
        return r;
    return tx.commit();
}

// ---- Listing and loading ----------------------------------------------------------

QList<DocumentList::Row> listEstimates(int fyId, const DocumentList::Filter &filter)
{
    // The customer filter compares the typed name with the customer's master
    // name exactly; a customer that is gone filters nothing.
    return DocumentList::load(
        QStringLiteral("SELECT id, estimate_no, date, customer_name, total_amount FROM estimates "
                       "WHERE fy_id = :fy AND is_deleted = FALSE AND (:any_party OR "
                       "customer_name IS NOT DISTINCT FROM COALESCE((SELECT name FROM customers "
                       "WHERE id = :party), customer_name)) AND (:any_date OR date BETWEEN :from "
                       "AND :to) ORDER BY date DESC, id DESC"),
        fyId, filter);
}

DbResult loadEstimate(int estimateId, std::optional<Loaded> &loaded)
{
    // Reset first, so that any early return, a failed read or a missing estimate, leaves loaded
    // empty.
    loaded.reset();
    // A default-connection query: loading takes no database parameter.
    QSqlQuery q;
    if (DbResult r = run(q,
                         QStringLiteral("SELECT estimate_no, date, customer_name, phone, address, "
                                        "total_amount, reduce_stock FROM estimates WHERE id = :id"),
                         {{":id", estimateId}});
        !r)
        return r;
    // A missing estimate is reported as success with loaded still empty.
    if (!q.next())
        return DbResult::success();
    Loaded e;
    e.estimateNo = q.value(0).toString();
    e.date = q.value(1).toDate();
    e.customerName = q.value(2).toString();
    e.phone = q.value(3).toString();
    e.address = q.value(4).toString();
    e.totalAmount = q.value(5).toDouble();
    e.reduceStock = q.value(6).toBool();

    // Numbers as text, so that every stored digit comes back.
    if (DbResult r = run(q,
                         QStringLiteral("SELECT item_name, qty::text, uom, rate::text FROM "
                                        "estimate_items WHERE estimate_id = :id ORDER BY id"),
                         {{":id", estimateId}});
        !r)
        return r;
    // ORDER BY id gives back form order, since insertLines wrote the lines in that order;
    // withMinDecimals pads to at least three decimals, so "2" becomes "2.000" while "1.2345" keeps
    // all its digits.
    while (q.next())
        e.lines.append({q.value(0).toString(),
                        StoredDigits::withMinDecimals(q.value(1).toString(), 3),
                        q.value(2).toString(),
                        StoredDigits::withMinDecimals(q.value(3).toString(), 3)});
    // Assigned only after both reads succeed, so a failed line read leaves loaded empty.
    loaded = std::move(e);
    return DbResult::success();
}

} // namespace EstimateStore
