/*
 * Reads and writes the raw_material_items table for the item master. load fills a list of Item
 * from one query, optionally filtered by name. save hands the edited rows to saveGridRows, which
 * calls write once per row with a query. write inserts a row whose loaded id is 0 and otherwise
 * updates it by id, guarded by the loaded values. shownRate and shownGstRate turn stored decimal
 * texts into what the grid shows.
 */
#include "masters/item_store.h"

#include "common/format.h"

#include <QSqlQuery>
#include <QVariant>

namespace ItemStore {

DbResult load(const QString &search, QList<Item> &items)
{
    items.clear();
    QSqlQuery q;
    // Numbers come back as the database's own text, digit for digit.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // An empty search drops the WHERE clause, so every item is read.
    if (search.isEmpty()) {
        q.prepare(QStringLiteral("SELECT id, name, code, uom, rate, tax_percent "
                                 "FROM raw_material_items ORDER BY name"));
    } else {
        q.prepare(QStringLiteral("SELECT id, name, code, uom, rate, tax_percent "
                                 "FROM raw_material_items WHERE name ILIKE :f ORDER BY name"));
        // The search is wrapped in percent signs, so "bolt" becomes "%bolt%" and matches "Hex bolt
        // 10mm".
        q.bindValue(QStringLiteral(":f"), QStringLiteral("%") + search + QStringLiteral("%"));
    }
    const DbResult result = execQuery(q);
    // Testing result first means a failed query adds nothing, so items stays empty as cleared
    // above.
    while (result && q.next()) {
        items << Item{q.value(0).toInt(),     storedText(q.value(1)), storedText(q.value(2)),
                      storedText(q.value(3)), storedText(q.value(4)), storedText(q.value(5))};
    }
    return result;
}

// The placeholder names are built from prefix: ":" gives :n, :c and so on for the new values, and
// ":old_" gives :old_n and so on for the guard, so one Item can fill either set.
static void bindValues(QSqlQuery &q, const QString &prefix, const Item &item)
{
    q.bindValue(prefix + QStringLiteral("n"), textValue(item.name));
    q.bindValue(prefix + QStringLiteral("c"), textValue(item.code));
    q.bindValue(prefix + QStringLiteral("u"), textValue(item.uom));
    q.bindValue(prefix + QStringLiteral("r"), textValue(item.rate));
    q.bindValue(prefix + QStringLiteral("t"), textValue(item.taxPercent));
}

static DbResult write(QSqlQuery &q, const ItemEdit &row)
{
    // An id of 0 marks a row that has never been saved.
    if (row.loaded.id == 0) {
        // Rate and tax are bound as text and cast by the database, so the typed digits reach the
        // numeric columns without passing through a double.
        q.prepare(QStringLiteral(
            "INSERT INTO raw_material_items (name, code, uom, rate, tax_percent) "
            "VALUES (:n, :c, :u, CAST(:r AS numeric), CAST(:t AS numeric))"));
        bindValues(q, QStringLiteral(":"), row.now);
        return execQuery(q);
    }
    // Each loaded value is compared with IS NOT DISTINCT FROM, which treats two NULLs as equal; if
    // the row has changed since the load, no row matches the WHERE.
    q.prepare(QStringLiteral(
        "UPDATE raw_material_items SET name = :n, code = :c, uom = :u, "
        "rate = CAST(:r AS numeric), tax_percent = CAST(:t AS numeric) "
        "WHERE id = :id AND name IS NOT DISTINCT FROM :old_n "
        "AND code IS NOT DISTINCT FROM :old_c AND uom IS NOT DISTINCT FROM :old_u "
        "AND rate IS NOT DISTINCT FROM CAST(:old_r AS numeric) "
        "AND tax_percent IS NOT DISTINCT FROM CAST(:old_t AS numeric)"));
    bindValues(q, QStringLiteral(":"), row.now);
    bindValues(q, QStringLiteral(":old_"), row.loaded);
    q.bindValue(QStringLiteral(":id"), row.loaded.id);
    return execGuarded(q);
}

GridSaveReport save(const QList<ItemEdit> &rows)
{
    return saveGridRows(
        int(rows.size()), [&](int i) { return rows.at(i).now.name; },
        [&](QSqlQuery &q, int i) { return write(q, rows.at(i)); },
        namesWritten(NameLock::Table::Items, rows));
}

QString shownRate(const QString &stored) { return Fmt::amount(stored.toDouble()); }

// Zeros are stripped only when there is a point, so "10" keeps its zero; "12.50" drops one zero to
// give "12.5", and "18.00" drops both zeros and then the point to give "18".
QString shownGstRate(const QString &stored)
{
    QString text = stored;
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

} // namespace ItemStore
