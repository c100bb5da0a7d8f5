// Times the purchase register export on a year of 50,000 bill lines: the
// rows, the JSON file and the workbook, each against the bare register
// statement behind them. Run through scripts/bench, which starts a
// throwaway server.
#include "bench_support.h"
#include "common/workbook.h"
#include "purchase/purchase_register.h"
#include "purchase/purchase_store.h"
#include "purchase_data.h"
#include "support/testdb.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int lines = argument(args, "--register-lines", 50000);
    PurchaseData data;
    // Integer division sets the bill count, so any lines short of a whole bill are never
    // generated, while the line printed below still shows the requested count.
    data.bills = lines / data.linesPerBill;
    const int runs = argument(args, "--runs", 15);

    double seconds = 0;
    // fillPurchaseYear gives 0 when the data could not be made, and the benchmark then exits with
    // 1.
    const int fy = fillPurchaseYear(data, &seconds);
    if (!fy)
        return 1;
    std::printf("data: %d bill lines in one year (%.1f s to generate)\n", lines, seconds);

    // The filter spans April 2025 through March 2026 for the generated year.
    PurchaseStore::RegisterFilter filter;
    filter.fyId = fy;
    filter.from = QDate(2025, 4, 1);
    filter.to = QDate(2026, 3, 31);

    int bareRows = 0;
    // The baseline runs the store's own register statement forward-only and reads every column of
    // every row, so it pays for the server and the driver but builds no records.
    const Timing bare = measure(runs, [&] {
        QSqlQuery q;
        q.setForwardOnly(true);
        PurchaseStore::prepareRegister(q, filter);
        bareRows = readAll(q);
    });

    QList<PurchaseRow> rows;
    // The list outlives the timing so its size can be printed; the JSON and workbook runs each
    // fetch into a fresh list, so both pay for the fetch too.
    const Timing read = measure(runs, [&] { PurchaseStore::registerRows(filter, rows); });

    qsizetype jsonBytes = 0;
    const Timing json = measure(runs, [&] {
        QList<PurchaseRow> fresh;
        PurchaseStore::registerRows(filter, fresh);
        // The indented text is built only to count its bytes, which keeps the serialisation inside
        // the timing.
        jsonBytes = QJsonDocument(PurchaseRegister::toJson(fresh)).toJson(QJsonDocument::Indented).size();
    });

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("register.xlsx"));
    // The workbook gets a third as many runs, at least one: 15 runs give 5, and 2 runs give max(1,
    // 0) = 1.
    const Timing sheet = measure(std::max(1, runs / 3), [&] {
        QList<PurchaseRow> fresh;
        PurchaseStore::registerRows(filter, fresh);
        Workbook book;
        PurchaseRegister::writeSheet(book, fresh, QStringLiteral("Bench Works"), filter.from,
                                     filter.to);
        // Every run overwrites the same file, which the temporary directory removes when it goes
        // out of scope.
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
    // Each ratio divides a median by the bare statement's median, so 1.00x would mean no cost
    // beyond the SQL.
    std::printf("rows / SQL: %.2fx, JSON / SQL: %.2fx, workbook / SQL: %.2fx (median)\n",
                read.median / bare.median, json.median / bare.median, sheet.median / bare.median);
    TestDb::shutdown();
    return 0;
}
