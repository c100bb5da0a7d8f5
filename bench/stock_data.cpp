/*
 * Generates the stock report's benchmark documents inside one transaction. Items are inserted
 * first. Then, for each month, every source inserts its share of the month's lines, split into
 * documents of linesPerDocument lines each. Each source's SQL is a CTE that inserts the document
 * headers and feeds their ids to the line insert. All sources take the same named parameters. The
 * first failure returns at once without committing.
 */
#include "stock_data.h"

#include <QSqlQuery>
#include <QVariant>

namespace {
// Bills, invoices and estimates share a month's lines 40 : 45 : 15.
struct Source {
    // A statement that takes the parameters the month loop binds: :tag, :first, :days, :docs,
    // :item0, :items and :per.
    const char *sql;
    // The share of each month's lines given to this source. The three shares add to 100.
    int percent;
};

const Source kSources[] = {
    {"WITH docs AS ("
     " INSERT INTO purchases (purchase_no, date, total_amount)"
     " SELECT 'B/' || :tag || '/' || g, CAST(:first AS date) + (g % :days), 0"
     " FROM generate_series(1, :docs) g RETURNING id) "
     "INSERT INTO purchase_items (purchase_id, item_id, qty, rate, amount, tax_percent) "
     "SELECT d.id, :item0 + floor(random() * :items)::int, round((1 + random() * 49)::numeric, 3), 10, 10, 18 "
     "FROM docs d CROSS JOIN generate_series(1, :per) k",
     40},
    {"WITH docs AS ("
     " INSERT INTO invoices (invoice_no, date, is_cancelled, is_deleted)"
     " SELECT 'INV/' || :tag || '/' || g, CAST(:first AS date) + (g % :days), g % 20 = 0, g % 33 = 0"
     " FROM generate_series(1, :docs) g RETURNING id) "
     "INSERT INTO invoice_items (invoice_id, item_id, item_name, qty, rate, amount, tax_percent) "
     "SELECT d.id, :item0 + floor(random() * :items)::int, 'item', round((1 + random() * 19)::numeric, 3), 12, 12, 18 "
     "FROM docs d CROSS JOIN generate_series(1, :per) k",
     45},
    {"WITH docs AS ("
     " INSERT INTO estimates (estimate_no, date, reduce_stock)"
     " SELECT 'EST/' || :tag || '/' || g, CAST(:first AS date) + (g % :days), g % 2 = 0"
     " FROM generate_series(1, :docs) g RETURNING id) "
     "INSERT INTO estimate_items (estimate_id, item_id, item_name, qty, rate, total) "
     "SELECT d.id, :item0 + floor(random() * :items)::int, 'item', round((1 + random() * 9)::numeric, 3), 12, 12 "
     "FROM docs d CROSS JOIN generate_series(1, :per) k",
     15},
};
} // namespace

DbResult generateStockData(const StockData &data)
{
    TransactionGuard guard;
    if (!guard.started())
        return DbResult::failure(guard.startError());
    QSqlQuery q;
    // A fixed seed makes the random item choices and quantities repeat across runs.
    DbResult result = execStatement(q, QStringLiteral("SELECT setseed(0.42)"));
    if (!result)
        return result;
    q.prepare(QStringLiteral(
        "INSERT INTO raw_material_items (name, code, uom, rate, tax_percent) "
        "SELECT 'Item ' || lpad(g::text, 6, '0'), '7318', 'Nos', 10, 18 "
        "FROM generate_series(1, :n) g"));
    q.bindValue(QStringLiteral(":n"), data.items);
    if (!(result = execQuery(q)))
        return result;
    // The smallest item id anchors every random item pick. If the query runs but yields no row,
    // the result becomes a "no items" failure; a failed query keeps its own error.
    if (!(result = execStatement(q, QStringLiteral("SELECT min(id) FROM raw_material_items"))) ||
        !q.next())
        return result ? DbResult::failure(QStringLiteral("no items")) : result;
    const int firstItem = q.value(0).toInt();

    for (int m = 0; m < data.months; ++m) {
        // Each month is counted from firstMonth. Documents then fall on day g mod daysInMonth
        // after the month's first day.
        const QDate first = data.firstMonth.addMonths(m);
        for (const Source &source : kSources) {
            // For example, with 20000 lines a month, invoices get 20000 * 45 / 100 = 9000 lines,
            // which at 5 per document makes 1800 documents. Integer division drops any remainder
            // at both steps.
            const int lines = data.linesPerMonth * source.percent / 100;
            // A fresh query is made and prepared for each source in each month.
            QSqlQuery insert;
            insert.prepare(QString::fromLatin1(source.sql));
            // The yyyyMM tag keeps numbers distinct between months even though g restarts at 1, as
            // in INV/202504/7.
            insert.bindValue(QStringLiteral(":tag"), first.toString(QStringLiteral("yyyyMM")));
            insert.bindValue(QStringLiteral(":first"), first);
            insert.bindValue(QStringLiteral(":days"), first.daysInMonth());
            insert.bindValue(QStringLiteral(":docs"), lines / data.linesPerDocument);
            insert.bindValue(QStringLiteral(":item0"), firstItem);
            insert.bindValue(QStringLiteral(":items"), data.items);
            insert.bindValue(QStringLiteral(":per"), data.linesPerDocument);
            if (!(result = execQuery(insert)))
                return result;
        }
    }
    return guard.commit();
}
