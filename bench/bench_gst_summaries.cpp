// Times the GSTR-3B and HSN summaries' Show on one month out of five years of
// tax invoices and purchase bills, each against the bare SQL behind it. Run
// through scripts/bench, which starts a throwaway server.
#include "bench_support.h"
#include "common/clock.h"
#include "gst/gstr3b_report.h"
#include "gst/gstr3b_store.h"
#include "gst/gstr_hsn_report.h"
#include "gst/hsn_store.h"
#include "support/testdb.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTableWidget>
#include <cstdio>

namespace {

// Lines pick one of `items` items: 40 HSN codes, four units, four rates. The
// lateral refers to its line so that the server draws afresh for every one.
const char *kLine =
    "CROSS JOIN LATERAL (SELECT floor(random() * :items + 0 * k + 0 * d.id)::int AS item,"
    " round((1 + random() * 19)::numeric, 3) AS qty,"
    " round((10 + random() * 90)::numeric, 2) AS rate) x";

// Five financial years of invoices (one in four inter-state, one in twenty
// cancelled, one in thirty-three deleted) and of purchase bills from
// suppliers of every type (one in fifty deleted).
DbResult generate(int years, int invoicesPerYear, int billsPerYear, int linesPerDocument)
{
    // The 300 items drive every line column through kLine's draw of 0 to 299: the HSN code is 7000
    // + item % 40, the unit is item % 4 and the invoice rate is (item / 4) % 4. For example, item
    // 123 gives code 7003, 'Meters' and 18 %.
    const int items = 300;
    // Every insert below runs inside this guard's transaction, and only the commit at the end
    // makes it count; any early return skips that commit.
    TransactionGuard guard;
    if (!guard.started())
        return DbResult::failure(guard.startError());
    QSqlQuery q;
    // Seeding the server's random() first makes each fill draw the same items, quantities and
    // rates, so timings from separate runs compare like with like.
    DbResult result = execStatement(q, QStringLiteral("SELECT setseed(0.25)"));
    // The 200 suppliers cycle their type on g % 3: g = 1 is 'IGST', g = 2 has no type and g = 3 is
    // 'Local'.
    if (!result || !(result = execStatement(
                         q, QStringLiteral("INSERT INTO suppliers (company_name, type) "
                                           "SELECT 'Supplier ' || g, (ARRAY['Local', 'IGST', NULL])"
                                           "[1 + g % 3] FROM generate_series(1, 200) g"))))
        return result;

    // Year y runs from 1 April of 2021 + y to the next 31 March. The fifth year, y = 4, runs
    // 2025-04-01 to 2026-03-31 and holds the benchmarked January.
    for (int y = 0; y < years; ++y) {
        const QDate start(2021 + y, 4, 1);
        // With y = 0 the label is "21-22", and with y = 4 it is "25-26".
        const QString label = QStringLiteral("%1-%2").arg((21 + y) % 100).arg((22 + y) % 100);
        // The returned id is bound as :fy, so each year's documents point at their own financial
        // year.
        const int fy = TestDb::addYear(label, start, start.addYears(1).addDays(-1));
        QSqlQuery invoices;
        // The CTE inserts the headers, and its RETURNING ids feed the line insert, so each new
        // invoice gets :per lines. Headers carry fixed totals of 1000 and 1180 whatever the lines
        // sum to. When g % 4 = 0 the tax is 180 IGST, otherwise 90 CGST plus 90 SGST. Dates wrap
        // at g % 365, so they stay inside the year.
        invoices.prepare(QStringLiteral(
            "WITH docs AS ("
            " INSERT INTO invoices (invoice_no, fy_id, date, sub_total, cgst, sgst, igst,"
            "  grand_total, is_cancelled, is_deleted)"
            " SELECT 'INV/' || :label || '/' || lpad(g::text, 5, '0'), :fy,"
            "  CAST(:start AS date) + (g % 365), 1000, CASE WHEN g % 4 = 0 THEN 0 ELSE 90 END,"
            "  CASE WHEN g % 4 = 0 THEN 0 ELSE 90 END, CASE WHEN g % 4 = 0 THEN 180 ELSE 0 END,"
            "  1180, g % 20 = 0, g % 33 = 0"
            " FROM generate_series(1, :docs) g RETURNING id) "
            "INSERT INTO invoice_items (invoice_id, item_name, hsn_code, uom, qty, rate, amount,"
            " tax_percent) "
            "SELECT d.id, 'Item ' || x.item, (7000 + x.item % 40)::text,"
            " (ARRAY['Nos', 'Kgs', 'Liters', 'Meters'])[1 + x.item % 4], x.qty, x.rate,"
            " round(x.qty * x.rate, 2), (ARRAY[5, 12, 18, 28])[1 + (x.item / 4) % 4] "
            "FROM docs d CROSS JOIN generate_series(1, :per) k ") +
            QLatin1String(kLine));
        // Bills follow the same pattern, with a total of 0 and suppliers at offsets 0 to 199 from
        // the smallest supplier id. Their line rate uses item % 4 rather than the invoices' (item
        // / 4) % 4.
        QSqlQuery bills;
        bills.prepare(QStringLiteral(
            "WITH docs AS ("
            " INSERT INTO purchases (purchase_no, supplier_id, fy_id, date, total_amount, is_deleted)"
            " SELECT 'B/' || :label || '/' || g, (SELECT min(id) FROM suppliers) + g % 200, :fy,"
            "  CAST(:start AS date) + (g % 365), 0, g % 50 = 0"
            " FROM generate_series(1, :docs) g RETURNING id) "
            "INSERT INTO purchase_items (purchase_id, qty, rate, amount, tax_percent) "
            "SELECT d.id, x.qty, x.rate, round(x.qty * x.rate, 2),"
            " (ARRAY[5, 12, 18, 28])[1 + x.item % 4] "
            "FROM docs d CROSS JOIN generate_series(1, :per) k ") +
            QLatin1String(kLine));
        // Both prepared statements take the same six names, including :items from kLine, and
        // differ only in their document count.
        for (auto [insert, docs] : {std::pair{&invoices, invoicesPerYear}, {&bills, billsPerYear}}) {
            insert->bindValue(QStringLiteral(":label"), label);
            insert->bindValue(QStringLiteral(":fy"), fy);
            insert->bindValue(QStringLiteral(":start"), start);
            insert->bindValue(QStringLiteral(":docs"), docs);
            insert->bindValue(QStringLiteral(":per"), linesPerDocument);
            insert->bindValue(QStringLiteral(":items"), items);
            // A failed insert returns its error straight away, so a later year is never filled on
            // top of a broken one.
            if (!(result = execQuery(*insert)))
                return result;
        }
    }
    return guard.commit();
}

// Shows the month in the window and repaints it.
template <class Window>
Timing timeShow(Window &window, const GstPeriod &period, int runs)
{
    // The window is shown once before timing starts, so each timed run covers loadData and the
    // repaint but not the first show.
    window.show();
    return measure(runs, [&] {
        window.loadData(period.month, period.year);
        QApplication::processEvents(); // the repaint belongs to the Show
    });
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The year count is fixed while the totals come from the command line, so the defaults give
    // 40,000 invoices and 20,000 bills a year.
    const int years = 5;
    const int invoices = argument(args, "--invoices", 200000);
    const int bills = argument(args, "--bills", 100000);
    const int lines = argument(args, "--document-lines", 4);
    const int runs = argument(args, "--runs", 15);
    // The last year's January; the windows' year lists need today nearby.
    const GstPeriod period = GstPeriod::of(1, 2021 + years);
    Clock::setFixed(QDateTime(QDate(period.year, 2, 10), QTime(10, 0)));

    double seconds = 0;
    // The lambda's result decides success. On failure the benchmark exits with 1 before any
    // timing.
    if (!fillDatabase([&] { return generate(years, invoices / years, bills / years, lines); },
                      QStringLiteral("suppliers, invoices, invoice_items, purchases, purchase_items"),
                      &seconds))
        return 1;
    // The highest financial-year id is taken as the year holding January 2026, the last one
    // generate adds.
    const int fy = TestDb::scalar(QStringLiteral("SELECT max(id) FROM financial_years")).toInt();
    std::printf("data: %d invoices and %d bills of %d lines over %d years (%.1f s to generate)\n",
                invoices, bills, lines, years, seconds);

    int purchaseLines = 0;
    // Each run executes and reads both statements. purchaseLines keeps the count read by the last
    // run.
    const Timing summarySql = measure(runs, [&] {
        QSqlQuery outward;
        Gstr3bStore::prepareOutward(outward, fy, period);
        readAll(outward);
        QSqlQuery purchases;
        Gstr3bStore::preparePurchaseLines(purchases, fy, period);
        purchaseLines = readAll(purchases);
    });
    // The label "25-26" matches the label generate gives the fifth year.
    gstr3b_report summary(fy, QStringLiteral("25-26"));
    const Timing summaryShow = timeShow(summary, period, runs);

    int invoiceLines = 0;
    const Timing hsnSql = measure(runs, [&] {
        QSqlQuery q;
        HsnStore::prepareLines(q, fy, period);
        invoiceLines = readAll(q);
    });
    gstr_hsn_report hsn(fy, QStringLiteral("25-26"));
    const Timing hsnShow = timeShow(hsn, period, runs);

    // The HSN row count comes from the window's table as the last timed Show left it.
    std::printf("month %s: %d purchase lines behind the GSTR-3B credit, %d HSN rows\n",
                qPrintable(period.text()), purchaseLines,
                hsn.findChild<QTableWidget *>(QStringLiteral("hsn_table"))->rowCount());
    std::printf("GSTR-3B SQL (two statements, read all): median %8.1f ms, best %8.1f ms\n",
                summarySql.median, summarySql.best);
    std::printf("GSTR-3B Show (queries, sums, table):    median %8.1f ms, best %8.1f ms\n",
                summaryShow.median, summaryShow.best);
    std::printf("HSN SQL (one statement, read all):      median %8.1f ms, best %8.1f ms (%d lines)\n",
                hsnSql.median, hsnSql.best, invoiceLines);
    std::printf("HSN Show (query, line sums, table):     median %8.1f ms, best %8.1f ms\n",
                hsnShow.median, hsnShow.best);
    // The ratios divide medians. For example, a 30 ms Show over a 12 ms SQL run prints 2.50x.
    std::printf("GSTR-3B Show / SQL: %.2fx, HSN Show / SQL: %.2fx (median)\n",
                summaryShow.median / summarySql.median, hsnShow.median / hsnSql.median);
    TestDb::shutdown();
    return 0;
}
