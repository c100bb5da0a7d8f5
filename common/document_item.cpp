/*
 * Looks up items by name for the entry windows and writes a saved document's lines back into
 * raw_material_items. find and names read on the default connection and give nothing when the
 * statement fails. upsertAll runs on the caller's connection and sorts the lines by name. For each
 * line, upsert then updates the lowest-id item of that name or inserts a new one, filling the id
 * at the line's own position. The first failing statement ends the loop and its result is
 * returned; rows already written are left to the caller's transaction.
 */
#include "common/document_item.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <numeric>

namespace DocumentItem {

std::optional<Item> find(const QString &name)
{
    // A default-constructed query runs on the default connection, unlike upsert, which is handed
    // the caller's db.
    QSqlQuery q;
    if (!run(q,
             QStringLiteral("SELECT code, uom, tax_percent, rate FROM raw_material_items "
                            "WHERE name = :n ORDER BY id LIMIT 1"),
             {{":n", name}})
        || !q.next())
        return std::nullopt;
    // Columns are read in SELECT order; a NULL rate or tax converts to 0.
    return Item{q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(),
                q.value(3).toDouble()};
}

QStringList names()
{
    return columnTexts(QStringLiteral("SELECT name FROM raw_material_items ORDER BY name"));
}

namespace {
DbResult upsert(const Values &line, Code code, int &itemId, QSqlDatabase db)
{
    QSqlQuery q(db);
    if (DbResult r = run(q, QStringLiteral("SELECT id FROM raw_material_items WHERE name = :n "
                                           "ORDER BY id LIMIT 1"),
                         {{":n", line.name}});
        !r)
        return r;
    // ORDER BY id LIMIT 1 resolves duplicate names to the oldest row, and only that row is
    // updated.
    if (q.next()) {
        itemId = q.value(0).toInt();
        // KeptWhenFound leaves the stored code as it is; only a newly inserted item takes the
        // line's code.
        if (code == Code::KeptWhenFound)
            return run(q,
                       QStringLiteral("UPDATE raw_material_items SET uom = :u, tax_percent = :t, "
                                      "rate = :r WHERE id = :id"),
                       {{":u", line.uom}, {":t", line.taxPercent}, {":r", line.rate},
                        {":id", itemId}});
        return run(q,
                   QStringLiteral("UPDATE raw_material_items SET code = :c, uom = :u, "
                                  "tax_percent = :t, rate = :r WHERE id = :id"),
                   {{":c", line.code}, {":u", line.uom}, {":t", line.taxPercent},
                    {":r", line.rate}, {":id", itemId}});
    }
    if (DbResult r = run(q,
                         QStringLiteral("INSERT INTO raw_material_items (name, code, uom, "
                                        "tax_percent, rate) VALUES (:n, :c, :u, :t, :r) "
                                        "RETURNING id"),
                         {{":n", line.name}, {":c", line.code}, {":u", line.uom},
                          {":t", line.taxPercent}, {":r", line.rate}});
        !r)
        return r;
    return returnedId(q, itemId);
}
} // namespace

DbResult upsertAll(const QList<Values> &lines, Code code, QList<int> &itemIds, QSqlDatabase db)
{
    QList<int> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&lines](int a, int b) { return lines[a].name < lines[b].name; });
    // Lines not reached when a statement fails keep -1.
    itemIds = QList<int>(lines.size(), -1);
    for (int i : order)
        if (DbResult r = upsert(lines[i], code, itemIds[i], db); !r)
            return r;
    return DbResult::success();
}

} // namespace DocumentItem
