/*
 * Checks purchase order printing from the monitoring window. Ticked orders become one HTML page,
 * which a converter turns into purchase_order.pdf in a temporary program folder, and the PDF is
 * then opened on the desktop. A fake converter records its arguments and the page it was given, so
 * the tests read the HTML back and split it into one block per order. One test runs the real
 * wkhtmltopdf when it is installed. PrintFixture builds the company settings and three orders;
 * Printing adds the folder, the recorders and the window on top of it.
 */
#include "common/clock.h"
#include "monitoring_window.h"
#include "support/fake_converter.h"
#include "support/pdf_text.h"
#include "support/recorders.h"
#include "support/testregistry.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace PoFixture;

namespace {
// Three orders of the year, listed newest first: 0003 (one line without an
// item, a stored grand total that its line does not make), 0002 (16 lines),
// 0001 (4 lines, a special instruction, a supplier whose name is markup).
struct PrintFixture {
    int fy = addYear();
    int odd = addSupplier("<b>A&B</b>");
    int acme = addSupplier("ACME");
    int first = 0, second = 0, third = 0;

    // Line counts are parameters so the real-PDF test can keep each order on one page.
    explicit PrintFixture(int firstLines = 4, int secondLines = 16)
    {
        // Company details for the From block, checked word for word.
        TEST_EXEC("UPDATE company_settings SET company_name = 'NIMBUS TOOLS', address = 'Pune', "
                  "gst = '27AAACN1234F1Z5', phone = '020-555' WHERE id = 1");
        Order o = order(fy, odd, "PO/26-27/0001");
        o.date = QDate(2026, 10, 1);
        o.special = "Pack in crates";
        first = addOrder(o);
        const int bolt = addItem("BOLT M8");
        // Only the first line has a specification and the unit Kgs; the rest are one Nos each.
        addLine(first, bolt, 12.5, "Kgs", 10, 18, "M8 x 40");
        for (int i = 1; i < firstLines; ++i)
            addLine(first, bolt, 1, "Nos", 10, 18);

        o = order(fy, acme, "PO/26-27/0002");
        o.date = QDate(2026, 11, 1);
        // An empty QVariant stores no target date, which prints blank.
        o.targetDate = QVariant();
        second = addOrder(o);
        for (int i = 0; i < secondLines; ++i)
            addLine(second, bolt, 2, "Nos", 5, 12);

        o = order(fy, acme, "PO/26-27/0003");
        o.date = QDate(2026, 12, 1);
        // The stored 999 differs from its only line's 42.17; the sheet must print the line totals.
        o.grandTotal = 999;
        third = addOrder(o);
        // With no item id, the item name prints empty above the specification.
        addLine(third, QVariant(), 3, "Nos", 12.55, 12, "Loose washers");
    }
};

// The fixture's orders listed in the window, with a program folder for the
// printer and recorders for its boxes and the PDF it opens.
struct Printing : PrintFixture {
    TempProgramFolder folder;
    PromptRecorder prompts;
    DesktopRecorder desktop;
    // Declared last, and built after the base class, so the window lists the fixture's orders from
    // the start.
    MonitoringWindow m{fy};

    explicit Printing(int firstLines = 4, int secondLines = 16)
        : PrintFixture(firstLines, secondLines)
    {
    }
    void tickAll() const
    {
        for (const char *no : {"PO/26-27/0001", "PO/26-27/0002", "PO/26-27/0003"})
            m.tick(no);
    }
    // The page the fake converter was given.
    QString page() const { return QString::fromUtf8(FakeConverter::read(folder, "seen.html")); }
};

// The page's document blocks, in order.
QStringList blocks(const QString &page)
{
    // Each order's block opens with a div styled page-break-after: always; except the last, whose
    // style is empty.
    static const QRegularExpression start("<div style='(page-break-after: always;)?'>");
    QStringList parts = page.split(start);
    // split leaves the text before the first block as the first part.
    parts.removeFirst(); // the head of the page
    return parts;
}

// Counts the empty 25px rows that pad an order's item table.
int fillers(const QString &block) { return int(block.count("<tr style='height: 25px;'>")); }
} // namespace

class TestPoPrint : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void nothingTicked()
    {
        Printing p;
        QVERIFY(FakeConverter::install(p.folder));
        p.m.click("print_btn");
        // With nothing ticked, only a warning appears: the converter never runs and no HTML file
        // is written.
        QCOMPARE(p.prompts.dump(), QString("warning Print: Please select at least one PO."));
        QVERIFY(FakeConverter::arguments(p.folder).isEmpty());
        QVERIFY(!QFile::exists(p.folder.file("temp_po.html")));
    }

    void tickedOrdersOneSheetEach()
    {
        Printing p;
        QVERIFY(FakeConverter::install(p.folder));
        p.tickAll();
        p.m.click("print_btn");

        const TempProgramFolder &folder = p.folder;
        QCOMPARE(p.prompts.count(), 0);
        // A4 landscape with 10mm margins; the HTML and the PDF both sit in the program folder.
        QCOMPARE(FakeConverter::arguments(folder),
                 QStringList({"--page-size", "A4", "--orientation", "Landscape", "--margin-top",
                              "10mm", "--margin-bottom", "10mm", "--margin-left", "10mm",
                              "--margin-right", "10mm", "--enable-local-file-access",
                              folder.file("temp_po.html"), folder.file("purchase_order.pdf")}));
        // The finished PDF is opened once.
        QCOMPARE(p.desktop.opened, QStringList{folder.file("purchase_order.pdf")});
        const QString page = p.page();
        QVERIFY(page.startsWith("<html><head><meta charset='UTF-8'><style>body { font-family: "
                                "Arial; font-size: 9pt; margin: 0; padding: 10px; }"));
        // Three blocks and two page breaks: there is no break after the last order, so no blank
        // sheet.
        QCOMPARE(page.count("page-break-after: always;"), 2);

        // In list order: newest first.
        const QStringList b = blocks(page);
        QCOMPARE(b.size(), 3);
        QVERIFY(b[0].contains("<b>PO No:</b> PO/26-27/0003 &nbsp;&nbsp; <b>Date:</b> 01-12-2026"));
        QVERIFY(b[1].contains("<b>PO No:</b> PO/26-27/0002"));
        QVERIFY(b[2].contains("<b>PO No:</b> PO/26-27/0001"));
        // Each table pads to 15 rows: 0003 has 1 line and 14 fillers, 0001 has 4 lines and 11, and
        // 0002 with 16 lines gets none.
        QCOMPARE(fillers(b[0]), 14);
        QCOMPARE(fillers(b[1]), 0);
        QCOMPARE(fillers(b[2]), 11);
        QVERIFY(b[2].contains("<tr style='height: 25px;'><td style='border-left: 1px solid black; "
                              "border-right: 1px solid black;'>&nbsp;</td><td style='border-right: "
                              "1px solid black;'>&nbsp;</td>"));

        // The lines and totals as stored, not the order's grand total.
        for (const QString &piece :
             {QString("<td style='border: 1px solid black; text-align: left;'><b></b><br/><small>"
                      "Loose washers</small></td>"),
              QString(">37.65</td>"), QString(">4.52</td>"), QString(">42.17</td>")})
            QVERIFY2(b[0].contains(piece), qPrintable(piece));
        // 0003's line prints 3 × 12.55 = 37.65 base, 12% = 4.518 shown as 4.52, and 42.17; the
        // stored 999 appears nowhere.
        QVERIFY(!b[0].contains("999"));
        QVERIFY(b[1].contains("Target Date:</b>  &nbsp;&nbsp;")); // none stored
        QVERIFY(b[1].contains(">16</td>"));
        QVERIFY(b[1].contains(">160.00</td>")); // 16 × 10.00 base
        // 16 lines of 2 at 5 make 160.00 base, 19.20 of tax at 12%, and 179.20 in total.
        QVERIFY(b[1].contains(">179.20</td>"));
        // The quantity is printed with two decimals and its unit.
        QVERIFY(b[2].contains(">12.50 Kgs</td>"));
        QVERIFY(b[2].contains("<b>BOLT M8</b><br/><small>M8 x 40</small>"));

        // Supplier and company blocks; texts print as typed, never as markup.
        QVERIFY(b[2].contains("<b>To (Supplier):</b><br/><b>&lt;b&gt;A&amp;B&lt;/b&gt;</b><br/>"
                              "Plot 9, MIDC<br/>GSTIN: 27AAAAA0000A1Z5<br/>Ph: 020-4444"));
        // The company block comes from company_settings as stored.
        QVERIFY(b[2].contains("<b>From:</b><br/><b>NIMBUS TOOLS</b><br/>Pune<br/>GSTIN: "
                              "27AAACN1234F1Z5<br/>Ph: 020-555"));
        QVERIFY(b[2].contains("Status: <b>Open</b>"));
        QVERIFY(b[2].contains("<b>Payment Terms:</b> 30 Days<br/><b>Mode:</b> NEFT &nbsp;&nbsp; "
                              "<b>Delivery:</b> Door delivery"));
        QVERIFY(b[2].contains("<b>Special Instructions:</b> Pack in crates</div>"));
        QVERIFY(!b[0].contains("Special Instructions:"));
        QVERIFY(!b[1].contains("Special Instructions:"));
        for (const QString &block : b)
            QVERIFY(block.contains("This is a computer generated purchase order</div>"));
        QVERIFY(!page.contains("<b>A&B</b>"));

        // The ticks stay.
        QVERIFY(qobject_cast<QCheckBox *>(p.m.list()->cellWidget(0, 0))->isChecked());
    }

    void anUnreadableLastOrderLeavesNoEmptySheet()
    {
        Printing p;
        QVERIFY(FakeConverter::install(p.folder));
        p.tickAll();
        // Its supplier goes after the list was shown: the order cannot be read.
        TEST_EXEC("UPDATE purchase_orders SET supplier_id = NULL WHERE id = :id",
                  {{":id", p.first}});
        // Order 0001, printed last, loses its supplier after it was ticked.
        p.m.click("print_btn");

        const QString page = p.page();
        const QStringList b = blocks(page);
        QCOMPARE(b.size(), 2);
        // One break for two blocks: the order left out leaves no trailing blank page.
        QCOMPARE(page.count("page-break-after: always;"), 1);
        QVERIFY(b[1].contains("PO/26-27/0002"));
        QVERIFY(!page.contains("PO/26-27/0001"));
    }

    // A statement that fails is a database failure, not an order that is gone.
    void aFailedReadPrintsNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("order header") << "suppliers";
        QTest::newRow("order lines") << "raw_material_items";
    }
    void aFailedReadPrintsNothing()
    {
        QFETCH(QString, table);
        Printing p;
        QVERIFY(FakeConverter::install(p.folder));
        p.tickAll();
        // Renaming the table makes the read fail with a database error rather than return no
        // order.
        QVERIFY(TestDb::ddl("ALTER TABLE " + table + " RENAME TO gone_away"));
        p.m.click("print_btn");

        // One error prompt with the database message; no converter run, no HTML, no PDF and
        // nothing opened.
        QCOMPARE(p.prompts.count(), 1);
        QCOMPARE(p.prompts.countOf("Error"), 1);
        const QString shown = p.prompts.dump();
        QVERIFY2(shown.contains("relation \"" + table + "\" does not exist"), qPrintable(shown));
        QVERIFY(FakeConverter::arguments(p.folder).isEmpty());
        QVERIFY(!QFile::exists(p.folder.file("temp_po.html")));
        QVERIFY(!QFile::exists(p.folder.file("purchase_order.pdf")));
        QVERIFY(p.desktop.opened.isEmpty());
    }

    void printsARealPdf()
    {
        // Skipped when wkhtmltopdf cannot be found on the search path.
        const QString converter = QStandardPaths::findExecutable("wkhtmltopdf");
        if (converter.isEmpty())
            QSKIP("wkhtmltopdf is not installed");
        // 0002 gets three lines so each order fits on one PDF page.
        Printing p(4, 3);
        // The recording converter keeps the arguments and passes the work on to the real one.
        QVERIFY(FakeConverter::installRecording(p.folder, converter));
        p.tickAll();
        p.m.click("print_btn");
        QVERIFY2(p.prompts.count() == 0, qPrintable(p.prompts.dump()));
        const QString pdf = p.folder.file("purchase_order.pdf");
        QCOMPARE(p.desktop.opened, QStringList{pdf});

        // One text per PDF page, in list order, newest order first.
        const QStringList pages = pdfPages(pdf);
        QCOMPARE(pages.size(), 3);
        const QStringList numbers{"PO/26-27/0003", "PO/26-27/0002", "PO/26-27/0001"};
        for (int i = 0; i < 3; ++i)
            for (const QString &expected :
                 {QString("Purchase Order"), numbers[i],
                  QString("This is a computer generated purchase order")})
                QVERIFY2(pages[i].contains(expected), qPrintable(expected + " not in: " + pages[i]));
    }
};

KORVANE_TEST(TestPoPrint)
#include "tst_po_print.moc"
