// Times the GSTR-1 window on one month out of five years of tax invoices:
// the preview and the return file's build, each against the bare SQL
// statement behind it. Run through scripts/bench, which starts a throwaway
// server.
#include "bench_support.h"
#include "common/clock.h"
#include "gst/gstr1_file.h"
#include "gst/gstr1_report.h"
#include "gst/gstr1_store.h"
#include "support/testdb.h"

#include <QApplication>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QTableWidget>
#include <cstdio>

namespace {

// Five financial years of invoices (one in twenty cancelled, one in
// thirty-three deleted), each with `lines` lines at the four GST rates, for
// customers of whom two in three carry a 15-character GSTIN.
DbResult generate(int years, int invoicesPerYear, int linesPerInvoice, int customers)
{
    TransactionGuard guard;
    if (!guard.started())
        return DbResult::failure(guard.startError());
    QSqlQuery q;
    // Seeding random() first gives every fill the same quantities and rates.
    DbResult result = execStatement(q, QStringLiteral("SELECT setseed(0.24)"));
    if (!result)
        return result;
    // Every third customer has no GSTIN, and every fourth is 'IGST'. The two lpad calls also cut
    // longer numbers, so the GSTIN stays 15 characters: g = 7 gives "07ABCDE0007F1Z5", and g = 123
    // gives "12ABCDE0123F1Z5".
    q.prepare(QStringLiteral(
        "INSERT INTO customers (name, gst_no, type) "
        "SELECT 'Customer ' || g, CASE WHEN g % 3 = 0 THEN NULL "
        " ELSE lpad(g::text, 2, '0') || 'ABCDE' || lpad(g::text, 4, '0') || 'F1Z5' END, "
        " CASE WHEN g % 4 = 0 THEN 'IGST' ELSE 'Local' END "
        "FROM generate_series(1, :n) g"));
    q.bindValue(QStringLiteral(":n"), customers);
    if (!(result = execQuery(q)))
        return result;

    for (int y = 0; y < years; ++y) {
        const QDate start(2021 + y, 4, 1);
        const QString label = QStringLiteral("%1-%2").arg((21 + y) % 100).arg((22 + y) % 100);
        const int fy = TestDb::addYear(label, start, start.addYears(1).addDays(-1));
        QSqlQuery insert;
        // All headers are intra-state, with 90 CGST and 90 SGST. Customers cycle through min(id) +
        // g % :customers. Each invoice's k-th line takes rate (k % 4) + 1 from the array, so four
        // lines get 12, 18, 28 and 5 %. Line amounts are stored as 0.
        insert.prepare(QStringLiteral(
            "WITH docs AS ("
            " INSERT INTO invoices (invoice_no, customer_id, fy_id, date, sub_total, cgst, sgst,"
            "  igst, grand_total, is_cancelled, is_deleted)"
            " SELECT 'INV/' || :label || '/' || lpad(g::text, 5, '0'),"
            "  (SELECT min(id) FROM customers) + (g % :customers), :fy,"
            "  CAST(:start AS date) + (g % 365), 1000, 90, 90, 0, 1180, g % 20 = 0, g % 33 = 0"
            " FROM generate_series(1, :docs) g RETURNING id) "
            "INSERT INTO invoice_items (invoice_id, item_name, hsn_code, uom, qty, rate, amount,"
            " tax_percent) "
            "SELECT d.id, 'Item', '7318', 'Nos', round((1 + random() * 19)::numeric, 3),"
            " round((10 + random() * 90)::numeric, 2), 0, (ARRAY[5, 12, 18, 28])[1 + k % 4] "
            "FROM docs d CROSS JOIN generate_series(1, :per) k"));
        insert.bindValue(QStringLiteral(":label"), label);
        insert.bindValue(QStringLiteral(":customers"), customers);
        insert.bindValue(QStringLiteral(":fy"), fy);
        insert.bindValue(QStringLiteral(":start"), start);
        insert.bindValue(QStringLiteral(":docs"), invoicesPerYear);
        insert.bindValue(QStringLiteral(":per"), linesPerInvoice);
        // A failing year returns its error before the commit, so nothing partial is committed.
        if (!(result = execQuery(insert)))
            return result;
    }
    return guard.commit();
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int years = 5;
    const int invoices = argument(args, "--invoices", 200000);
    const int lines = argument(args, "--invoice-lines", 4);
    const int runs = argument(args, "--runs", 15);
    // The last year's January; the window's year list needs today nearby.
    const GstPeriod period = GstPeriod::of(1, 2021 + years);
    Clock::setFixed(QDateTime(QDate(period.year, 2, 10), QTime(10, 0)));

    double seconds = 0;
    // The customer count is fixed at 500 here, while invoices are split evenly over the five
    // years.
    if (!fillDatabase([&] { return generate(years, invoices / years, lines, 500); },
                      QStringLiteral("customers, invoices, invoice_items"), &seconds))
        return 1;
    // The highest financial-year id is taken as the fifth year, 2025-26, which holds January 2026.
    const int fy = TestDb::scalar(QStringLiteral("SELECT max(id) FROM financial_years")).toInt();
    std::printf("data: %d invoices of %d lines over %d years (%.1f s to generate)\n", invoices,
                lines, years, seconds);

    int previewRows = 0;
    // previewRows keeps the row count of the last run, printed beside the SQL timing.
    const Timing previewSql = measure(runs, [&] {
        QSqlQuery q;
        Gstr1Store::preparePreview(q, fy, period);
        previewRows = readAll(q);
    });
    gstr1_report window(fy, QStringLiteral("25-26"));
    // The window is shown before timing, so each run measures the reload and repaint only.
    window.show();
    // The table is looked up once and reused for the widening measurement and the final row count.
    auto *table = window.findChild<QTableWidget *>(QStringLiteral("gstr1_table"));
    const Timing preview = measure(runs, [&] {
        window.loadPreview(period.month, period.year);
        QApplication::processEvents(); // the repaint belongs to the reload
    });

    // The number and GSTIN columns grow to their widest texts.
    const Timing widened = measureWidening(runs, table, {0, 3});

    int lineRows = 0;
    const Timing fileSql = measure(runs, [&] {
        QSqlQuery q;
        Gstr1Store::prepareInvoices(q, fy, period);
        lineRows = readAll(q);
    });
    qsizetype bytes = 0;
    // Each run loads the month's invoices into a fresh list, builds the return and serializes it
    // indented. bytes keeps the size from the last run.
    const Timing file = measure(runs, [&] {
        QList<Gstr1::Invoice> monthInvoices;
        Gstr1Store::loadInvoices(fy, period, monthInvoices);
        const QJsonObject document = Gstr1::buildReturn(QString(), period.text(), monthInvoices);
        bytes = QJsonDocument(document).toJson(QJsonDocument::Indented).size();
    });

    // The preview count is the table's row count after the last timed reload and widening.
    std::printf("month %s: %d invoices in the preview, %d invoice lines, a file of %lld bytes\n",
                qPrintable(period.text()), table->rowCount(), lineRows, (long long)bytes);
    std::printf("preview SQL (run, read every row):  median %8.1f ms, best %8.1f ms (%d rows)\n",
                previewSql.median, previewSql.best, previewRows);
    report("preview: number and GSTIN columns widened", widened);
    std::printf("window preview (query and table):   median %8.1f ms, best %8.1f ms\n",
                preview.median, preview.best);
    std::printf("file SQL (run, read every row):     median %8.1f ms, best %8.1f ms\n",
                fileSql.median, fileSql.best);
    std::printf("file build (query, items, JSON):    median %8.1f ms, best %8.1f ms\n",
                file.median, file.best);
    std::printf("preview / SQL: %.2fx, file / SQL: %.2fx (median)\n",
                preview.median / previewSql.median, file.median / fileSql.median);
    TestDb::shutdown();
    return 0;
}
