/*
 * Holds the reading and writing of party rows shared by the stores. readParty maps one result row
 * into a Party. writeParty prepares the insert or update SQL given by the caller and binds its
 * values by name. saveParties passes the rows to saveGridRows, which calls writeParty once per
 * row. The caller's SQL must use the placeholder names that bindTexts and writeParty bind.
 */
#include "masters/party_store.h"

#include <QVariant>

// The query must select the id, then the eight texts in the order of Party's fields.
Party readParty(const QSqlQuery &q)
{
    return Party{q.value(0).toInt(),     storedText(q.value(1)), storedText(q.value(2)),
                 storedText(q.value(3)), storedText(q.value(4)), storedText(q.value(5)),
                 storedText(q.value(6)), storedText(q.value(7)), storedText(q.value(8))};
}

// ":" binds the new values and ":old_" binds the loaded values used as the update's guard.
static void bindTexts(QSqlQuery &q, const QString &prefix, const Party &p)
{
    q.bindValue(prefix + QStringLiteral("n"), textValue(p.name));
    q.bindValue(prefix + QStringLiteral("a"), textValue(p.address));
    q.bindValue(prefix + QStringLiteral("g"), textValue(p.gstNo));
    q.bindValue(prefix + QStringLiteral("t"), textValue(p.type));
    q.bindValue(prefix + QStringLiteral("p"), textValue(p.phone));
    q.bindValue(prefix + QStringLiteral("e"), textValue(p.email));
    q.bindValue(prefix + QStringLiteral("w"), textValue(p.website));
    q.bindValue(prefix + QStringLiteral("v"), textValue(p.vendorId));
}

DbResult writeParty(QSqlQuery &q, const PartyEdit &row, const QString &insertSql,
                    const QString &updateSql)
{
    const bool insert = row.loaded.id == 0;
    // If prepare fails, the call returns the query's error before anything is bound.
    if (!q.prepare(insert ? insertSql : updateSql))
        return DbResult::failure(queryError(q));
    bindTexts(q, QStringLiteral(":"), row.now);
    // An insert binds only the new values; the update SQL must also use the :old_ names and :id.
    if (insert)
        return execQuery(q);
    bindTexts(q, QStringLiteral(":old_"), row.loaded);
    q.bindValue(QStringLiteral(":id"), row.loaded.id);
    return execGuarded(q);
}

GridSaveReport saveParties(NameLock::Table table, const QList<PartyEdit> &rows,
                           const QString &insertSql, const QString &updateSql)
{
    return saveGridRows(
        int(rows.size()), [&](int i) { return rows.at(i).now.name; },
        [&](QSqlQuery &q, int i) { return writeParty(q, rows.at(i), insertSql, updateSql); },
        namesWritten(table, rows));
}
