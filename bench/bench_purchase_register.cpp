// Times the purchase register export on a year of 50,000 bill lines: the
// rows, the JSON file and the workbook, each against the bare register
// statement behind them. Run through scripts/bench, which starts a
// throwaway server.
#include "bench_support.h"
#include "common/workbook.h"
#include "purchase/purchase_register.h"
#include "purchase/purchase_store.h"
#include "support/testdb.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// One financial year of bills (one in forty deleted) of `suppliers`
// suppliers, each with `lines` lines over `items` items at the five GST
// rates, and a few lines without item.
DbResult generate(int fyId, int bills, int lines, int suppliers, int items)
{
    TransactionGuard guard;
    if (!guard.started())
        return DbResult::failure(guard.startError());
    QSqlQuery q;
    DbResult result = execStatement(q, QStringLiteral("SELECT setseed(0.17)"));
    if (!result)
        return result;
    q.prepare(QStringLiteral(
        "INSERT INTO suppliers (company_name, gst_no, type) "
        "SELECT 'Supplier ' || g, lpad(g::text, 2, '0') || 'ABCDE' || lpad(g::text, 4, '0') || 'F1Z5', "
        " CASE WHEN g % 4 = 0 THEN 'IGST' ELSE 'Local' END FROM generate_series(1, :n) g"));
    q.bindValue(QStringLiteral(":n"), suppliers);
    if (!(result = execQuery(q)))
        return result;
    q.prepare(QStringLiteral(
        "INSERT INTO raw_material_items (name, code, uom, rate, tax_percent) "
        "SELECT 'Item ' || g, (7000 + g % 900)::text, 'Nos', 10, (ARRAY[0, 5, 12, 18, 28])[1 + g % 5] "
        "FROM generate_series(1, :n) g"));
    q.bindValue(QStringLiteral(":n"), items);
    if (!(result = execQuery(q)))
        return result;
    q.prepare(QStringLiteral(
        "WITH bills AS ("
        " INSERT INTO purchases (purchase_no, supplier_id, fy_id, date, total_amount, is_deleted)"
        " SELECT 'SB/' || g, (SELECT min(id) FROM suppliers) + (g % :suppliers), :fy,"
        "  DATE '2025-04-01' + (g % 365), 1000, g % 40 = 0"
        " FROM generate_series(1, :bills) g RETURNING id) "
        "INSERT INTO purchase_items (purchase_id, item_id, qty, rate, amount, tax_percent) "
        "SELECT b.id, CASE WHEN (b.id + k) % 97 = 0 THEN NULL"
        "  ELSE (SELECT min(id) FROM raw_material_items) + ((b.id * 7 + k) % :items) END,"
        " q.qty, q.rate, round(q.qty * q.rate, 2), (ARRAY[0, 5, 12, 18, 28])[1 + (b.id + k) % 5] "
        "FROM bills b CROSS JOIN generate_series(1, :lines) k "
        "CROSS JOIN LATERAL (SELECT round((1 + random() * 49)::numeric, 3) AS qty,"
        " round((10 + random() * 990)::numeric, 2) AS rate) q"));
    q.bindValue(QStringLiteral(":suppliers"), suppliers);
    q.bindValue(QStringLiteral(":fy"), fyId);
    q.bindValue(QStringLiteral(":bills"), bills);
    q.bindValue(QStringLiteral(":items"), items);
    q.bindValue(QStringLiteral(":lines"), lines);
    if (!(result = execQuery(q)))
        return result;
    return guard.commit();
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int lines = argument(args, "--register-lines", 50000);
    const int perBill = 4;
    const int runs = argument(args, "--runs", 15);

    TestDb::instance();
    const int fy = TestDb::addYear(QStringLiteral("25-26"), QDate(2025, 4, 1), QDate(2026, 3, 31));
    double seconds = 0;
    if (!fillDatabase([&] { return generate(fy, lines / perBill, perBill, 300, 2000); },
                      QStringLiteral("suppliers, raw_material_items, purchases, purchase_items"),
                      &seconds))
        return 1;
    std::printf("data: %d bill lines in one year (%.1f s to generate)\n", lines, seconds);

    PurchaseStore::RegisterFilter filter;
    filter.fyId = fy;
    filter.from = QDate(2025, 4, 1);
    filter.to = QDate(2026, 3, 31);

    int bareRows = 0;
    const Timing bare = measure(runs, [&] {
        QSqlQuery q;
        q.setForwardOnly(true);
        PurchaseStore::prepareRegister(q, filter);
        bareRows = readAll(q);
    });

    QList<PurchaseRow> rows;
    const Timing read = measure(runs, [&] { PurchaseStore::registerRows(filter, rows); });

    qsizetype jsonBytes = 0;
    const Timing json = measure(runs, [&] {
        QList<PurchaseRow> fresh;
        PurchaseStore::registerRows(filter, fresh);
        jsonBytes = QJsonDocument(PurchaseRegister::toJson(fresh)).toJson(QJsonDocument::Indented).size();
    });

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("register.xlsx"));
    const Timing sheet = measure(std::max(1, runs / 3), [&] {
        QList<PurchaseRow> fresh;
        PurchaseStore::registerRows(filter, fresh);
        Workbook book;
        PurchaseRegister::writeSheet(book, fresh, QStringLiteral("Bench Works"), filter.from,
                                     filter.to);
        book.saveAs(path);
    });

    std::printf("register: %d rows (%lld in the list), JSON of %lld bytes\n", bareRows,
                (long long)rows.size(), (long long)jsonBytes);
    std::printf("register SQL (run, read every row): median %8.1f ms, best %8.1f ms\n",
                bare.median, bare.best);
    std::printf("register rows (SQL and records):    median %8.1f ms, best %8.1f ms\n",
                read.median, read.best);
    std::printf("JSON export (rows and document):    median %8.1f ms, best %8.1f ms\n",
                json.median, json.best);
    std::printf("workbook export (rows, sheet, file): median %8.1f ms, best %8.1f ms\n",
                sheet.median, sheet.best);
    std::printf("rows / SQL: %.2fx, JSON / SQL: %.2fx, workbook / SQL: %.2fx (median)\n",
                read.median / bare.median, json.median / bare.median, sheet.median / bare.median);
    TestDb::shutdown();
    return 0;
}
