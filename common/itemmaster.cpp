/*
 * Maps item names to raw_material_items ids with one PostgreSQL query, keeping the order of the
 * names given; names the table lacks keep -1.
 */
#include "common/itemmaster.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

namespace ItemMaster {

DbResult idsByName(const QStringList &names, QList<int> &ids, QSqlDatabase db)
{
    // Preset to -1, one slot per name, so a failed query still leaves ids the size of names.
    ids = QList<int>(names.size(), -1);
    if (names.isEmpty())
        return DbResult::success();
    QSqlQuery q(db);
    // DISTINCT ON with ORDER BY name, id keeps the lowest id of each name. Matching is exact, and
    // repeated input names get the same id: "Steel", "Steel", "Tin" with no Tin gives [id, id,
    // -1].
    if (DbResult r = run(q,
                         QStringLiteral("SELECT DISTINCT ON (name) name, id FROM "
                                        "raw_material_items WHERE name = ANY(CAST(:names AS "
                                        "text[])) ORDER BY name, id"),
                         {{":names", textArray(names)}});
        !r)
        return r;
    QHash<QString, int> found;
    while (q.next())
        found.insert(q.value(0).toString(), q.value(1).toInt());
    for (int i = 0; i < names.size(); ++i)
        ids[i] = found.value(names[i], -1);
    return DbResult::success();
}

} // namespace ItemMaster
