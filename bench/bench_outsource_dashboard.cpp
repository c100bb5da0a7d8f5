// Times the outsourcing window's dashboard on a year of job-work challans
// with their goods receipts and payments: one load of the window (statements,
// cards, charts and tables) against the bare statements behind it. Run
// through scripts/bench, which starts a throwaway server.
#include "bench_support.h"
#include "common/clock.h"
#include "common/transaction.h"
#include "outsource/outsource.h"
#include "outsource/outsource_dashboard.h"
#include "support/testdb.h"

#include <QApplication>
#include <QSqlQuery>
#include <cstdio>

namespace {

// One year of `challans` challans for `suppliers` suppliers, spread over the
// year, a few deleted, with target dates around the server's date; three in
// four have a goods receipt with a rating and a supplier invoice, and two in
// three of those receipts a payment (some in part), beside payments on account.
DbResult generate(int fy, const QDate &start, int challans, int suppliers)
{
    TransactionGuard guard;
    if (!guard.started())
        return DbResult::failure(guard.startError());
    QSqlQuery q;
    DbResult result = execStatement(q, QStringLiteral("SELECT setseed(0.26)"));
    if (!result)
        return result;
    if (!(result = run(q, QStringLiteral("INSERT INTO suppliers (company_name) "
                                         "SELECT 'Job Worker ' || g FROM generate_series(1, :n) g"),
                       {{":n", suppliers}})))
        return result;
    if (!(result = run(q, QStringLiteral(
              "INSERT INTO outsource_dc (dc_no, date, supplier_id, fy_id, status, material_value, "
              " target_date, is_deleted) "
              "SELECT 'DC/' || lpad(g::text, 6, '0'), CAST(:start AS date) + (g % 365), "
              " (SELECT min(id) FROM suppliers) + (g % :suppliers), :fy, "
              " (ARRAY['Open', 'Partial', 'Closed', 'Closed', 'Cancelled'])[1 + g % 5], "
              " round((500 + random() * 50000)::numeric, 2), "
              " CASE WHEN g % 7 = 0 THEN NULL ELSE CURRENT_DATE + (g % 90) - 60 END, g % 50 = 0 "
              "FROM generate_series(1, :n) g"),
                       {{":start", start}, {":suppliers", suppliers}, {":fy", fy}, {":n", challans}})))
        return result;
    if (!(result = run(q, QStringLiteral(
              "INSERT INTO outsource_grn (grn_no, date, dc_id, supplier_id, fy_id, supplier_rating, "
              " status, supplier_invoice_no, supplier_invoice_date, supplier_invoice_amount, "
              " is_deleted) "
              "SELECT 'GRN/' || dc.id, dc.date + 7, dc.id, dc.supplier_id, dc.fy_id, 1 + dc.id % 5, "
              " 'Full', 'SI' || dc.id, CASE WHEN dc.id % 9 = 0 THEN NULL "
              "  ELSE CURRENT_DATE - (dc.id % 120) END, "
              " round((dc.material_value / 10)::numeric, 2), dc.id % 40 = 0 "
              "FROM outsource_dc dc WHERE dc.fy_id = :fy AND dc.id % 4 <> 0"),
                       {{":fy", fy}})))
        return result;
    if (!(result = run(q, QStringLiteral(
              "INSERT INTO outsource_payments (grn_id, supplier_id, paid_amount, tds_amount, "
              " net_amount, paid_date, mode, payment_ref) "
              "SELECT g.id, g.supplier_id, "
              " CASE WHEN g.id % 2 = 0 THEN g.supplier_invoice_amount "
              "  ELSE round((g.supplier_invoice_amount / 3)::numeric, 2) END, 0, 0, "
              " g.date + 20, 'NEFT', 'OPAY/' || g.id "
              "FROM outsource_grn g WHERE g.fy_id = :fy AND g.id % 3 <> 0"),
                       {{":fy", fy}})))
        return result;
    if (!(result = run(q, QStringLiteral(
              "INSERT INTO outsource_payments (grn_id, supplier_id, paid_amount, tds_amount, "
              " net_amount, paid_date, mode, payment_ref) "
              "SELECT NULL, (SELECT min(id) FROM suppliers) + (g % :suppliers), 1000, 0, 1000, "
              " CAST(:start AS date) + (g % 365), 'Cash', 'OUTPAY' || g "
              "FROM generate_series(1, :n) g"),
                       {{":suppliers", suppliers}, {":start", start}, {":n", challans / 20}})))
        return result;
    return guard.commit();
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int challans = argument(args, "--challans", 20000);
    const int suppliers = argument(args, "--suppliers", 300);
    const int runs = argument(args, "--runs", 15);
    const QDate start(2025, 4, 1);
    const QDate today(2025, 11, 20);
    Clock::setFixed(QDateTime(today, QTime(10, 0)));

    TestDb::instance();
    const int fy = TestDb::addYear(QStringLiteral("25-26"), start, start.addYears(1).addDays(-1));
    double seconds = 0;
    if (!fillDatabase([&] { return generate(fy, start, challans, suppliers); },
                      QStringLiteral("suppliers, outsource_dc, outsource_grn, outsource_payments"),
                      &seconds))
        return 1;
    const int receipts =
        TestDb::scalar(QStringLiteral("SELECT count(*) FROM outsource_grn")).toInt();
    const int payments =
        TestDb::scalar(QStringLiteral("SELECT count(*) FROM outsource_payments")).toInt();
    std::printf("data: %d challans, %d receipts, %d payments, %d suppliers (%.1f s to generate)\n",
                challans, receipts, payments, suppliers, seconds);

    int rows = 0;
    const Timing sql = measure(runs, [&] {
        rows = 0;
        for (OutsourceDashboard::Statement which : OutsourceDashboard::kStatements) {
            QSqlQuery q;
            OutsourceDashboard::prepare(q, which, fy, today);
            rows += readAll(q);
        }
    });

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

    const char *names[] = {"cards", "monthly value", "top suppliers", "overdue", "low rated",
                           "unpaid"};
    int k = 0;
    for (OutsourceDashboard::Statement which : OutsourceDashboard::kStatements) {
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
