/*
 * Tests the sale invoice printer: how it writes amounts in words, the HTML it builds for a stored
 * invoice, and the PDF it makes through wkhtmltopdf. The helpers write invoices straight into the
 * test database with the totals the entry window would store, so buildHtml reads the same kind of
 * rows a real save leaves. Each test starts on a reset database. The two PDF tests are skipped
 * when wkhtmltopdf is not on the path, and they write into a temporary program folder. One of them
 * drives the entry window on a fixed clock.
 */
#include "common/clock.h"
#include "common/money.h"
#include "entry_window.h"
#include "sales/sale_invoice_printer.h"
#include "support/fake_converter.h"
#include "support/pdf_text.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {
// One item row for addInvoice: qty times rate is the line amount, and taxPercent is applied to
// that amount.
struct Line {
    QString name;
    double qty;
    double rate;
    double taxPercent;
};

// A saved invoice as the entry window stores it (amounts as it computes them).
int addInvoice(const QString &no, const QString &customer, bool igst, const QList<Line> &lines,
               bool cancelled = false)
{
    // Static, so the year id lasts across calls. The year is created only when financial_years is
    // empty, so after init resets the database the first call makes 26-27 again and later calls
    // reuse its id.
    static int fy = 0;
    if (!TestDb::scalar("SELECT count(*) FROM financial_years").toInt())
        fy = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
    // Every call inserts a new customer, even for a name used before. The type is "IGST" or
    // "Local" to match the invoice's tax split.
    const int customerId = TestDb::insertId(
        "INSERT INTO customers (name, address, gst_no, type) VALUES (:n, 'MG Road, Pune', "
        "'27ABCDE1234F1Z5', :t) RETURNING id",
        {{":n", customer}, {":t", igst ? "IGST" : "Local"}});
    // With boltLines(3): sub = 3 × 10 × 50 = 1500, and tax = 1500 × 18 / 100 = 270.
    double sub = 0, tax = 0;
    for (const Line &l : lines) {
        sub += l.qty * l.rate;
        tax += l.qty * l.rate * l.taxPercent / 100.0;
    }
    // A local invoice splits the tax evenly into CGST and SGST (270 gives 135 each). An IGST
    // invoice leaves both halves at zero and stores the whole tax as igst.
    const double half = igst ? 0.0 : tax / 2.0;
    // The date is fixed at 2026-04-05, which the layout test expects to print as 05-Apr-26. The
    // grand total is rounded to whole rupees the way the window rounds it.
    const int id = TestDb::insertId(
        "INSERT INTO invoices (invoice_no, customer_id, fy_id, date, sub_total, cgst, sgst, igst, "
        "grand_total, is_cancelled) VALUES (:no, :c, :fy, '2026-04-05', :sub, :cg, :sg, :ig, "
        ":gt, :x) RETURNING id",
        {{":no", no}, {":c", customerId}, {":fy", fy}, {":sub", sub}, {":cg", half},
         {":sg", half}, {":ig", igst ? tax : 0.0}, {":gt", Money::roundRupees(sub + tax)},
         {":x", cancelled}});
    // Each item gets the same fixed HSN code and the unit 'Nos', which prints as "10.000 Nos" next
    // to the quantity.
    for (const Line &l : lines)
        TestDb::exec("INSERT INTO invoice_items (invoice_id, item_name, hsn_code, uom, qty, rate, "
                     "amount, tax_percent) VALUES (:i, :n, '7318', 'Nos', :q, :r, :a, :t)",
                     {{":i", id}, {":n", l.name}, {":q", l.qty}, {":r", l.rate},
                      {":a", l.qty * l.rate}, {":t", l.taxPercent}});
    return id;
}

// Makes count lines named BOLT M1 upward, each 10 at 50 with 18% tax, so every line adds 500 to
// the subtotal and 90 to the tax.
QList<Line> boltLines(int count)
{
    QList<Line> lines;
    for (int i = 1; i <= count; ++i)
        lines << Line{QString("BOLT M%1").arg(i), 10, 50, 18};
    return lines;
}

// Counts the blank filler rows by their row-height style. The tests take every "height: 28px;" in
// the page to be one filler row.
int fillerRows(const QString &html) { return int(html.count("height: 28px;")); }
} // namespace

class TestInvoicePrint : public QObject {
    Q_OBJECT

private slots:
    void init() { TestDb::instance().reset(); }

    // Covers Indian grouping into thousand, lakh and crore, paise, and rounding. The case 19.9998
    // rounds to 20.00, so no paise are left. Two cases go past 32-bit integers: 3000000000.25 and
    // a lakh of crores. "One Rupees" keeps the plural as the printer writes it.
    void numberToWords_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("zero") << 0.0 << "Zero Rupees Only";
        QTest::newRow("one") << 1.0 << "One Rupees Only";
        QTest::newRow("teen") << 15.0 << "Fifteen Rupees Only";
        QTest::newRow("hundred") << 100.0 << "One Hundred Rupees Only";
        QTest::newRow("315") << 315.0 << "Three Hundred Fifteen Rupees Only";
        QTest::newRow("thousand") << 1000.0 << "One Thousand Rupees Only";
        QTest::newRow("99999") << 99999.0
                               << "Ninety Nine Thousand Nine Hundred Ninety Nine Rupees Only";
        QTest::newRow("lakh") << 100000.0 << "One Lakh Rupees Only";
        QTest::newRow("crore") << 10000000.0 << "One Crore Rupees Only";
        QTest::newRow("paise") << 250.75
                               << "Two Hundred Fifty Rupees and Seventy Five Paise Only";
        QTest::newRow("paise only") << 0.50 << "Zero Rupees and Fifty Paise Only";
        QTest::newRow("half paisa") << 99999.5
                                    << "Ninety Nine Thousand Nine Hundred Ninety Nine Rupees and "
                                       "Fifty Paise Only";
        // Rounding to the paisa can carry into the rupees: .9998 becomes a whole rupee, not 100
        // paise.
        QTest::newRow("paise round up to a rupee") << 19.9998 << "Twenty Rupees Only";
        // 1234.56 has no exact binary form, yet it must still give 56 paise and not 55.
        QTest::newRow("binary fraction") << 1234.56
                                         << "One Thousand Two Hundred Thirty Four Rupees and "
                                            "Fifty Six Paise Only";
        QTest::newRow("above 2^31") << 3000000000.25
                                    << "Three Hundred Crore Rupees and Twenty Five Paise Only";
        QTest::newRow("lakh crore") << 1234567890123.0
                                    << "One Lakh Twenty Three Thousand Four Hundred Fifty Six "
                                       "Crore Seventy Eight Lakh Ninety Thousand One Hundred "
                                       "Twenty Three Rupees Only";
    }
    void numberToWords()
    {
        QFETCH(double, amount);
        QFETCH(QString, words);
        QCOMPARE(SaleInvoicePrinter::numberToWords(amount), words);
    }

    // The company name, the bank name and the customer name carry markup or '&', to check that
    // typed text is escaped before it goes into the page.
    void localInvoiceLayout()
    {
        TEST_EXEC("UPDATE company_settings SET company_name = 'NIMBUS TOOLS', gst = "
                  "'27AAACN1234F1Z5' WHERE id = 1");
        TEST_EXEC("INSERT INTO bank_details (bank_name) VALUES ('HDFC Bank <br> A/c 5010')");
        const int id = addInvoice("INV/26-27/0007", "<b>A&B</b>", false, boltLines(3));
        const QString html = SaleInvoicePrinter::buildHtml(id, "DUPLICATE");

        QVERIFY(html.contains("(DUPLICATE)"));
        QVERIFY(html.contains("<b>INV/26-27/0007</b>"));
        QVERIFY(html.contains("<b>05-Apr-26</b>"));
        QVERIFY(html.contains("GSTIN/UIN: 27AAACN1234F1Z5"));
        QVERIFY(html.contains("<b>for NIMBUS TOOLS</b>"));
        // Typed texts print literally.
        QVERIFY(html.contains("<b>&lt;b&gt;A&amp;B&lt;/b&gt;</b>"));
        QVERIFY(!html.contains("<b>A&B</b>"));
        QVERIFY(html.contains("HDFC Bank &lt;br&gt; A/c 5010"));
        // Items, CGST and SGST rows, filler to 22 rows.
        QVERIFY(html.contains(">10.000 Nos</td>"));
        QVERIFY(html.contains(">50.000</td>"));
        QVERIFY(html.contains(">18%</td>"));
        QVERIFY(html.contains("'>CGST</td>") && html.contains("'>SGST</td>"));
        QVERIFY(!html.contains("'>IGST</td>"));
        QCOMPARE(fillerRows(html), 22 - 3 - 2);
        // 1500 + 270 tax: summary rates 9% each, totals and words.
        QCOMPARE(html.count(">9%</td>"), 2);
        QVERIFY(html.contains("&#8377; 1770.00"));
        QVERIFY(html.contains("INR One Thousand Seven Hundred Seventy Rupees Only"));
        QVERIFY(html.contains("INR Two Hundred Seventy Rupees Only"));
        QVERIFY(!html.contains("CANCELLED INVOICE"));
    }

    void igstCancelledAndEdgeInvoices()
    {
        // This invoice is both IGST and cancelled. A single IGST row leaves 22 − 3 − 1 = 18 filler
        // rows.
        const int igst = addInvoice("INV/26-27/0008", "FAR AWAY LTD", true, boltLines(3), true);
        QString html = SaleInvoicePrinter::buildHtml(igst, "ORIGINAL");
        QVERIFY(html.contains("'>IGST</td>"));
        QVERIFY(!html.contains("'>CGST</td>"));
        QCOMPARE(fillerRows(html), 22 - 3 - 1);
        QVERIFY(!html.contains(">9%</td>")); // no summary body row
        // indexOf returns -1 when the text is missing, so the next check, that the index is above
        // 0, is what proves the banner is there at all.
        QVERIFY(html.indexOf("★ CANCELLED INVOICE ★") < html.indexOf("Tax Invoice"));
        QVERIFY(html.indexOf("★ CANCELLED INVOICE ★") > 0);

        // 21 lines and two tax rows: the table grows, no filler.
        const int long21 = addInvoice("INV/26-27/0009", "BIG BUYER", false, boltLines(21));
        html = SaleInvoicePrinter::buildHtml(long21, "ORIGINAL");
        QCOMPARE(fillerRows(html), 0);
        QVERIFY(html.contains("<b>BOLT M21</b>"));

        // No such invoice: an empty one with the full filler and zero words.
        html = SaleInvoicePrinter::buildHtml(99999, "ORIGINAL");
        QCOMPARE(fillerRows(html), 22);
        QCOMPARE(html.count("INR Zero Rupees Only"), 2);
        QVERIFY(!html.contains("CANCELLED"));
        QVERIFY(html.contains("Company's Bank Details</b><br/><br/>"));
    }

    // Goes through the entry window: save a new invoice, pick it again by its number, and print
    // it. The bank name and the address hold newlines that must survive into the PDF. 10 × 25 =
    // 250, plus 18% is 45, so the total is 295.
    void printsTheLoadedInvoice()
    {
        if (QStandardPaths::findExecutable("wkhtmltopdf").isEmpty())
            QSKIP("wkhtmltopdf is not installed");
        Clock::setFixed(QDateTime(EntryTest::kToday, QTime(10, 0)));
        TempProgramFolder folder;
        TEST_EXEC("INSERT INTO bank_details (bank_name) VALUES (:b)",
                  {{":b", "HDFC Bank, Fort\nAccount No: 5010 0022\nIFSC: HDFC0000123"}});
        PromptRecorder prompts;
        DesktopRecorder desktop;
        EntryTest::Window win;
        win.edit("customerNameEdit")->setText("SHREE GANESH");
        win.get<QPlainTextEdit>("addressEdit")->setPlainText("12 MILL ROAD\nPUNE 411001");
        win.typeLine(0, "HEX BOLT", "10", "25", "18");
        win.click("save_btn");
        QCOMPARE(prompts.titles(), QStringList{"Saved"});

        prompts.clear();
        // The first invoice saved in an empty year gets the number 0001.
        win.choose("INV/26-27/0001");
        win.click("print_btn");
        // A print that works shows no prompt and opens invoice.pdf from the program folder.
        QCOMPARE(prompts.dump(), QString());
        QCOMPARE(desktop.opened, QStringList{folder.file("invoice.pdf")});

        // lineWith returns the first text line of the PDF that contains the text, or an empty
        // string when none does.
        const QStringList lines = pdfLayoutLines(folder.file("invoice.pdf"));
        const auto lineWith = [&lines](const QString &text) {
            for (const QString &line : lines)
                if (line.contains(text))
                    return line;
            return QString();
        };
        QVERIFY(!lineWith("INV/26-27/0001").isEmpty());
        QVERIFY(!lineWith("(ORIGINAL)").isEmpty());
        QVERIFY(!lineWith("295.00").isEmpty()); // 250 + 45 tax
        // The bank block and the buyer's address keep their lines.
        QVERIFY2(!lineWith("HDFC Bank, Fort").isEmpty(), qPrintable(lines.join('\n')));
        // Each newline has to start a new printed line, so neighbouring parts must not appear on
        // the same line.
        QVERIFY(!lineWith("HDFC Bank, Fort").contains("Account No"));
        QVERIFY(!lineWith("Account No: 5010 0022").isEmpty());
        QVERIFY(!lineWith("Account No: 5010 0022").contains("IFSC"));
        QVERIFY(!lineWith("IFSC: HDFC0000123").isEmpty());
        QVERIFY(!lineWith("12 MILL ROAD").isEmpty());
        QVERIFY(!lineWith("12 MILL ROAD").contains("PUNE"));
        QVERIFY(!lineWith("PUNE 411001").isEmpty());
        Clock::setFixed(QDateTime());
    }

    // Converts through the real converter, with the recording converter installed in the program
    // folder in front of it. 1000 × 2500.5 = 2500500, plus 18% tax of 450090, gives 2950590.
    void printsRealPdf()
    {
        const QString converter = QStandardPaths::findExecutable("wkhtmltopdf");
        if (converter.isEmpty())
            QSKIP("wkhtmltopdf is not installed");
        TempProgramFolder folder;
        // The converter in the program folder logs its arguments and hands over to the real one.
        QVERIFY(FakeConverter::installRecording(folder, converter));
        const int id = addInvoice("INV/26-27/0042", "SHREE GANESH ENGINEERING", false,
                                  {{"HEX BOLT", 1000, 2500.5, 18}});
        PromptRecorder prompts;
        DesktopRecorder desktop;

        // A null parent is accepted, and print returns true once the PDF is made.
        QVERIFY(SaleInvoicePrinter::print(id, "ORIGINAL", nullptr));
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(desktop.opened, QStringList{folder.file("invoice.pdf")});
        // The printer removes its temporary HTML after the conversion.
        QVERIFY(!QFile::exists(folder.file("temp_invoice.html")));
        // The exact command line: A4 paper, 10mm margins on all four sides, local file access for
        // the page's files, then the input HTML and the output PDF.
        QCOMPARE(FakeConverter::arguments(folder),
                 QStringList({"--page-size", "A4", "--margin-top", "10mm", "--margin-bottom",
                              "10mm", "--margin-left", "10mm", "--margin-right", "10mm",
                              "--enable-local-file-access", folder.file("temp_invoice.html"),
                              folder.file("invoice.pdf")}));

        // simplified() collapses runs of whitespace, so the amount in words still matches when the
        // PDF breaks it across lines.
        QProcess pdftotext;
        pdftotext.start("pdftotext", {folder.file("invoice.pdf"), "-"});
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
        // 2500500 + 450090 tax = 2950590.
        for (const QString &expected :
             {QString("Tax Invoice"), QString("(ORIGINAL)"), QString("INV/26-27/0042"),
              QString("SHREE GANESH ENGINEERING"), QString("2950590.00"),
              QString("Twenty Nine Lakh Fifty Thousand Five Hundred Ninety Rupees Only")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in: " + text));
    }
};

KORVANE_TEST(TestInvoicePrint)
#include "tst_invoice_print.moc"
