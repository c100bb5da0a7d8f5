/*
 * Tests the HTML helpers and the HTML-to-PDF print path. Html escaping and the PrintFrame builders
 * are checked on their string output, including logos read from the program folder and embedded as
 * base64 data. HtmlPdfPrinter::print writes the request's HTML into the program folder and runs
 * the converter with the arguments HtmlPdfPrinter::arguments builds; on success it opens the PDF
 * and removes the HTML. PromptRecorder and DesktopRecorder capture the messages and file opens
 * instead of showing them. A fake converter installed in the temporary program folder records the
 * page and arguments it was given, or runs a given shell tail to act out a failure.
 */
#include "app/appsettings.h"
#include "common/html.h"
#include "common/htmlpdfprinter.h"
#include "common/printframe.h"
#include "support/fake_converter.h"
#include "support/recorders.h"
#include "support/testregistry.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Gives an empty array when the file cannot be opened, so a missing file compares as empty
// content.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Both file names are relative to the program folder, where the success test finds the PDF and the
// converter's input.
HtmlPdfPrinter::Request invoiceLikeRequest(const QString &html)
{
    HtmlPdfPrinter::Request r;
    r.html = html;
    r.htmlFileName = "temp_invoice.html";
    r.pdfFileName = "invoice.pdf";
    return r;
}
} // namespace

class TestPrinting : public QObject {
    Q_OBJECT

private slots:
    // failures sets a 1500 ms converter wait; it is put back to 0 after each test.
    void cleanup() { HtmlPdfPrinter::setWaitMs(0); }

    void escape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "ACME TRADERS, PUNE" << "ACME TRADERS, PUNE";
        QTest::newRow("markup") << "<b>A&B</b>" << "&lt;b&gt;A&amp;B&lt;/b&gt;";
        QTest::newRow("quotes") << "O'Neil \"Co\"" << "O&#39;Neil &quot;Co&quot;";
        // Tag markup is escaped along with its quotes, so a typed image tag prints as text instead
        // of loading a local file.
        QTest::newRow("local file") << "<img src='file:///etc/passwd'>"
                                    << "&lt;img src=&#39;file:///etc/passwd&#39;&gt;";
        // Only the markup characters change; non-ASCII text passes through as is.
        QTest::newRow("unicode kept") << "₹ Śrī" << "₹ Śrī";
    }
    void escape()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Html::escape(text), expected);
    }

    void escapeLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one line") << "MG ROAD" << "MG ROAD";
        QTest::newRow("lines") << "12 MILL ROAD\nPUNE <411001>" << "12 MILL ROAD<br/>PUNE &lt;411001&gt;";
        // A CR LF pair ends a line as one break, leaving no stray CR behind.
        QTest::newRow("windows line ends") << "A/c 5010\r\nIFSC: X" << "A/c 5010<br/>IFSC: X";
        // Escaping comes before breaks are added, so a typed break tag shows as text and only real
        // newlines become breaks.
        QTest::newRow("typed break stays text") << "HDFC<br>Bank" << "HDFC&lt;br&gt;Bank";
        QTest::newRow("empty line kept") << "a\n\nb" << "a<br/><br/>b";
        QTest::newRow("empty") << "" << "";
    }
    void escapeLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Html::escapeLines(text), expected);
    }

    void logoImageTag()
    {
        TempProgramFolder folder;
        QImage img(2, 2, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(folder.file("left_logo.png"), "PNG"));
        const QByteArray b64 = readFile(folder.file("left_logo.png")).toBase64();
        QCOMPARE(PrintFrame::logoImageTag("left_logo.png", 50),
                 "<img src='data:image/png;base64," + QString::fromLatin1(b64) + "' height='50'/>");
        // A logo missing from the program folder gives an empty string, so no broken image is
        // printed.
        QCOMPARE(PrintFrame::logoImageTag("right_logo.png", 50), QString());

        // An empty file still opens: the tag is written with no image data.
        QFile empty(folder.file("right_logo.png"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QCOMPARE(PrintFrame::logoImageTag("right_logo.png", 40),
                 QString("<img src='data:image/png;base64,' height='40'/>"));
    }

    void frameEscapesTextsAndBreaksPages()
    {
        CompanyInfo info;
        // The company name is escaped and set in bold, and newlines in the address become breaks
        // as in escapeLines.
        info.company_name = "<i>Nimbus</i> & Co";
        info.address = "Plot 4, MIDC\nPune";
        info.gst = "27AAACN1234F1Z5";
        info.phone = "020-555";
        QCOMPARE(PrintFrame::companyBlock(info),
                 QString("<b>&lt;i&gt;Nimbus&lt;/i&gt; &amp; Co</b><br/>Plot 4, MIDC<br/>Pune<br/>"
                         "GSTIN: 27AAACN1234F1Z5<br/>Ph: 020-555"));
        QVERIFY(PrintFrame::field("PO No", "<x>").endsWith(":</b> &lt;x&gt;"));
        QVERIFY(PrintFrame::closingLine("A & B").contains(">A &amp; B</div>"));

        const QString page = PrintFrame::page(PrintFrame::standardStyle(), {"one", "two", "three"});
        QVERIFY(page.startsWith("<html><head><meta charset='UTF-8'><style>body {"));
        // Three pages get two breaks: each page but the last ends with one, so no blank page
        // follows.
        QCOMPARE(page.count("page-break-after: always;"), 2);
        QVERIFY(page.endsWith("<div style=''>three</div></body></html>"));
        QCOMPARE(PrintFrame::fillerRows(3, 7, 25, "border: 1px solid black;").count("<tr"), 3);
        // A negative count of filler rows gives an empty string.
        QCOMPARE(PrintFrame::fillerRows(-1, 7, 25, QString()), QString());
    }

    void argumentOrder()
    {
        HtmlPdfPrinter::Request r = invoiceLikeRequest(QString());
        // Defaults are A4 with 10mm margins on every side and local file access on, then the HTML
        // and PDF paths last; a path with a space stays one argument.
        QCOMPARE(HtmlPdfPrinter::arguments(r, "/p/a b.html", "/p/c.pdf"),
                 QStringList({"--page-size", "A4", "--margin-top", "10mm", "--margin-bottom",
                              "10mm", "--margin-left", "10mm", "--margin-right", "10mm",
                              "--enable-local-file-access", "/p/a b.html", "/p/c.pdf"}));
        r.orientation = "Landscape";
        r.pageSize = "A5";
        r.margin = "5mm";
        const QStringList args = HtmlPdfPrinter::arguments(r, "/p/a.html", "/p/c.pdf");
        // An orientation adds two arguments, placed right after the page size, and the request's
        // margin replaces each 10mm value.
        QCOMPARE(args.size(), 15);
        QCOMPARE(args.mid(0, 5),
                 QStringList({"--page-size", "A5", "--orientation", "Landscape", "--margin-top"}));
        QCOMPARE(args.at(5), QString("5mm"));
    }

    void successOpensPdfAndRemovesHtml()
    {
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        PromptRecorder prompts;
        DesktopRecorder desktop;
        const QString html = "<html><body>₹ 100 — first</body></html>";

        QVERIFY(HtmlPdfPrinter::print(invoiceLikeRequest(html)));
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(desktop.opened, QStringList{folder.file("invoice.pdf")});
        // On success the temporary HTML is removed, so only the PDF stays in the folder.
        QVERIFY(!QFile::exists(folder.file("temp_invoice.html")));
        // The converter must get the page as UTF-8 bytes with no byte-order mark, so the rupee
        // sign and the dash arrive intact.
        QCOMPARE(readFile(folder.file("seen.html")), html.toUtf8()); // UTF-8, no BOM
        const QStringList args = FakeConverter::arguments(folder);
        QCOMPARE(args, HtmlPdfPrinter::arguments(invoiceLikeRequest(html),
                                                 folder.file("temp_invoice.html"),
                                                 folder.file("invoice.pdf")));
        // 13 arguments: ten for page size and margins, the local-access flag, and the two paths.
        QCOMPARE(args.size(), 13);

        // A second print of the kind replaces the page.
        QVERIFY(HtmlPdfPrinter::print(invoiceLikeRequest("<p>second</p>")));
        QCOMPARE(readFile(folder.file("seen.html")), QByteArray("<p>second</p>"));

        // No PDF viewer here: the user learns where the PDF is.
        desktop.opens = false;
        QVERIFY(HtmlPdfPrinter::print(invoiceLikeRequest("<p>third</p>")));
        // The print still counts as a success; the information prompt gives the PDF's full path.
        QCOMPARE(prompts.dump(), "information Saved: No program on this computer opened the "
                                 "file. It was saved as:\n" + folder.file("invoice.pdf"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("tail");       // empty: no converter at all
        QTest::addColumn<QString>("expected");   // the warning's text
        QTest::newRow("exit 1") << "echo 'cannot write invoice.pdf' >&2; exit 1"
                                << "cannot write invoice.pdf\n";
        QTest::newRow("crash") << "echo 'dying' >&2; kill -9 $$" << "dying\n";
        // The converter is still running when the 1500 ms wait ends; what it wrote to standard
        // error so far becomes the warning.
        QTest::newRow("hangs past the wait") << "echo 'slow' >&2; exec sleep 30" << "slow\n";
        // With no converter in the folder and none on PATH, print reports the converter missing.
        QTest::newRow("missing") << QString() << "The PDF converter (wkhtmltopdf) was not found.";
        // A failure with nothing on standard error gets a generic message.
        QTest::newRow("silent failure") << "exit 3" << "The PDF converter failed.";
    }
    void failures()
    {
        QFETCH(QString, tail);
        QFETCH(QString, expected);
        TempProgramFolder folder;
        const QByteArray oldPath = qgetenv("PATH");
        QTemporaryDir emptyDir;
        // An empty directory as PATH leaves nowhere to find a converter.
        if (tail.isEmpty())
            qputenv("PATH", emptyDir.path().toLocal8Bit()); // nor one on PATH
        else
            QVERIFY(FakeConverter::install(folder, tail));
        HtmlPdfPrinter::setWaitMs(1500);
        // A PDF from an earlier print is left in place, so the test shows a failed print does not
        // open an old file.
        QFile old(folder.file("invoice.pdf")); // an earlier print's PDF
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        PromptRecorder prompts;
        DesktopRecorder desktop;

        HtmlPdfPrinter::Request r = invoiceLikeRequest("<p>page</p>");
        r.errorTitle = "Voucher Error";
        const bool ok = HtmlPdfPrinter::print(r);
        // PATH is restored straight after the call, before any check can end the test early and
        // leave it emptied.
        qputenv("PATH", oldPath);

        QVERIFY(!ok);
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, PromptRequest::Warning);
        QCOMPARE(prompts.last().title, QString("Voucher Error"));
        QCOMPARE(prompts.last().text, expected);
        QVERIFY(desktop.opened.isEmpty());
        // On failure the HTML is kept with its content, unlike the success path that removes it.
        QCOMPARE(readFile(folder.file("temp_invoice.html")), QByteArray("<p>page</p>"));
    }

    void unwritablePageIsNotConverted()
    {
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        PromptRecorder prompts;
        DesktopRecorder desktop;
        HtmlPdfPrinter::Request r = invoiceLikeRequest("<p>page</p>");
        // The HTML path points into a folder that does not exist, so writing the page fails.
        r.htmlFileName = "no_such_folder/temp_invoice.html";

        QVERIFY(!HtmlPdfPrinter::print(r));
        QCOMPARE(prompts.countOf("Print Error"), 1);
        QVERIFY2(prompts.last().text.contains("temp_invoice.html"), qPrintable(prompts.dump()));
        // The fake converter never ran, since it left no record of its arguments.
        QVERIFY(!QFile::exists(folder.file("args.txt")));
        QVERIFY(desktop.opened.isEmpty());
    }
};

KORVANE_TEST(TestPrinting)
#include "tst_printing.moc"
