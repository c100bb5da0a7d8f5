/*
 * Runs a query on the test database's default connection and flattens each result row into one
 * "|"-joined text, so tests can compare whole result sets as string lists.
 */
#include "support/rows_of.h"

#include "support/testdb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

QStringList rowsOf(const QString &sql, const QVariantMap &binds)
{
    QStringList rows;
    QSqlQuery q(TestDb::db());
    q.prepare(sql);
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bindValue(it.key(), it.value());
    if (!q.exec())
        return {"query failed: " + q.lastError().text()};
    while (q.next()) {
        QStringList cols;
        for (int c = 0; c < q.record().count(); ++c)
            cols << (q.isNull(c) ? QString() : q.value(c).toString());
        rows << cols.join('|');
    }
    return rows;
}
