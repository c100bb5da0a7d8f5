/*
 * Checks what the estimate window's Print button produces. It covers the warning when there is no
 * number, the arguments given to the converter, the HTML page built from the form and company
 * settings, and, where wkhtmltopdf is installed, the text of a real PDF. Each test uses a Window
 * whose folder holds the logos, the temporary page and the PDF, with recorders catching prompts
 * and opened files. itemRow rebuilds one bordered row of the page's item table, so the page can be
 * matched row by row.
 */
#include "common/clock.h"
#include "estimate_window.h"
#include "support/pdf_text.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>

using namespace EstimateTest;

namespace {
// True only when the file opens and every byte is written; a short write counts as a failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Serial is centred, item left-aligned, and quantity, rate and total right-aligned, each cell
// sharing the one border style through %1.
QString itemRow(const QString &serial, const QString &item, const QString &qty,
                const QString &rate, const QString &total)
{
    const QString cell = "style='border:1px solid #000;'";
    return QString("<tr><td align='center' %1>%2</td><td %1>%3</td><td align='right' %1>%4</td>"
                   "<td align='right' %1>%5</td><td align='right' %1>%6</td></tr>")
        .arg(cell, serial, item, qty, rate, total);
}
} // namespace

class TestEstimatePrint : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void nothingToPrintWithoutANumber()
    {
        Window win;
        // With the number field cleared, Print must warn, and the empty argument list shows the
        // converter was never started.
        win.edit("estnoEdit")->clear();
        win.click("print_btn");
        QCOMPARE(win.prompts.dump(),
                 QString("warning Print: Please select or save an estimate first."));
        QVERIFY(FakeConverter::arguments(win.folder).isEmpty());
    }

    void pageFromTheForm()
    {
        TEST_EXEC("UPDATE company_settings SET company_name = 'NIMBUS & SONS', address = "
                  "'Plot 4, MIDC', gst = '27AAACN1234F1Z5', phone = '020-555' WHERE id = 1");
        Window win;
        // Both logos are written, but only the left one must appear in the page as base64.
        QVERIFY(writeFile(win.folder.file("left_logo.png"), "left logo bytes"));
        QVERIFY(writeFile(win.folder.file("right_logo.png"), "right logo bytes"));
        win.edit("customerNameEdit")->setText("<b>A&B</b>");
        win.edit("phoneEdit")->setText("98200 11111");
        // HEX BOLT prints as 2.50 Kgs at 100.00, making 250.00. NUT's 3 at 1.5 is 4.50 in the
        // default unit Nos, so the total is 254.50. The blank-named row is skipped and takes no
        // serial, which is why NUT is serial 2.
        win.typeLine(0, "HEX BOLT", "2.5", "100", "Kgs");
        win.typeLine(1, "", "4", "4"); // blank: skipped
        win.typeLine(2, "NUT", "3", "1.5");
        win.click("print_btn");

        QCOMPARE(win.prompts.count(), 0);
        // The converter gets an A5 page, 5 mm margins on each side, local file access, then the
        // temporary page as input and estimate.pdf as output. That PDF is the one file opened
        // afterwards, and the temporary page must be gone.
        QCOMPARE(FakeConverter::arguments(win.folder),
                 QStringList({"--page-size", "A5", "--margin-top", "5mm", "--margin-bottom", "5mm",
                              "--margin-left", "5mm", "--margin-right", "5mm",
                              "--enable-local-file-access", win.folder.file("temp_estimate.html"),
                              win.folder.file("estimate.pdf")}));
        QCOMPARE(win.desktop.opened, QStringList{win.folder.file("estimate.pdf")});
        QVERIFY(!QFile::exists(win.folder.file("temp_estimate.html")));

        const QString page = QString::fromUtf8(FakeConverter::read(win.folder, "seen.html"));
        QVERIFY(page.contains(itemRow("1", "HEX BOLT", "2.50 Kgs", "100.00", "250.00")));
        QVERIFY(page.contains(itemRow("2", "NUT", "3.00 Nos", "1.50", "4.50")));
        // No serial 3 cell, so the skipped row adds no line of its own.
        QVERIFY(!page.contains(">3</td>"));
        QVERIFY(page.contains("<b>Total:</b></td><td align='right' "
                              "style='border-top:1px solid #000;'><b>254.50</b>"));
        QVERIFY(page.contains("<img src='data:image/png;base64,"
                              + QByteArray("left logo bytes").toBase64() + "' height='40'/>"));
        QVERIFY(!page.contains(QByteArray("right logo bytes").toBase64()));
        QVERIFY(page.contains("<div class='company'>NIMBUS &amp; SONS</div>"));
        QVERIFY(page.contains("GSTIN: 27AAACN1234F1Z5 | Ph: 020-555"));
        // The page prints EST/26-27/0001 and today's fixed date even though, as the last check
        // shows, no estimate row is stored.
        QVERIFY(page.contains("<b>Est No:</b> EST/26-27/0001"));
        QVERIFY(page.contains("<b>Date:</b> 14-12-2026"));
        // Typed text prints literally.
        QVERIFY(page.contains("<b>Customer:</b> &lt;b&gt;A&amp;B&lt;/b&gt;"));
        QVERIFY(!page.contains("<b>A&B</b>"));
        QVERIFY(page.contains("<b>Phone:</b> 98200 11111"));
        QCOMPARE(countOf("estimates"), 0); // printing stores nothing
    }

    void realPdf()
    {
        // Skipped where wkhtmltopdf is not found; otherwise installRecording is given the real
        // converter's path, and the PDF it makes is read back as text.
        const QString converter = QStandardPaths::findExecutable("wkhtmltopdf");
        if (converter.isEmpty())
            QSKIP("wkhtmltopdf is not installed");
        Window win;
        QVERIFY(FakeConverter::installRecording(win.folder, converter));
        win.edit("customerNameEdit")->setText("SHREE GANESH ENGINEERING");
        win.typeLine(0, "HEX BOLT", "1000", "25.5");
        win.click("print_btn");

        QCOMPARE(win.prompts.dump(), QString());
        const QString text = pdfText(win.folder.file("estimate.pdf"));
        // 1000 × 25.5 must appear as 25500.00, along with the heading, number, customer and footer
        // line.
        for (const QString &expected :
             {QString("ESTIMATE"), QString("EST/26-27/0001"), QString("SHREE GANESH ENGINEERING"),
              QString("25500.00"), QString("This is a computer generated estimate")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in: " + text));
    }

private:
    // Counts every row of the named table with one scalar query.
    static int countOf(const char *table)
    {
        return TestDb::scalar(QString("SELECT count(*) FROM %1").arg(table)).toInt();
    }
};

KORVANE_TEST(TestEstimatePrint)
#include "tst_estimate_print.moc"
