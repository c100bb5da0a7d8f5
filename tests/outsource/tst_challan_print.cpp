/*
 * Drives the outsource challan window's Print action against a fake HTML-to-PDF converter set up
 * in a temporary program folder, and once against a real wkhtmltopdf when one is on the path. Each
 * test seeds a fresh financial year and loads a challan into the form or leaves the form empty. It
 * then clicks Print and checks the converter's argument list, the HTML page it was handed, the
 * file passed to the desktop opener and the prompts raised. The fixed clock is reset after every
 * test so no frozen time carries into the next.
 */
#include "challan_window.h"
#include "support/fake_converter.h"
#include "support/pdf_text.h"
#include "support/recorders.h"
#include "support/testregistry.h"

#include <QFile>
#include <QStandardPaths>

using namespace ChallanTest;

namespace {
// Opening tag of a blank padding row. Counting its occurrences measures how many filler rows the
// page adds below the printed lines.
const QString kFiller = "<tr style='height: 25px;'>";

// A loaded challan of three lines, of a supplier whose name is markup.
void addChallanToPrint(int fy)
{
    // Company settings row 1 supplies the letterhead. The ampersand in the name checks that the
    // page escapes it as &amp;.
    TEST_EXEC("UPDATE company_settings SET company_name = 'NIMBUS & SONS', address = "
              "'Plot 4, MIDC', gst = '27AAACN1234F1Z5', phone = '020-555' WHERE id = 1");
    // Both name and address carry markup characters that the page must escape. The fifth argument
    // must not appear anywhere on the printout.
    const int supplier = addSupplier("<b>A&B</b>", "29AAACW9999F1Z1", "Hosur <Road>\nTamil Nadu",
                                     "080-1", "JW-SECRET");
    // Dated 1 Dec 2026, so the page shows 11-12-2026 as the target date, ten days later.
    const int dc = addChallan(fy, "DC/26-27/0001", QDate(2026, 12, 1), supplier);
    TEST_EXEC("UPDATE outsource_dc SET material_value = 2500, process = 'Zinc & chrome' "
              "WHERE id = :id",
              {{"id", dc}});
    // Amounts are qty times rate: 2.5×40 = 100, 1×10 = 10 and 3×2 = 6, giving the 116.00 total.
    // The 52.00 beside it is the sum of the rates, 40+10+2.
    addLine(dc, "Shaft", 2.5, "Kgs", 40);
    addLine(dc, "Plate", 1, "Nos", 10);
    addLine(dc, "Pin", 3, "Nos", 2);
}
} // namespace

class TestChallanPrint : public QObject {
    Q_OBJECT

    int fy = 0;

private slots:
    void init() { fy = freshYear(); }
    // A null QDateTime clears the fixed time, so later tests do not run on this test's clock.
    void cleanup() { Clock::setFixed(QDateTime()); }

    void nothingToPrint()
    {
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        PromptRecorder prompts;
        Window win(fy);
        win.edit("dc_no_edit")->clear();
        // The slot is called directly. The empty-number refusal must come before any page is
        // written or the converter is run.
        QMetaObject::invokeMethod(&win.w, "onPrint");
        QCOMPARE(prompts.dump(), QString("warning Print: Please select or save a DC first."));
        QVERIFY(!QFile::exists(folder.file("temp_dc.html")));
        QVERIFY(FakeConverter::arguments(folder).isEmpty());
    }

    void printsTheFormAsItStands()
    {
        addChallanToPrint(fy);
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        PromptRecorder prompts;
        DesktopRecorder desktop;
        Window win(fy);
        win.choose("DC/26-27/0001");
        // The edited value must print exactly as typed, not as the stored 2500 reformatted.
        win.edit("valueEdit")->setText("1500"); // printed as typed
        win.click("print_btn");

        QCOMPARE(prompts.count(), 0);
        // Expected converter arguments: A4 portrait with 10 mm margins, local file access enabled
        // so the page can load local files, and temp_dc.html converted into dc.pdf, both in the
        // program folder.
        QCOMPARE(FakeConverter::arguments(folder),
                 QStringList({"--page-size", "A4", "--orientation", "Portrait", "--margin-top",
                              "10mm", "--margin-bottom", "10mm", "--margin-left", "10mm",
                              "--margin-right", "10mm", "--enable-local-file-access",
                              folder.file("temp_dc.html"), folder.file("dc.pdf")}));
        QCOMPARE(desktop.opened, QStringList{folder.file("dc.pdf")});
        // The temporary page is removed once conversion succeeds.
        QVERIFY(!QFile::exists(folder.file("temp_dc.html")));

        // The markup checks below read the HTML the fake converter recorded as seen.html.
        const QString page = QString::fromUtf8(FakeConverter::read(folder, "seen.html"));
        const QString cell = "<td style='border:1px solid #000; text-align:%1;'>%2</td>";
        for (const QString &piece :
             {QString("td, th { padding: 3px 5px; }.title { font-size: 13pt; font-weight: bold;"),
              QString("<div class='title'>Delivery Challan</div>"),
              QString("<b>NIMBUS &amp; SONS</b><br/>Plot 4, MIDC<br/>GSTIN: 27AAACN1234F1Z5"),
              QString("<b>DC No:</b> DC/26-27/0001<br/><b>Date:</b> 01-12-2026<br/>"
                      "<b>Target Date:</b> 11-12-2026<br/><b>Process:</b> Zinc &amp; chrome"),
              QString("<b>To (Supplier):</b> &lt;b&gt;A&amp;B&lt;/b&gt;<br/>Hosur &lt;Road&gt;"
                      "<br/>Tamil Nadu<br/>GSTIN: 29AAACW9999F1Z1<br/>Ph: 080-1"),
              QString("<th class='col-header' width='30'>SL</th>"),
              cell.arg("center", "1") + "<td style='border:1px solid #000;'>Shaft</td>" +
                  cell.arg("right", "2.500 Kgs") + cell.arg("right", "40.00") +
                  cell.arg("right", "100.00"),
              cell.arg("center", "3") + "<td style='border:1px solid #000;'>Pin</td>",
              QString("<td colspan='3' style='border:1px solid #000; text-align:right;'>"
                      "Total</td>") +
                  cell.arg("right", "52.00") + cell.arg("right", "116.00"),
              QString("Material Value</td>") + cell.arg("right", "1500"),
              QString(">Received by (Supplier)</td>"), QString(">Authorised Signatory</td>"),
              QString("<div class='footer-text'>This is a computer generated Delivery "
                      "Challan</div>")})
            QVERIFY2(page.contains(piece), qPrintable(piece));
        // Three printed lines leave seven filler rows, and each filler row is a pair of empty
        // bordered cells.
        QCOMPARE(page.count(kFiller), 7);
        QVERIFY(page.contains(kFiller + "<td style='border-left:1px solid #000; border-right:1px "
                              "solid #000;'>&nbsp;</td><td style='border-right:1px solid "
                              "#000;'>&nbsp;</td>"));
        // The supplier's fifth field is never printed, and the raw name markup never reaches the
        // page unescaped.
        QVERIFY(!page.contains("JW-SECRET"));
        QVERIFY(!page.contains("<b>A&B"));

        // An emptied middle row takes no number; unsaved edits print.
        win.itemEdit(1)->clear();
        win.setCell(2, Qty, "4");
        win.click("print_btn");
        const QString edited = QString::fromUtf8(FakeConverter::read(folder, "seen.html"));
        QVERIFY(edited.contains(cell.arg("center", "2") +
                                "<td style='border:1px solid #000;'>Pin</td>" +
                                cell.arg("right", "4.000 Nos")));
        QVERIFY(!edited.contains(cell.arg("center", "3")));
        // One fewer printed line adds one filler row, so two lines give eight.
        QCOMPARE(edited.count(kFiller), 8);

        // Twelve lines fill the table: no filler.
        for (int row = 1; row < 12; ++row)
            win.typeLine(row, QString("Part %1").arg(row), "1", "1");
        // Row 0 plus rows 1–11 make twelve lines, which leaves no filler at all.
        win.click("print_btn");
        const QString full = QString::fromUtf8(FakeConverter::read(folder, "seen.html"));
        QVERIFY(full.contains(cell.arg("center", "12")));
        QCOMPARE(full.count(kFiller), 0);

        // A failing converter: its error is shown and the page kept.
        QVERIFY(FakeConverter::install(folder, "echo 'no room on device' >&2; exit 1"));
        desktop.opened.clear();
        win.click("print_btn");
        // The converter's stderr text appears in a Print Error warning and nothing is opened. The
        // temporary page stays on disk.
        QCOMPARE(prompts.dump(), QString("warning Print Error: no room on device\n"));
        QVERIFY(desktop.opened.isEmpty());
        QVERIFY(QString::fromUtf8(FakeConverter::read(folder, "temp_dc.html"))
                    .contains("Delivery Challan"));
    }

    void printsRealPdf()
    {
        // Runs only where the real converter is found on the path; otherwise the test is skipped.
        const QString converter = QStandardPaths::findExecutable("wkhtmltopdf");
        if (converter.isEmpty())
            QSKIP("wkhtmltopdf is not installed");
        addChallanToPrint(fy);
        TempProgramFolder folder;
        QVERIFY(FakeConverter::installRecording(folder, converter));
        PromptRecorder prompts;
        DesktopRecorder desktop;
        Window win(fy);
        win.choose("DC/26-27/0001");
        win.click("print_btn");
        QVERIFY2(prompts.count() == 0, qPrintable(prompts.dump()));
        QCOMPARE(desktop.opened, QStringList{folder.file("dc.pdf")});

        // The extracted PDF text shows the escaped name as literal characters and the stored
        // material value formatted as 2500.00.
        const QString text = pdfText(folder.file("dc.pdf"));
        for (const QString &expected :
             {QString("Delivery Challan"), QString("DC/26-27/0001"), QString("<b>A&B</b>"),
              QString("Material Value"), QString("2500.00"), QString("2.500 Kgs")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in: " + text));
    }
};

KORVANE_TEST(TestChallanPrint)
#include "tst_challan_print.moc"
