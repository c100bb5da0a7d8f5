/*
 * Tests Voucher, which turns a Content (kind, number, date, mode, reference, party, lines and the
 * gross, TDS and net amounts) plus company details into an HTML page, a printer request and a
 * printed PDF. supplierPage pins one whole page; kinds checks each kind's titles, labels, heads,
 * file names and reprint marks; values checks how single fields are formatted, rounded and
 * escaped. The later slots read the company profile and logos from the test database and program
 * folder, and run print through a fake or a real converter. nimbus() and payment() give the fixed
 * inputs that each test starts from and alters.
 */
#include "app/appsettings.h"
#include "common/voucher.h"
#include "support/fake_converter.h"
#include "support/pdf_text.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTest>

// Lets Voucher::Kind be a column type in the QTest data tables, which QFETCH needs.
Q_DECLARE_METATYPE(Voucher::Kind)

namespace {
// Company details passed straight to Voucher::html; the email and website are set, yet the
// expected page in supplierPage shows neither.
CompanyInfo nimbus()
{
    CompanyInfo c;
    c.company_name = "NIMBUS TOOLS";
    c.address = "Plot 4, MIDC, Pune";
    c.phone = "020-555";
    c.gst = "27AAACN1234F1Z5";
    c.email = "accounts@nimbus.example";
    c.website = "nimbus.example";
    return c;
}

// A supplier payment of 900 less 20 TDS over two bills.
Voucher::Content payment()
{
    Voucher::Content v;
    v.kind = Voucher::Kind::SupplierPayment;
    v.number = "PAY20261214103000";
    v.date = QDate(2026, 12, 14);
    v.mode = "NEFT";
    v.reference = "UTR778899";
    v.party = "ACME PLATING";
    // The two lines sum to 600 + 300.5 = 900.5, the gross; less 20 TDS that gives the 880.5 net.
    // The values test shows the page prints the stored net as given, so these three must be kept
    // in step by hand.
    v.lines = {{"B-101", "01-11-2026", 600}, {"B-107", "15-11-2026", 300.5}};
    v.gross = 900.5;
    v.tds = 20;
    v.net = 880.5;
    return v;
}
} // namespace

class TestVoucher : public QObject {
    Q_OBJECT

private slots:
    // Creating the test database before any slot runs means the first print already finds its
    // tables.
    void initTestCase() { TestDb::instance(); } // the company profile is read at every print

    // The whole page of a first print, piece by piece.
    void supplierPage()
    {
        // The full page for payment() and nimbus() with placeholder logo markup, so any change of
        // style, spacing or order in Voucher::html fails here. Amounts print with two decimals,
        // 300.5 as 300.50, and the TDS row shows "- 20.00" in red.
        const QString expected =
            "<html><head><meta charset='UTF-8'><style>body { font-family: Arial; font-size: 9pt; "
            "margin: 0; padding: 15px; }table { border-collapse: collapse; width: 100%; }td, th { "
            "padding: 4px 6px; }.title { text-align: center; font-size: 13pt; font-weight: bold; "
            "}.col-header { background: #d0d0d0; font-weight: bold; border: 1px solid #000; "
            "text-align: center; }.footer-text { font-size: 7pt; font-style: italic; text-align: "
            "center; margin-top: 10px; }</style></head><body><table style='border:2px solid #000; "
            "margin-bottom:8px;'><tr><td width='60' align='center' style='border-right:1px solid "
            "#000; padding:5px;'>"
            "<img L/>"
            "</td><td align='center' style='padding:5px;'><div class='title'>Payment "
            "Voucher</div></td><td width='60' align='center' style='border-left:1px solid #000; "
            "padding:5px;'>"
            "<img R/>"
            "</td></tr></table><table style='border:1px solid #000; margin-bottom:8px;'><tr><td "
            "width='55%' style='border-right:1px solid #000; padding:5px;'><b>NIMBUS "
            "TOOLS</b><br/>Plot 4, MIDC, Pune<br/>GSTIN: 27AAACN1234F1Z5<br/>Ph: 020-555"
            "</td><td style='padding:5px;'><b>Voucher No:</b> PAY20261214103000<br/><b>Date:</b> "
            "14-12-2026<br/><b>Mode:</b> NEFT<br/><b>Reference:</b> UTR778899"
            "</td></tr><tr><td colspan='2' style='border-top:1px solid #000; padding:5px;'><b>Paid "
            "To:</b> ACME PLATING"
            "</td></tr></table><table style='border:1px solid #000; margin-bottom:8px;'><tr><th "
            "class='col-header' width='30'>SL</th><th class='col-header'>Bill No</th><th "
            "class='col-header' width='100'>Bill Date</th><th class='col-header' "
            "width='100'>Amount (₹)</th></tr>"
            "<tr><td align='center' style='border:1px solid #000;'>1</td><td style='border:1px "
            "solid #000;'>B-101</td><td style='border:1px solid #000;'>01-11-2026</td><td "
            "align='right' style='border:1px solid #000;'>600.00</td></tr>"
            "<tr><td align='center' style='border:1px solid #000;'>2</td><td style='border:1px "
            "solid #000;'>B-107</td><td style='border:1px solid #000;'>15-11-2026</td><td "
            "align='right' style='border:1px solid #000;'>300.50</td></tr>"
            "<tr><td colspan='3' align='right' style='border:1px solid #000; "
            "font-weight:bold;'>Gross Amount</td><td align='right' style='border:1px solid #000; "
            "font-weight:bold;'>900.50</td></tr><tr><td colspan='3' align='right' "
            "style='border:1px solid #000;'>TDS Deducted</td><td align='right' style='border:1px "
            "solid #000; color:red;'>- 20.00</td></tr><tr style='font-weight:bold; "
            "background:#e8f4fd;'><td colspan='3' align='right' style='border:1px solid #000;'>Net "
            "Amount Paid</td><td align='right' style='border:1px solid #000;'>880.50"
            "</td></tr></table><table style='margin-top:30px;'><tr><td width='50%' align='center' "
            "style='border-top:1px solid #000;'>Received by (Supplier)</td><td width='50%' "
            "align='center' style='border-top:1px solid #000;'>Authorised Signatory</td></tr>"
            "</table><div class='footer-text'>This is a computer generated payment "
            "voucher</div></body></html>";
        // The logo arguments are opaque markup and land unchanged in the left and right header
        // cells.
        QCOMPARE(Voucher::html(payment(), nimbus(), "<img L/>", "<img R/>"), expected);
    }

    // Each kind gets two rows, a first print and a reprint, sharing one list of pieces that must
    // appear in the given order; files and errorTitle are what Voucher::request must report.
    void kinds_data()
    {
        QTest::addColumn<Voucher::Kind>("kind");
        QTest::addColumn<bool>("reprint");
        QTest::addColumn<QStringList>("pieces"); // in page order
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("errorTitle");
        // pendingHeads takes each kind's document-number and document-date heads; statementHeads
        // puts Date and Mode in their place.
        const QString pendingHeads = "<th class='col-header'>%1</th><th class='col-header' "
                                     "width='100'>%2</th>";
        const QString statementHeads =
            "<th class='col-header'>Date</th><th class='col-header'>Mode</th>";
        const auto kinds = {
            std::tuple{"receipt", Voucher::Kind::CustomerReceipt,
                       QStringList{">Payment Receipt</div>", "<b>Receipt No:</b> ",
                                   "<b>Mode:</b> NEFT<br/><b>Reference:</b> UTR778899</td>",
                                   "<b>Received from:</b> ",
                                   pendingHeads.arg("Invoice No", "Invoice Date"),
                                   ">TDS Deducted</td>", ">Net Amount Received</td>",
                                   ">Customer Signature</td>",
                                   ">This is a computer generated receipt"},
                       QStringList{"temp_receipt.html", "receipt.pdf"}, "Print Error"},
            std::tuple{"supplier", Voucher::Kind::SupplierPayment,
                       QStringList{">Payment Voucher</div>", "<b>Voucher No:</b> ",
                                   "<b>Mode:</b> NEFT<br/><b>Reference:</b> UTR778899</td>",
                                   "<b>Paid To:</b> ", pendingHeads.arg("Bill No", "Bill Date"),
                                   ">TDS Deducted</td>", ">Net Amount Paid</td>",
                                   ">Received by (Supplier)</td>",
                                   ">This is a computer generated payment voucher"},
                       QStringList{"temp_pay.html", "payment.pdf"}, "Print Error"},
            std::tuple{"job work", Voucher::Kind::OutsourcePayment,
                       QStringList{">Outsource Payment Voucher</div>", "<b>Voucher No:</b> ",
                                   "<b>Mode:</b> NEFT<br/><b>Reference:</b> UTR778899</td>",
                                   "<b>Paid To:</b> ", pendingHeads.arg("Invoice No", "Invoice Date"),
                                   ">TDS Deducted (u/s 194C)</td>", ">Net Amount Paid</td>",
                                   ">Received by (Supplier)</td>",
                                   ">This is a computer generated outsource payment voucher"},
                       QStringList{"temp_opay.html", "outsource_payment.pdf"}, "Print Error"},
            // The party statements print no cheque reference, and a date and
            // mode line instead of documents.
            std::tuple{"statement receipt", Voucher::Kind::StatementReceipt,
                       QStringList{">Receipt Voucher</div>", "<b>Voucher No:</b> ",
                                   "<b>Mode:</b> NEFT</td>", "<b>Received From:</b> ",
                                   statementHeads, ">TDS Deducted</td>",
                                   ">Net Amount Received</td>", ">Received by</td>",
                                   ">This is a computer generated receipt voucher"},
                       QStringList{"temp_receipt.html", "receipt.pdf"}, "Voucher Error"},
            std::tuple{"statement payment", Voucher::Kind::StatementPayment,
                       QStringList{">Payment Voucher</div>", "<b>Voucher No:</b> ",
                                   "<b>Mode:</b> NEFT</td>", "<b>Paid To:</b> ", statementHeads,
                                   ">TDS Deducted</td>", ">Net Amount Paid</td>",
                                   ">Received by (Supplier)</td>",
                                   ">This is a computer generated payment voucher"},
                       QStringList{"temp_pay.html", "payment.pdf"}, "Voucher Error"},
            std::tuple{"statement job work", Voucher::Kind::StatementOutsourcePayment,
                       QStringList{">Payment Voucher</div>", "<b>Voucher No:</b> ",
                                   "<b>Mode:</b> NEFT</td>", "<b>Paid To:</b> ", statementHeads,
                                   ">TDS Deducted</td>", ">Net Amount Paid</td>",
                                   ">Received by (Supplier)</td>",
                                   ">This is a computer generated payment voucher"},
                       QStringList{"temp_outpay.html", "outsource_payment.pdf"}, "Voucher Error"}};
        // Each tuple is unpacked by a structured binding, and its name feeds addRow's format, so
        // rows read as "receipt" and "receipt reprint".
        for (const auto &[name, kind, pieces, files, errorTitle] : kinds) {
            QTest::addRow("%s", name) << kind << false << pieces << files << errorTitle;
            QTest::addRow("%s reprint", name) << kind << true << pieces << files << errorTitle;
        }
    }
    void kinds()
    {
        QFETCH(Voucher::Kind, kind);
        QFETCH(bool, reprint);
        QFETCH(QStringList, pieces);
        QFETCH(QStringList, files);
        QFETCH(QString, errorTitle);
        Voucher::Content v = payment();
        v.kind = kind;
        v.reprint = reprint;
        // Empty logo strings keep images out of the page, so the piece search depends on text
        // alone.
        const QString page = Voucher::html(v, nimbus(), QString(), QString());

        // Each search starts at the previous match, so the pieces must occur in the listed order,
        // not merely somewhere in the page.
        qsizetype at = 0;
        for (const QString &piece : pieces) {
            at = page.indexOf(piece, at);
            QVERIFY2(at >= 0, qPrintable(piece));
        }
        // The reprint marker follows the title div inside the header cell; it must appear exactly
        // once on a reprint and never on a first print.
        const QString marker = "</div><div style='font-size:8pt; color:gray;'>(Reprint)</div></td>";
        QCOMPARE(page.count(marker), reprint ? 1 : 0);
        // The last piece starts with '>', which mid(1) drops, so the page must end with the footer
        // text, then " (Reprint)" on a reprint only, then the closing tags.
        QVERIFY(page.endsWith(pieces.last().mid(1) + (reprint ? " (Reprint)" : "") +
                              "</div></body></html>"));
        // Apart from the marker and the suffix, a reprint is the same page.
        QString firstPrint = page;
        // On a first print both removals find nothing, so the comparison then only checks that two
        // calls give the same page.
        firstPrint.remove("<div style='font-size:8pt; color:gray;'>(Reprint)</div>");
        firstPrint.remove(" (Reprint)");
        v.reprint = false;
        QCOMPARE(firstPrint, Voucher::html(v, nimbus(), QString(), QString()));

        // The temporary HTML name, PDF name and error title depend on the kind: the statement
        // job-work kind uses temp_outpay.html and the plain job-work kind temp_opay.html, though
        // both write outsource_payment.pdf.
        const HtmlPdfPrinter::Request r = Voucher::request(v);
        QCOMPARE(QStringList({r.htmlFileName, r.pdfFileName}), files);
        QCOMPARE(r.errorTitle, errorTitle);
    }

    // Each change is "field=value"; values() sets that one field of payment() and then looks for
    // the piece in the page.
    void values_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("piece");
        // An empty reference prints as "-".
        QTest::newRow("empty reference") << "reference=" << "<b>Reference:</b> -</td>";
        // A zero TDS still prints its row, as "- 0.00".
        QTest::newRow("tds 0") << "tds=0" << "color:red;'>- 0.00</td>";
        // The stored net is printed as given, so a net of -50 shows -50.00 and is not worked out
        // again from gross and TDS.
        QTest::newRow("tds above the amount") << "net=-50" << "border:1px solid #000;'>-50.00</td>";
        // 1234567.891 prints rounded to two decimals, as 1234567.89.
        QTest::newRow("gross rounded") << "gross=1234567.891" << "font-weight:bold;'>1234567.89</td>";
        // A net of -0.000001 rounds to zero and prints as 0.00 with no minus sign.
        QTest::newRow("nothing left") << "net=-0.000001" << "border:1px solid #000;'>0.00</td>";
        // A null date prints nothing after its label.
        QTest::newRow("no date") << "date=" << "<b>Date:</b> <br/>";
        // Field text is HTML-escaped: & < > become entities, and in the number ' and " also become
        // &#39; and &quot;.
        QTest::newRow("party markup") << "party=A&B <Co>" << "<b>Paid To:</b> A&amp;B &lt;Co&gt;</td>";
        QTest::newRow("number markup") << "number=P'1\"<"
                                       << "<b>Voucher No:</b> P&#39;1&quot;&lt;<br/>";
        QTest::newRow("mode markup") << "mode=<i>UPI" << "<b>Mode:</b> &lt;i&gt;UPI<br/>";
        QTest::newRow("line markup") << "line=B&<1" << ">1</td><td style='border:1px solid #000;'>B&amp;&lt;1</td>";
        // With totalOnly set, the footer is one bold Total row holding the given total and, as
        // values() checks, no gross, TDS or net rows.
        QTest::newRow("total") << "total=1234.5"
                               << "font-weight:bold;'>Total</td><td align='right' style='border:1px "
                                  "solid #000; font-weight:bold;'>1234.50</td></tr></table>";
    }
    void values()
    {
        QFETCH(QString, change);
        QFETCH(QString, piece);
        Voucher::Content v = payment();
        // The key is the text before the first '=' and the value all after it; the date branch
        // sets a null QDate whatever the value.
        const QString key = change.section('=', 0, 0);
        const QString value = change.section('=', 1);
        if (key == "reference") v.reference = value;
        else if (key == "tds") v.tds = value.toDouble();
        else if (key == "net") v.net = value.toDouble();
        else if (key == "gross") v.gross = value.toDouble();
        else if (key == "date") v.date = QDate();
        else if (key == "party") v.party = value;
        else if (key == "number") v.number = value;
        else if (key == "mode") v.mode = value;
        else if (key == "line") v.lines = {{value, "01-11-2026", 1}};
        else if (key == "total") { v.totalOnly = true; v.total = value.toDouble(); }
        const QString page = Voucher::html(v, nimbus(), QString(), QString());
        QVERIFY2(page.contains(piece), qPrintable(page));
        if (key == "total")
            QVERIFY(!page.contains("Gross Amount") && !page.contains("TDS") && !page.contains("Net Amount"));
    }

    // Bill numbers run from B-9 down to B-5 while serials run 1 to 5, so the check shows rows keep
    // the list's order and the serial counts position, not bill number.
    void linesNumberedInOrder()
    {
        Voucher::Content v = payment();
        v.lines.clear();
        for (int i = 1; i <= 5; ++i)
            v.lines.append({QString("B-%1").arg(10 - i), "01-11-2026", i * 100.0});
        const QString page = Voucher::html(v, nimbus(), QString(), QString());
        qsizetype at = 0;
        for (int i = 1; i <= 5; ++i) {
            // Each match must come after the previous one, so serial i goes with bill B-(10 - i)
            // in sequence.
            at = page.indexOf(QString("#000;'>%1</td><td style='border:1px solid #000;'>B-%2</td>")
                                  .arg(i)
                                  .arg(10 - i),
                              at);
            QVERIFY2(at > 0, qPrintable(QString::number(i)));
        }
        // In this layout only bill-line rows open with a centered first cell, so five matches
        // means no row was lost or added.
        QCOMPARE(page.count("<tr><td align='center'"), 5);
    }

    // Voucher::request reads the company profile and logos when it is called, so changes to the
    // database and the program folder between calls show in the next page.
    void companyAndLogosReadAtPrint()
    {
        TestDb::instance().reset();
        TempProgramFolder folder;
        // A 2x2 PNG saved as left_logo.png comes out as a base64 data URI in the left header cell;
        // no right logo file is written, so the right cell stays empty.
        QImage logo(2, 2, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        QVERIFY(logo.save(folder.file("left_logo.png"), "PNG"));

        // No profile row: the labels stay, the texts are empty; only the left logo shows.
        TEST_EXEC("DELETE FROM company_settings");
        QString page = Voucher::request(payment()).html;
        QVERIFY(page.contains("<b></b><br/><br/>GSTIN: <br/>Ph: </td>"));
        QVERIFY(page.contains("padding:5px;'><img src='data:image/png;base64,"));
        QVERIFY(page.contains("padding:5px;'></td></tr></table>")); // right cell empty

        // The row also holds an email, which the page must not show; the '&' in the name comes out
        // as &amp;.
        TEST_EXEC("INSERT INTO company_settings (id, company_name, address, gst, phone, email) "
                  "VALUES (1, 'NIMBUS & CO', 'Pune', 'GSTX', '99', 'a@b.example')");
        page = Voucher::request(payment()).html;
        QVERIFY(page.contains("<b>NIMBUS &amp; CO</b><br/>Pune<br/>GSTIN: GSTX<br/>Ph: 99</td>"));
        QVERIFY(!page.contains("a@b.example"));
    }

    // print writes the temporary HTML, runs the converter on it, opens the resulting PDF and
    // deletes the HTML; a success raises no prompt.
    void printsThroughTheConverter()
    {
        TestDb::instance().reset();
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        PromptRecorder prompts;
        DesktopRecorder desktop;

        QVERIFY(Voucher::print(payment()));
        QCOMPARE(prompts.count(), 0);
        // The exact command line: A5 page, 10 mm margins on all four sides, local file access,
        // then the input HTML and the output PDF in the program folder.
        QCOMPARE(FakeConverter::arguments(folder),
                 QStringList({"--page-size", "A5", "--margin-top", "10mm", "--margin-bottom",
                              "10mm", "--margin-left", "10mm", "--margin-right", "10mm",
                              "--enable-local-file-access", folder.file("temp_pay.html"),
                              folder.file("payment.pdf")}));
        QCOMPARE(desktop.opened, QStringList{folder.file("payment.pdf")});
        QVERIFY(!QFile::exists(folder.file("temp_pay.html")));
        // The converter must have seen exactly what Voucher::html gives for the stored company
        // profile with empty logo markup.
        QCOMPARE(QString::fromUtf8(FakeConverter::read(folder, "seen.html")),
                 Voucher::html(payment(), AppSettings::getCompanyInfo(), QString(), QString()));

        // A failed conversion is shown and handed back; the page stays.
        QVERIFY(FakeConverter::install(folder, "echo 'disk full' >&2; exit 1"));
        Voucher::Content receipt = payment();
        receipt.kind = Voucher::Kind::CustomerReceipt;
        QVERIFY(!Voucher::print(receipt));
        QCOMPARE(prompts.dump(), QString("warning Print Error: disk full\n"));
        // No PDF is opened for the failed print, so only the first stays recorded, and
        // temp_receipt.html is left in the folder.
        QCOMPARE(desktop.opened.size(), 1);
        QVERIFY(QString::fromUtf8(FakeConverter::read(folder, "temp_receipt.html"))
                    .contains("Payment Receipt"));
    }

    // Runs only where the converter is on the path; a recording wrapper calls the real one, and
    // the PDF's text must hold the title, number, company name, net label and net amount.
    void printsRealPdf()
    {
        const QString converter = QStandardPaths::findExecutable("wkhtmltopdf");
        if (converter.isEmpty())
            QSKIP("wkhtmltopdf is not installed");
        TestDb::instance().reset();
        // The company name is set on the profile row so it can be found in the PDF text.
        TEST_EXEC("UPDATE company_settings SET company_name = 'NIMBUS TOOLS' WHERE id = 1");
        TempProgramFolder folder;
        QVERIFY(FakeConverter::installRecording(folder, converter));
        PromptRecorder prompts;
        DesktopRecorder desktop;

        QVERIFY2(Voucher::print(payment()), qPrintable(prompts.dump()));
        QCOMPARE(desktop.opened, QStringList{folder.file("payment.pdf")});
        const QString text = pdfText(folder.file("payment.pdf"));
        for (const QString &expected :
             {QString("Payment Voucher"), QString("PAY20261214103000"), QString("NIMBUS TOOLS"),
              QString("Net Amount Paid"), QString("880.50")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in: " + text));
    }
};

KORVANE_TEST(TestVoucher)
#include "tst_voucher.moc"
