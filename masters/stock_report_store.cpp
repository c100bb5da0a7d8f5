/*
 * Builds one month's per-item, per-day net stock movements with a single SQL statement and folds
 * its rows into ItemMovement lists. `prepare` binds the month window, the on/off switches for each
 * source and the name filter. `load` runs the statement and groups consecutive rows of the same
 * item id, which the statement's ORDER BY keeps together. Purchase lines count as positive and
 * invoice and estimate lines as negative. The windowed SUM repeats each item's month total on
 * every one of its rows.
 */
#include "masters/stock_report_store.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariant>

namespace StockReportStore {

// Sums stay numeric in the database, so a day whose lines cancel out nets to exactly 0.
static const char *const kMovements =
    "SELECT r.id, r.name, m.day, SUM(m.qty), SUM(SUM(m.qty)) OVER (PARTITION BY r.id) "
    "FROM ("
    " SELECT pi.item_id, EXTRACT(DAY FROM p.date)::int AS day, COALESCE(pi.qty, 0) AS qty"
    " FROM purchase_items pi JOIN purchases p ON p.id = pi.purchase_id"
    " WHERE :adds AND p.date >= :from_p AND p.date < :to_p AND p.is_deleted = FALSE"
    " UNION ALL"
    " SELECT ii.item_id, EXTRACT(DAY FROM i.date)::int, -COALESCE(ii.qty, 0)"
    " FROM invoice_items ii JOIN invoices i ON i.id = ii.invoice_id"
    " WHERE :reds_i AND i.date >= :from_i AND i.date < :to_i"
    " AND i.is_deleted = FALSE AND i.is_cancelled = FALSE"
    " UNION ALL"
    " SELECT ei.item_id, EXTRACT(DAY FROM e.date)::int, -COALESCE(ei.qty, 0)"
    " FROM estimate_items ei JOIN estimates e ON e.id = ei.estimate_id"
    " WHERE :reds_e AND e.date >= :from_e AND e.date < :to_e"
    " AND e.is_deleted = FALSE AND e.reduce_stock = TRUE"
    ") m JOIN raw_material_items r ON r.id = m.item_id "
    "WHERE :every OR r.name ILIKE :pattern "
    "GROUP BY r.id, r.name, m.day "
    "ORDER BY r.name, r.id, m.day";

void prepare(QSqlQuery &q, const Request &request)
{
    // The window is half-open, from the first of the month up to, but not including, the first of
    // the next, so the month's last day is included whatever its length. For month 12, addMonths
    // rolls the year forward to give January of the next year.
    const QDate first(request.year, request.month, 1);
    const QDate next = first.addMonths(1);
    // Forward-only, because load reads each row once, in order.
    q.setForwardOnly(true);
    q.prepare(QString::fromLatin1(kMovements));
    q.bindValue(QStringLiteral(":adds"), request.additions);
    // A false switch makes that UNION branch's WHERE false, so its documents drop out entirely.
    // The invoice and estimate branches both follow `reductions`.
    q.bindValue(QStringLiteral(":reds_i"), request.reductions);
    q.bindValue(QStringLiteral(":reds_e"), request.reductions);
    // Each branch has its own pair of date placeholders. The loop binds all three pairs to the
    // same window.
    for (const QString &source : {QStringLiteral("p"), QStringLiteral("i"), QStringLiteral("e")}) {
        q.bindValue(QStringLiteral(":from_") + source, first);
        q.bindValue(QStringLiteral(":to_") + source, next);
    }
    // An empty search binds :every true, so every item passes. :pattern is still bound because the
    // statement names it.
    q.bindValue(QStringLiteral(":every"), request.search.isEmpty());
    // The search text goes in unescaped, so any % or _ in it acts as a wildcard.
    q.bindValue(QStringLiteral(":pattern"), QStringLiteral("%") + request.search + QStringLiteral("%"));
}

DbResult load(const Request &request, QList<ItemMovement> &items)
{
    // Cleared first, so a failed query returns an empty list.
    items.clear();
    QSqlQuery q;
    prepare(q, request);
    const DbResult result = execQuery(q);
    // `result` is tested on each pass, so a failed exec reads no rows.
    while (result && q.next()) {
        const int id = q.value(0).toInt();
        // A new entry starts whenever the id changes. The rows are ordered by name and then id, so
        // two items with the same name stay separate. The total in column 4 is the same on every
        // row of an item.
        if (items.isEmpty() || items.last().itemId != id)
            items << ItemMovement{id, q.value(1).toString(), {}, q.value(4).toDouble()};
        const double net = q.value(3).toDouble();
        // A day whose lines cancel is left out, but the item stays listed. For example, +10 bought
        // and −10 invoiced on day 5 gives a SUM of 0, so day 5 is skipped.
        if (net != 0)
            items.last().days << qMakePair(q.value(2).toInt(), net);
    }
    return result;
}

} // namespace StockReportStore
