/*
 * Tests the printing of party account statements for the customer, supplier and outsourcing twins.
 * The HTML builder `StatementPrint::pageHtml` and `balanceDue` are called directly, and the
 * windows are driven through `PrintingDesk`. The desk's fake converter records the arguments and
 * the HTML it was handed, and its desktop recorder lists the files that were opened. `init` resets
 * the test database and fixes the clock at kToday 10:00 so every period and date in the pages is
 * known; `cleanup` releases the clock after each test. The last test runs the real wkhtmltopdf
 * when it is installed and reads text back from the PDFs.
 */
#include "app/appsettings.h"
#include "common/clock.h"
#include "statement_window.h"
#include "statements/statement_print.h"
#include "support/fake_converter.h"
#include "support/pdf_text.h"
#include "support/recorders.h"
#include "support/testregistry.h"

#include <QFile>
#include <QStandardPaths>

using namespace StatementTest;

namespace {
// The file names, page title and party caption that the print path uses for one twin;
// `printsTheShownLedger` builds its expected converter arguments and page pieces from these.
struct PrintFiles {
    QString html;
    QString pdf;
    QString title;
    QString caption;
};

// Customer breaks out of the switch to the shared return at the end, so the customer files are
// also what any twin without its own case gets.
PrintFiles printFiles(Twin twin)
{
    switch (twin) {
    case Twin::Supplier:
        return {"temp_purch_statement.html", "purchase_statement.pdf", "Supplier Account Statement",
                "Supplier"};
    case Twin::Outsource:
        return {"temp_out_statement.html", "outsource_statement.pdf",
                "Outsource Supplier Account Statement", "Supplier"};
    case Twin::Customer:
        break;
    }
    return {"temp_cust_statement.html", "customer_statement.pdf", "Customer Account Statement",
            "Customer"};
}

// Only the outsourcing window names its print button differently; the other two share
// `print_state_btn`.
const char *printButton(Twin twin) { return twin == Twin::Outsource ? "print_btn" : "print_state_btn"; }

// The exact prompt dump expected each time print is clicked while the window holds no ledger rows.
const QString kRefused = "warning Print: No data to print. Please load statement first.";
} // namespace

class TestStatementPrint : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    // Runs after every test function so a fixed time never leaks into the next one.
    void cleanup() { Clock::setFixed(QDateTime()); }

    // The colour follows the printed text.
    void balanceColour_data()
    {
        // Only a plain positive figure counts as due: zero, negative, empty, non-numeric and
        // group-separated texts all come out not due.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("due");
        QTest::newRow("owed") << "12.50" << true;
        QTest::newRow("a paisa") << "0.01" << true;
        QTest::newRow("settled") << "0.00" << false;
        QTest::newRow("paid in advance") << "-5.00" << false;
        QTest::newRow("empty") << "" << false;
        // The comma keeps this text from reading as a number, so a positive 1,200.00 is still
        // shown green.
        QTest::newRow("grouped") << "1,200.00" << false;
        QTest::newRow("no number") << "abc" << false;
    }
    void balanceColour()
    {
        QFETCH(QString, text);
        QFETCH(bool, due);
        // The helper's verdict and the colour in the built page must agree row by row.
        QCOMPARE(StatementPrint::balanceDue(text), due);
        // One ledger row with only the balance filled, so the single coloured balance cell is the
        // one checked; the last braces are the totals, whose cells carry no colour.
        StatementPrint::Printout p{"T", "Customer", "P", kYearStart, kToday, {{"", "", "", "", "", text}},
                                   {"1", "2", "3"}};
        const QString page = StatementPrint::pageHtml(p, CompanyInfo(), QString(), QString());
        // The balance cell closes its row, hence the trailing tags; for example "12.50" must give
        // red #cc0000, and "-5.00" green #009900.
        QVERIFY(page.contains(QString("text-align: right; color: %1;'>%2</td></tr>")
                                  .arg(due ? "#cc0000" : "#009900", text)));
    }

    // The page: frame, party and period, ledger rows as given, the totals
    // row without colour, every text escaped.
    void page()
    {
        CompanyInfo company;
        // The ampersand checks escaping, and the newline must become a `<br/>` between the address
        // lines.
        company.company_name = "NIMBUS & SONS";
        company.address = "Plot 4\nMIDC";
        company.gst = "27AAACN1234F1Z5";
        company.phone = "020-555";
        // The party name carries markup so the page must show it escaped, not bold; both period
        // dates print as dd-MM-yyyy.
        const StatementPrint::Printout p{
            "Customer Account Statement",
            "Customer",
            "<b>A&B</b>",
            QDate(2026, 4, 1),
            QDate(2026, 12, 14),
            {{"01-04-2026", "Opening Balance", "", "500.00", "", "500.00"},
             {"10-06-2026", "Payment (UPI)", "R<1>", "", "600.00", "-100.00"}},
            {"500.00", "600.00", "-100.00"}};
        // The two logo strings are inserted unescaped, as ready HTML.
        const QString page = StatementPrint::pageHtml(p, company, "<img L/>", "<img R/>");
        QVERIFY(page.startsWith("<html><head><meta charset='UTF-8'><style>body { font-family: Arial;"));
        // Each piece must appear verbatim; on failure the message prints the piece and the whole
        // page.
        for (const QString &piece :
             {QString("<img L/></td>"), QString(">Customer Account Statement</div>"),
              QString("<img R/></td>"),
              QString("<td width='55%' style='border-right: 1px solid black; padding: 5px; "
                      "vertical-align: top;'><b>NIMBUS &amp; SONS</b><br/>Plot 4<br/>MIDC<br/>GSTIN: "
                      "27AAACN1234F1Z5<br/>Ph: 020-555</td>"),
              QString("<b>Customer:</b> &lt;b&gt;A&amp;B&lt;/b&gt;<br/><b>Period:</b> 01-04-2026 "
                      "to 14-12-2026</td>"),
              QString("<th class='col-header' width='80'>Date</th><th class='col-header'>Type</th>"
                      "<th class='col-header'>Reference No</th><th class='col-header' "
                      "width='80'>Debit (₹)</th><th class='col-header' width='80'>Credit "
                      "(₹)</th><th class='col-header' width='80'>Balance (₹)</th></tr>"),
              QString("<tr><td style='border: 1px solid black;'>01-04-2026</td><td style='border: "
                      "1px solid black;'>Opening Balance</td><td style='border: 1px solid "
                      "black;'></td><td style='border: 1px solid black; text-align: "
                      "right;'>500.00</td><td style='border: 1px solid black; text-align: "
                      "right;'></td><td style='border: 1px solid black; text-align: right; color: "
                      "#cc0000;'>500.00</td></tr>"),
              QString("black;'>R&lt;1&gt;</td>"),
              QString("color: #009900;'>-100.00</td></tr>"),
              QString("<tr style='font-weight: bold; background: #e8e8e8;'><td colspan='3' "
                      "style='border: 1px solid black; text-align: right;'>Total</td><td "
                      "style='border: 1px solid black; text-align: right;'>500.00</td><td "
                      "style='border: 1px solid black; text-align: right;'>600.00</td><td "
                      "style='border: 1px solid black; text-align: right;'>-100.00</td></tr></table>"),
              QString("<div class='footer-text'>This is a computer generated statement</div>")})
            QVERIFY2(page.contains(piece), qPrintable(piece + "\n" + page));
        // The statement page has no signatory block.
        QVERIFY(!page.contains("Signatory"));
        QCOMPARE(page.count("<tr"), 6); // logos and title, company and party, head, 2 rows, totals
    }

    // No rows, no print: before any Show, after a Show that found nothing,
    // after Reset.
    void refusesAnEmptyStatement_data() { addTwinRows(); }
    // Three states without rows: before any Show, after a Show that found nothing, and after
    // Reset. Each must give `kRefused`, and the converter must never run.
    void refusesAnEmptyStatement()
    {
        QFETCH(Twin, twin);
        PrintingDesk d(twin);
        // The fake converter must be installed, or the empty-arguments check at the end would pass
        // for the wrong reason.
        QVERIFY(d.converter);
        d.win.click(printButton(twin));
        QCOMPARE(d.prompts.dump(), kRefused);

        // With the opening balances zeroed, the April period has nothing to list, as the row count
        // below asserts.
        TEST_EXEC(QString("UPDATE %1 SET opening_balance = 0").arg(d.f.table));
        d.win.pick(d.f.name);
        d.win.period(QDate(2026, 4, 1), QDate(2026, 4, 30));
        d.win.click("show_btn");
        QCOMPARE(d.win.table()->rowCount(), 0);
        // Cleared so only the prompt from the print click is compared.
        d.prompts.clear();
        d.win.click(printButton(twin));
        QCOMPARE(d.prompts.dump(), kRefused);

        // The full year does have rows, so the refusal after Reset comes from Reset emptying the
        // table.
        d.win.period(kYearStart, kToday);
        d.win.click("show_btn");
        QVERIFY(d.win.table()->rowCount() > 0);
        d.win.click("reset_btn");
        d.prompts.clear();
        d.win.click(printButton(twin));
        QCOMPARE(d.prompts.dump(), kRefused);
        // None of the three refused clicks invoked the converter.
        QVERIFY(FakeConverter::arguments(d.folder).isEmpty());
    }

    // The rows and totals on screen, under the party and period they were
    // built for, whatever the choosers say now.
    void printsTheShownLedger_data() { addTwinRows(); }
    // After Show, both choosers are moved away; print must still use the rows, party and period
    // captured by that Show.
    void printsTheShownLedger()
    {
        QFETCH(Twin, twin);
        const PrintFiles files = printFiles(twin);
        PrintingDesk d(twin);
        QVERIFY(d.converter);
        TEST_EXEC("UPDATE company_settings SET company_name = 'NIMBUS TOOLS' WHERE id = 1");
        QVERIFY(addTwinPayment(twin, {QVariant(), d.f.party, 1512.5, QDate(2026, 6, 1), "UPI", "V1"}));
        d.win.pick(d.f.name);
        d.win.period(QDate(2026, 4, 1), QDate(2026, 11, 30));
        d.win.click("show_btn");
        // The fixture's 1500.00 debit less the 1512.50 payment gives the -12.50 balance.
        QCOMPARE(d.win.totals(), QStringList({"1500.00", "1512.50", "-12.50"}));

        // A 2025 period and the placeholder party: neither may reach the printed page.
        d.win.period(QDate(2025, 1, 1), QDate(2025, 2, 1));
        d.win.combo()->setCurrentIndex(0);
        d.win.click(printButton(twin));

        QVERIFY2(d.prompts.count() == 0, qPrintable(d.prompts.dump()));
        // The full command line: A4 landscape, 10mm margins, local file access, then the temporary
        // HTML and the PDF in the desk folder.
        QCOMPARE(FakeConverter::arguments(d.folder),
                 QStringList({"--page-size", "A4", "--orientation", "Landscape", "--margin-top",
                              "10mm", "--margin-bottom", "10mm", "--margin-left", "10mm",
                              "--margin-right", "10mm", "--enable-local-file-access",
                              d.folder.file(files.html), d.folder.file(files.pdf)}));
        // The PDF is opened exactly once on success.
        QCOMPARE(d.desktop.opened, QStringList{d.folder.file(files.pdf)});
        // The temporary HTML is deleted after a good conversion; the fake kept its own copy as
        // seen.html.
        QVERIFY(!QFile::exists(d.folder.file(files.html)));

        const QString page = QString::fromUtf8(FakeConverter::read(d.folder, "seen.html"));
        // Opening 500.00 and running 1500.00 are red, payment reference V1 appears, the final
        // -12.50 is green, and the totals row closes the table.
        for (const QString &piece :
             {">" + files.title + "</div>", QString("<b>NIMBUS TOOLS</b>"),
              "<b>" + files.caption + ":</b> " + d.f.name + "<br/><b>Period:</b> 01-04-2026 to 30-11-2026",
              QString("#cc0000;'>500.00</td>"), QString("#cc0000;'>1500.00</td>"),
              QString("black;'>V1</td>"), QString("#009900;'>-12.50</td>"),
              QString("right;'>1512.50</td><td style='border: 1px solid black; text-align: "
                      "right;'>-12.50</td></tr></table>")})
            QVERIFY2(page.contains(piece), qPrintable(piece + "\n" + page));
        // Three ledger rows (opening, document, payment); the totals row starts with its own style
        // attribute so it is not counted.
        QCOMPARE(page.count("<tr><td style='border"), 3);

        // A failing converter: its words under "Print Error", the page kept.
        QVERIFY(FakeConverter::install(d.folder, "echo 'printer on fire' >&2; exit 1"));
        d.desktop.opened.clear();
        d.prompts.clear();
        d.win.click(printButton(twin));
        // The converter's stderr text becomes the warning's message.
        QCOMPARE(d.prompts.dump(), QString("warning Print Error: printer on fire\n"));
        // Nothing is opened when conversion fails.
        QVERIFY(d.desktop.opened.isEmpty());
        // On failure the temporary HTML is left in place, still holding the page.
        QVERIFY(QString::fromUtf8(FakeConverter::read(d.folder, files.html)).contains(files.title));
    }

    // One real conversion each of a receipt voucher and of a customer
    // statement, read back from the PDFs.
    void printsRealPdfs()
    {
        // The test is skipped, not failed, on machines without the converter.
        const QString converter = QStandardPaths::findExecutable("wkhtmltopdf");
        if (converter.isEmpty())
            QSKIP("wkhtmltopdf is not installed");
        PrintingDesk d(Twin::Customer);
        TEST_EXEC("UPDATE company_settings SET company_name = 'NIMBUS TOOLS' WHERE id = 1");
        // Records the calls but hands them on to the real converter, so real PDFs are produced.
        QVERIFY(FakeConverter::installRecording(d.folder, converter));
        d.win.pick(d.f.name);
        // An amount of 1000 with TDS of 20: the voucher must show "- 20.00" and a net of 980.00.
        d.win.edit("amountEdit_2")->setText("1000");
        d.win.edit("tds_edit_2")->setText("20");
        // Paying also prints the receipt voucher, which must open as receipt.pdf without any
        // prompt.
        d.win.click("pay_btn");
        QVERIFY2(d.prompts.count() == 0, qPrintable(d.prompts.dump()));
        QCOMPARE(d.desktop.opened, QStringList{d.folder.file("receipt.pdf")});
        QString text = pdfText(d.folder.file("receipt.pdf"));
        for (const QString &expected :
             {QString("Receipt Voucher"), QString("RCPTNO001"), QString("Received From: Acme"),
              QString("NIMBUS TOOLS"), QString("1000.00"), QString("- 20.00"),
              QString("Net Amount Received"), QString("980.00")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in: " + text));

        // The statement now includes the payment just made, under the default Cash mode and its
        // RCPTNO001 reference.
        d.win.click("print_state_btn");
        QVERIFY2(d.prompts.count() == 0, qPrintable(d.prompts.dump()));
        // The last opened file is checked because the receipt was opened first.
        QCOMPARE(d.desktop.opened.last(), d.folder.file("customer_statement.pdf"));
        text = pdfText(d.folder.file("customer_statement.pdf"));
        for (const QString &expected :
             {QString("Customer Account Statement"), QString("Customer: Acme"),
              QString("Period: 01-04-2026 to 14-12-2026"), QString("INV/0001"),
              QString("Payment (Cash)"), QString("RCPTNO001"), QString("1000.00"),
              QString("500.00"), QString("This is a computer generated statement")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in: " + text));
    }
};

KORVANE_TEST(TestStatementPrint)
#include "tst_statement_print.moc"
