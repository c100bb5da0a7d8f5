/*
 * Runs a Lines pair's statements through run(). lockRows binds the document id and the item ids as
 * an array literal, and byLines binds the sign and the document id.
 */
#include "common/stockmove.h"

#include <QSqlQuery>

namespace StockMove {

DbResult lockRows(Lines lines, int documentId, const QList<int> &itemIds, QSqlDatabase db)
{
    QSqlQuery q(db);
    return run(q, QString::fromLatin1(lines.lockSql),
               {{":doc", documentId}, {":ids", idArray(itemIds)}});
}

DbResult byLines(Lines lines, int documentId, int sign, QSqlDatabase db)
{
    QSqlQuery q(db);
    return run(q, QString::fromLatin1(lines.moveSql), {{":sign", sign}, {":doc", documentId}});
}

} // namespace StockMove
