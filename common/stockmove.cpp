#include "common/stockmove.h"

#include <QSqlQuery>

namespace StockMove {

DbResult lockRows(Lines lines, int documentId, const QList<int> &itemIds, QSqlDatabase db)
{
    QSqlQuery q(db);
    return run(q,
               QStringLiteral("SELECT id FROM stock WHERE item_id IN (SELECT item_id FROM %1 "
                              "WHERE %2 = :doc) OR item_id = ANY(CAST(:ids AS integer[])) "
                              "ORDER BY item_id FOR UPDATE")
                   .arg(QLatin1String(lines.table), QLatin1String(lines.documentColumn)),
               {{":doc", documentId}, {":ids", idArray(itemIds)}});
}

DbResult byLines(Lines lines, int documentId, int sign, QSqlDatabase db)
{
    QSqlQuery q(db);
    return run(q,
               QStringLiteral("UPDATE stock s SET current_stock = COALESCE(s.current_stock, 0) "
                              "+ :sign * d.qty%4 FROM (SELECT item_id, COALESCE(SUM(%3), 0) AS "
                              "qty FROM %1 WHERE %2 = :doc AND item_id IS NOT NULL GROUP BY "
                              "item_id) d WHERE s.item_id = d.item_id")
                   .arg(QLatin1String(lines.table), QLatin1String(lines.documentColumn),
                        QLatin1String(lines.qtyColumn),
                        lines.stampsLastUpdated ? QLatin1String(", last_updated = NOW()")
                                                : QLatin1String("")),
               {{":sign", sign}, {":doc", documentId}});
}

} // namespace StockMove
