#include "common/namelock.h"

#include <QSqlQuery>
#include <QStringList>

namespace NameLock {
namespace {
// The first key of every name lock: apart from the series locks
// (0x4B560001..) and from any advisory lock a tool might take.
constexpr int kSpace = 0x4B560100;

QString tableName(Table table)
{
    switch (table) {
    case Table::Customers:
        return QStringLiteral("customers");
    case Table::Suppliers:
        return QStringLiteral("suppliers");
    case Table::Items:
        break;
    }
    return QStringLiteral("raw_material_items");
}
} // namespace

DbResult take(const QList<Name> &names, QSqlDatabase db)
{
    if (names.isEmpty())
        return DbResult::success();
    if (DbResult r = requireTransaction(QStringLiteral("The name lock"), db); !r)
        return r;
    QStringList tables;
    QStringList texts;
    for (const Name &name : names) {
        tables << tableName(name.table);
        texts << name.text;
    }
    // The key is the table and the name hashed by the server, the same on
    // every workstation. The locks are taken in key order: the server works
    // out a volatile select list only after sorting.
    QSqlQuery q(db);
    return run(q,
               QStringLiteral("SELECT pg_advisory_xact_lock(:space, k) FROM (SELECT DISTINCT "
                              "hashtext(t || chr(31) || n) AS k FROM unnest(CAST(:tables AS "
                              "text[]), CAST(:names AS text[])) AS names(t, n)) keys ORDER BY k"),
               {{":space", kSpace}, {":tables", textArray(tables)}, {":names", textArray(texts)}});
}

} // namespace NameLock
