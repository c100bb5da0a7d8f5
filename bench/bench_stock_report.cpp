// Times the stock report's Show on a month of 20,000 document lines over
// 2,000 items against the one SQL query that returns the same figures.
// Run through scripts/bench, which starts a throwaway server.
#include "common/clock.h"
#include "masters/inventory_stock_report.h"
#include "masters/stock_report_store.h"
#include "bench_support.h"
#include "stock_data.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <cstdio>

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    const QStringList args = app.arguments();
    StockData data;
    data.items = argument(args, "--items", 2000);
    data.linesPerMonth = argument(args, "--lines", 20000);
    // Twelve months starting in February 2025 end in January 2026, and only that last month is
    // reported.
    data.months = argument(args, "--months", 12); // a year of history, the last month reported
    const int runs = argument(args, "--runs", 15);
    data.firstMonth = QDate(2025, 2, 1);
    // firstMonth plus months - 1 gives the last generated month: February 2025 plus 11 months is
    // January 2026.
    const QDate reported = data.firstMonth.addMonths(data.months - 1); // January 2026: 31 days
    // Today is fixed at the first day after the reported month, 1 February 2026, so the whole
    // reported month lies before today.
    Clock::setFixed(QDateTime(reported.addMonths(1), QTime(10, 0)));

    double seconds = 0;
    // The tables listed are the ones VACUUM ANALYZE refreshes after generating; on failure
    // fillDatabase has already printed why and dropped the database.
    if (!fillDatabase([&] { return generateStockData(data); },
                      QStringLiteral("raw_material_items, purchases, purchase_items, invoices, "
                                     "invoice_items, estimates, estimate_items"),
                      &seconds))
        return 1;
    std::printf("data: %d items, %d document lines a month for %d months (%.1f s to generate)\n",
                data.items, data.linesPerMonth, data.months, seconds);

    // Only the year and month are set; every other field of the request keeps its default.
    StockReportStore::Request request;
    request.year = reported.year();
    request.month = reported.month();
    int sqlRows = 0;
    // The baseline prepares the same statement the report uses and reads every column of every
    // row, with no grid.
    const Timing sql = measure(runs, [&] {
        QSqlQuery q;
        StockReportStore::prepare(q, request);
        sqlRows = readAll(q);
    });

    inventory_stock_report window(0, QStringLiteral("25-26"));
    auto *months = window.findChild<QComboBox *>(QStringLiteral("month_combo"));
    auto *years = window.findChild<QComboBox *>(QStringLiteral("year_combo"));
    // The combos are chosen by their item data, the month number and the year; findData gives -1
    // for a missing value, which leaves the combo with no selection.
    months->setCurrentIndex(months->findData(reported.month()));
    years->setCurrentIndex(years->findData(reported.year()));
    auto *show = window.findChild<QPushButton *>(QStringLiteral("show_btn"));
    auto *grid = window.findChild<QTableWidget *>(QStringLiteral("inventory_stockreport"));
    window.show();
    // processEvents runs inside the timing, so the repaint after the click counts toward the Show.
    const Timing shown = measure(runs, [&] {
        show->click();
        QApplication::processEvents(); // the repaint belongs to the Show
    });

    // Every day column grows to its widest quantity.
    QList<int> days;
    // Columns from 3 onward are the day columns; the first three are left out of the widening.
    for (int c = 3; c < grid->columnCount(); ++c)
        days << c;
    const Timing widened = measureWidening(runs, grid, days);

    // The grid's rows are items, while the server returns one row per item and day, so the two
    // counts differ.
    std::printf("report: %s, mode All, %d items listed (%d item-day rows from the server)\n",
                qPrintable(reported.toString(QStringLiteral("MMMM yyyy"))), grid->rowCount(), sqlRows);
    std::printf("single SQL query (run, read every row): median %8.1f ms, best %8.1f ms\n",
                sql.median, sql.best);
    std::printf("window Show (query and grid):           median %8.1f ms, best %8.1f ms\n",
                shown.median, shown.best);
    std::printf("window / query: %.2fx (median)\n", shown.median / sql.median);
    report("day columns widened", widened);
    TestDb::shutdown();
    return 0;
}
