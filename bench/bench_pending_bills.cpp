// Times the supplier window's pending list of one supplier with 500 pending
// bills, in a database holding three years of bills and payments of 200
// suppliers, against the one SQL query that returns the same rows; and the
// payment history of a month against its query. Run through scripts/bench,
// which starts a throwaway server.
#include "bench_support.h"
#include "common/clock.h"
#include "payments/pending_store.h"
#include "payments/purchase_payment_entry.h"
#include "support/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <cstdio>

namespace {
bool run(const QString &sql, const QVariantMap &binds = {})
{
    if (TestDb::exec(sql, binds))
        return true;
    std::fprintf(stderr, "statement failed: %s\n", qPrintable(sql.left(120)));
    return false;
}

// Three financial years from April 2024; `suppliers` suppliers with `bills`
// bills each spread over them, and one more, "TARGET SUPPLIER", with
// `targetBills`. Of every four bills one stays unpaid, one is paid in part
// and two are paid in full in two rows with TDS; every supplier also has a
// few payments on account.
bool generate(int suppliers, int bills, int targetBills)
{
    const QDate first(2024, 4, 1);
    for (int y = 0; y < 3; ++y)
        TestDb::addYear(QStringLiteral("%1-%2").arg(24 + y).arg(25 + y), first.addYears(y),
                        first.addYears(y + 1).addDays(-1));
    return run("SELECT setseed(0.42)") &&
           run("INSERT INTO suppliers (company_name) "
               "SELECT 'Supplier ' || lpad(g::text, 4, '0') FROM generate_series(1, CAST(:n AS integer)) g",
               {{":n", suppliers}}) &&
           run("INSERT INTO suppliers (company_name) VALUES ('TARGET SUPPLIER')") &&
           run("INSERT INTO purchases (purchase_no, supplier_id, fy_id, date, total_amount) "
               "SELECT 'B/' || s.id || '/' || g, s.id, "
               " (SELECT f.id FROM financial_years f WHERE d BETWEEN f.start_date AND f.end_date), "
               " d, round((1000 + random() * 50000)::numeric) "
               "FROM suppliers s "
               "CROSS JOIN LATERAL generate_series(1, CASE WHEN s.company_name = 'TARGET SUPPLIER' "
               " THEN CAST(:target AS integer) ELSE CAST(:bills AS integer) END) g "
               "CROSS JOIN LATERAL (SELECT CAST(:first AS date) + (g * 1090 / "
               " CASE WHEN s.company_name = 'TARGET SUPPLIER' THEN CAST(:target AS integer) "
               " ELSE CAST(:bills AS integer) END) AS d) x",
               {{":target", targetBills}, {":bills", bills}, {":first", first}}) &&
           // Paid in part: one row of 40 %.
           run("INSERT INTO purchase_payments (purchase_id, supplier_id, paid_amount, tds_amount, "
               " net_amount, paid_date, mode, reference, payment_ref) "
               "SELECT p.id, p.supplier_id, round(p.total_amount * 0.4, 2), 0, "
               " round(p.total_amount * 0.4, 2), p.date + 20, 'NEFT', '', 'PAY/P/' || p.id "
               "FROM purchases p WHERE p.id % 4 = 1") &&
           // Paid in full: two halves, the second with 1 % TDS.
           run("INSERT INTO purchase_payments (purchase_id, supplier_id, paid_amount, tds_amount, "
               " net_amount, paid_date, mode, reference, payment_ref) "
               "SELECT p.id, p.supplier_id, h.amount, h.tds, h.amount - h.tds, p.date + h.after, "
               " 'Cheque', 'CHQ ' || p.id, 'PAY/F/' || p.id || '/' || h.after "
               "FROM purchases p CROSS JOIN LATERAL (VALUES "
               " (round(p.total_amount / 2, 2), 0::numeric, 15), "
               " (p.total_amount - round(p.total_amount / 2, 2), round(p.total_amount / 200, 2), 45)"
               ") h(amount, tds, after) WHERE p.id % 4 >= 2") &&
           run("INSERT INTO purchase_payments (supplier_id, paid_amount, tds_amount, net_amount, "
               " paid_date, mode, reference, payment_ref) "
               "SELECT s.id, 5000, 0, 5000, CAST(:first AS date) + g * 90, 'Cash', '', "
               " 'PAYNO' || s.id || '-' || g FROM suppliers s CROSS JOIN generate_series(1, 12) g",
               {{":first", first}}) &&
           QSqlQuery().exec(QStringLiteral("VACUUM ANALYZE suppliers, purchases, purchase_payments"));
}
} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int suppliers = argument(args, "--suppliers", 200);
    const int bills = argument(args, "--bills", 150);
    const int targetBills = argument(args, "--target-bills", 1000);
    const int runs = argument(args, "--runs", 15);
    Clock::setFixed(QDateTime(QDate(2027, 3, 20), QTime(10, 0)));

    TestDb::instance();
    QElapsedTimer fill;
    fill.start();
    if (!generate(suppliers, bills, targetBills)) {
        TestDb::shutdown();
        return 1;
    }
    const int target =
        TestDb::scalar("SELECT id FROM suppliers WHERE company_name = 'TARGET SUPPLIER'").toInt();
    const int fy = TestDb::scalar("SELECT id FROM financial_years WHERE fy_label = '26-27'").toInt();
    std::printf("data: %d bills and %d payment rows of %d suppliers over 3 years "
                "(%.1f s to generate)\n",
                TestDb::scalar("SELECT COUNT(*) FROM purchases").toInt(),
                TestDb::scalar("SELECT COUNT(*) FROM purchase_payments").toInt(), suppliers + 1,
                fill.elapsed() / 1000.0);

    int sqlRows = 0;
    const Timing sql = measure(runs, [&] {
        QSqlQuery q;
        PendingStore::preparePending(q, PendingKind::PurchaseBill, target, fy);
        sqlRows = readAll(q);
    });

    purchase_payment_entry window(fy, QStringLiteral("26-27"));
    auto *grid = window.findChild<QTableWidget *>(QStringLiteral("listof_bills"));
    window.show();
    const Timing listed = measure(runs, [&] {
        window.loadPendingBills(target);
        QApplication::processEvents(); // the repaint belongs to the listing
    });

    std::printf("pending list of one supplier: %d bills listed (%d rows from the server)\n",
                grid->rowCount(), sqlRows);
    std::printf("single SQL query (run, read every row): median %8.2f ms, best %8.2f ms\n",
                sql.median, sql.best);
    std::printf("window listing (query and table):       median %8.2f ms, best %8.2f ms\n",
                listed.median, listed.best);
    std::printf("window / query: %.2fx (median)\n", listed.median / sql.median);

    // The history of the last month, all suppliers.
    const QDate to = Clock::today(), from = to.addMonths(-1);
    int historyRows = 0;
    const Timing historySql = measure(runs, [&] {
        historyRows = int(PendingStore::history(PendingKind::PurchaseBill, -1, from, to).size());
    });
    auto *show = window.findChild<QPushButton *>(QStringLiteral("show_payments_btn"));
    const Timing historyShown = measure(runs, [&] {
        show->click();
        QApplication::processEvents();
    });
    std::printf("payment history of a month: %d payments\n", historyRows);
    std::printf("history statement (read into lines):    median %8.2f ms, best %8.2f ms\n",
                historySql.median, historySql.best);
    std::printf("window Show (statement and table):      median %8.2f ms, best %8.2f ms\n",
                historyShown.median, historyShown.best);
    TestDb::shutdown();
    return 0;
}
