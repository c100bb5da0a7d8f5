/*
 * Lists and writes stock rows for the stock adjustment. `syncFromItems` gives every item that
 * lacks one a stock row. `load` lists the rows, keeping the figures as the database's decimal
 * texts. `save` writes each edited figure with a guard that compares it against those loaded
 * texts. Rows are written through saveGridRows in item_id order.
 */
#include "masters/stock_store.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace StockStore {

DbResult syncFromItems()
{
    // One statement for all items; a row made meanwhile by another workstation is left alone.
    QSqlQuery q;
    // NOT EXISTS skips items that already have a row. ON CONFLICT covers a row inserted by another
    // session between that check and the insert.
    return execStatement(q, QStringLiteral(
        "INSERT INTO stock (item_id, min_stock, current_stock) "
        "SELECT r.id, 0, 0 FROM raw_material_items r "
        "WHERE NOT EXISTS (SELECT 1 FROM stock s WHERE s.item_id = r.id) "
        "ON CONFLICT (item_id) DO NOTHING"));
}

DbResult load(const QString &search, QList<StockRow> &rows)
{
    rows.clear();
    QSqlQuery q;
    // High precision returns numeric columns as text, so the figures keep their stored digits for
    // the later comparison.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // The two statements differ only in the WHERE on the item name.
    if (search.isEmpty()) {
        q.prepare(QStringLiteral(
            "SELECT s.id, r.name, s.min_stock, s.current_stock, r.uom, "
            "COALESCE(s.min_stock, 0) > COALESCE(s.current_stock, 0), s.item_id "
            "FROM stock s JOIN raw_material_items r ON r.id = s.item_id ORDER BY r.name, s.id"));
    } else {
        q.prepare(QStringLiteral(
            "SELECT s.id, r.name, s.min_stock, s.current_stock, r.uom, "
            "COALESCE(s.min_stock, 0) > COALESCE(s.current_stock, 0), s.item_id "
            "FROM stock s JOIN raw_material_items r ON r.id = s.item_id "
            "WHERE r.name ILIKE :f ORDER BY r.name, s.id"));
        q.bindValue(QStringLiteral(":f"), QStringLiteral("%") + search + QStringLiteral("%"));
    }
    const DbResult result = execQuery(q);
    while (result && q.next()) {
        // The columns are read out of order to fit the struct: name 1, uom 4, minimum 2, current
        // 3.
        rows << StockRow{q.value(0).toInt(),      storedText(q.value(1)), storedText(q.value(4)),
                         storedText(q.value(2)), storedText(q.value(3)), q.value(5).toBool(),
                         q.value(6).toInt()};
    }
    return result;
}

static DbResult write(QSqlQuery &q, const StockEdit &row)
{
    // A null edit text means "leave it". The same flag also switches off that figure's guard, so
    // an untouched figure is neither written nor checked.
    const bool setMin = !row.minStock.isNull();
    const bool setCurrent = !row.currentStock.isNull();
    // IS NOT DISTINCT FROM lets a loaded NULL match a stored NULL, and CAST compares the values as
    // numbers. For example, if current stock was loaded as "12.500" and a document has since moved
    // it to 10, no row matches.
    q.prepare(QStringLiteral(
        "UPDATE stock SET "
        "min_stock = CASE WHEN :set_min THEN CAST(:min AS numeric) ELSE min_stock END, "
        "current_stock = CASE WHEN :set_cur THEN CAST(:cur AS numeric) ELSE current_stock END, "
        "last_updated = NOW() "
        "WHERE id = :id "
        "AND (NOT :check_min OR min_stock IS NOT DISTINCT FROM CAST(:old_min AS numeric)) "
        "AND (NOT :check_cur OR current_stock IS NOT DISTINCT FROM CAST(:old_cur AS numeric))"));
    q.bindValue(QStringLiteral(":set_min"), setMin);
    q.bindValue(QStringLiteral(":min"), textValue(row.minStock));
    q.bindValue(QStringLiteral(":set_cur"), setCurrent);
    q.bindValue(QStringLiteral(":cur"), textValue(row.currentStock));
    q.bindValue(QStringLiteral(":id"), row.loaded.id);
    q.bindValue(QStringLiteral(":check_min"), setMin);
    q.bindValue(QStringLiteral(":old_min"), textValue(row.loaded.minStock));
    q.bindValue(QStringLiteral(":check_cur"), setCurrent);
    q.bindValue(QStringLiteral(":old_cur"), textValue(row.loaded.currentStock));
    return execGuarded(q);
}

GridSaveReport save(const QList<StockEdit> &rows)
{
    // A copy is sorted because `rows` is const. stable_sort keeps several edits of one item in
    // their given order.
    QList<StockEdit> ordered = rows;
    std::stable_sort(ordered.begin(), ordered.end(), [](const StockEdit &a, const StockEdit &b) {
        return a.loaded.itemId < b.loaded.itemId;
    });
    // Each row is named by its loaded item name.
    return saveGridRows(
        int(ordered.size()), [&](int i) { return ordered.at(i).loaded.name; },
        [&](QSqlQuery &q, int i) { return write(q, ordered.at(i)); });
}

} // namespace StockStore
