// Times the outsourcing window's dashboard on a year of job-work challans
// with their goods receipts and payments: one load of the window (statements,
// cards, charts and tables) against the bare statements behind it. Run
// through scripts/bench, which starts a throwaway server.
#include "bench_support.h"
#include "common/clock.h"
#include "outsource/outsource.h"
#include "outsource/outsource_dashboard.h"
#include "outsource_data.h"
#include "support/testdb.h"

#include <QApplication>
#include <QSqlQuery>
#include <cstdio>

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The fill starts from OutsourceData's defaults, and the command line may override the challan
    // and supplier counts.
    OutsourceData data;
    data.challans = argument(args, "--challans", data.challans);
    data.suppliers = argument(args, "--suppliers", data.suppliers);
    data.start = QDate(2025, 4, 1);
    const int runs = argument(args, "--runs", 15);
    // The same date fixes the clock and is passed to every prepare call, so the window and the
    // bare statements see one today.
    const QDate today(2025, 11, 20);
    Clock::setFixed(QDateTime(today, QTime(10, 0)));

    double seconds = 0;
    // A zero id from the fill means generation failed, and the benchmark exits with 1.
    const int fy = fillOutsourceYear(data, &seconds);
    if (!fy)
        return 1;
    const int receipts =
        TestDb::scalar(QStringLiteral("SELECT count(*) FROM outsource_grn")).toInt();
    const int payments =
        TestDb::scalar(QStringLiteral("SELECT count(*) FROM outsource_payments")).toInt();
    std::printf("data: %d challans, %d receipts, %d payments, %d suppliers (%.1f s to generate)\n",
                data.challans, receipts, payments, data.suppliers, seconds);

    int rows = 0;
    const Timing sql = measure(runs, [&] {
        // rows is reset at the start of each run, so it holds one load's total rather than a sum
        // over every run.
        rows = 0;
        for (OutsourceDashboard::Statement which : OutsourceDashboard::kStatements) {
            QSqlQuery q;
            OutsourceDashboard::prepare(q, which, fy, today);
            rows += readAll(q);
        }
    });

    // The window is shown before timing, so each run measures loadDashboard and its repaint only.
    outsource window(fy, QStringLiteral("25-26"));
    window.show();
    const Timing load = measure(runs, [&] {
        window.loadDashboard();
        QApplication::processEvents(); // the repaint belongs to the reload
    });

    std::printf("statements per load: %d (%d rows)\n",
                int(std::size(OutsourceDashboard::kStatements)), rows);
    std::printf("dashboard SQL (run, read every row): median %8.1f ms, best %8.1f ms\n", sql.median,
                sql.best);
    std::printf("window load (SQL, cards, charts):    median %8.1f ms, best %8.1f ms\n",
                load.median, load.best);
    std::printf("load / SQL: %.2fx (median)\n", load.median / sql.median);

    // These labels are paired by position with the entries of kStatements in the loop below.
    const char *names[] = {"cards", "monthly value", "top suppliers", "overdue", "low rated",
                           "unpaid"};
    int k = 0;
    for (OutsourceDashboard::Statement which : OutsourceDashboard::kStatements) {
        // Each statement is timed on its own with the same fy and today, to show which part of the
        // load costs most.
        const Timing one = measure(runs, [&] {
            QSqlQuery q;
            OutsourceDashboard::prepare(q, which, fy, today);
            readAll(q);
        });
        std::printf("  %-14s median %8.1f ms, best %8.1f ms\n", names[k++], one.median, one.best);
    }
    TestDb::shutdown();
    return 0;
}
