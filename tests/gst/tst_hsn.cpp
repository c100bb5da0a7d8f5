/*
 * Tests the HSN summary from three sides: the pure grouping and text functions of HsnSummary on
 * hand-built lines, the gstr_hsn_report window's table after Show, and its JSON and Excel exports.
 * Every window test starts from a fresh financial year made for 10 June 2026, fills it through the
 * fixture and reads back through the window's named children. Exports are driven by
 * PromptRecorder, which answers the save dialog and records each message, and DesktopRecorder,
 * which records what would be opened. cleanup clears any fixed clock so no test leaks its date
 * into the next.
 */
#include "common/clock.h"
#include "gst/gstr_hsn_report.h"
#include "gst/hsn_summary.h"
#include "gst_fixture.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "support/xlsx_reader.h"

#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace GstFixture;

namespace {
// The fixed "today" that each test's fresh year is built around; a June date, so May is a finished
// past month to report on.
const QDate kToday(2026, 6, 10);

// The ten column titles shared by the table header check and the workbook's header row.
const QStringList kHeaders = {"HSN Code", "Description", "UOM",      "Total Qty", "Taxable Value",
                              "CGST Rate", "CGST Amt",   "SGST Rate", "SGST Amt", "IGST Amt"};
} // namespace

class TestHsn : public QObject {
    Q_OBJECT

    int fy = 0;

private slots:
    // Runs before every test, so each test gets its own year id in fy.
    void init() { fy = freshYear(kToday); }
    void cleanup() { Clock::setFixed(QDateTime()); }

    // Each line's taxes are rounded to paise as its invoice rounded them,
    // so the rows and the Total carry the invoices' own paise.
    void groupsSumTheLinesAsTheInvoicesDid()
    {
        // 10.20 at 5 % is 0.255 of CGST, 0.26 on its invoice; 0.5 x 20.39 =
        // 10.195 is 0.254875, 0.25 (its stored amount 10.20 would give
        // 0.26); 10.25 at 18 % IGST is 1.845, 1.85.
        const QList<HsnSummary::Line> lines = {
            {1, "7318", "BOLT", "Nos", 5, 1, 10.2, false},
            {1, "7318", "BOLT", "Nos", 5, 1, 10.2, false},
            {1, "7318", "BOLT", "Nos", 5, 0.5, 20.39, false},
            {2, "7318", "BOLT", "Nos", 18, 1, 10.25, true},
            {2, "7318", "BOLT", "Nos", 18, 1, 10.25, true},
            {3, "7318", "BOLT", "Nos", 18, 2, 0.25, false}, // the statement's next group
        };
        // Here the six lines fall into three groups, one for each value of the first field; lines
        // with the same HSN and rate but a different first field still stay apart.
        const QList<HsnSummary::Group> groups = HsnSummary::groups(lines);
        QCOMPARE(groups.size(), 3);
        // Group 0 is invoice 1 at 5 %: quantity 1 + 1 + 0.5 = 2.500, taxable 10.20 + 10.20 + 10.20
        // = 30.60, and CGST 0.26 + 0.26 + 0.25 = 0.77 rather than 5 % of 30.60 halved; the 5 %
        // rate shows as 2.5% on each side.
        QCOMPARE(HsnSummary::rowTexts(groups.at(0)),
                 QStringList({"7318", "BOLT", "Nos", "2.500", "30.60", "2.5%", "0.77", "2.5%", "0.77",
                              "0.00"}));
        // The IGST group still shows half its 18 % as 9.0% under CGST and SGST, with 0.00 amounts,
        // and puts 1.85 + 1.85 = 3.70 under IGST.
        QCOMPARE(HsnSummary::rowTexts(groups.at(1)),
                 QStringList({"7318", "BOLT", "Nos", "2.000", "20.50", "9.0%", "0.00", "9.0%", "0.00",
                              "3.70"}));
        // 2 x 0.25 = 0.50 taxable, and 9 % of it is 0.045, shown as 0.05 on each side.
        QCOMPARE(HsnSummary::rowTexts(groups.at(2)).mid(3),
                 QStringList({"2.000", "0.50", "9.0%", "0.05", "9.0%", "0.05", "0.00"}));
        // The Total adds the groups' rounded figures: 30.60 + 20.50 + 0.50 = 51.60, and 0.77 +
        // 0.05 = 0.82; the text columns and rate columns stay empty.
        QCOMPARE(HsnSummary::totalTexts(groups),
                 QStringList({"Total", "", "", "", "51.60", "", "0.82", "", "0.82", "3.70"}));
    }

    // Checks the table's fixed layout before any Show, then the month's rows, their alignment and
    // the look of the Total row.
    void showGroupsTheMonthsLines()
    {
        addMayInvoices(fy);
        gstr_hsn_report w(fy, "26-27");
        auto *t = w.findChild<QTableWidget *>("hsn_table");
        QStringList headers;
        for (int c = 0; c < t->columnCount(); ++c)
            headers << t->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, kHeaders);
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
        QCOMPARE(t->horizontalHeader()->sectionSize(9), 95);
        QCOMPARE(t->horizontalHeader()->sectionSize(4), 110);
        QCOMPARE(t->rowCount(), 0);

        // Four groups plus the Total row make five rows, in ascending HSN order.
        show(&w, 5, 2026);
        QCOMPARE(t->rowCount(), 5);
        QCOMPARE(rowTexts(t, 0), QStringList({"3208", "PAINT", "Liters", "2.500", "100.00", "14.0%",
                                              "14.00", "14.0%", "14.00", "0.00"}));
        // The bolt at 5 %: a Local and an IGST invoice in one row.
        QCOMPARE(rowTexts(t, 1), QStringList({"7318", "BOLT", "Nos", "25.000", "1000.00", "2.5%",
                                              "10.00", "2.5%", "10.00", "30.00"}));
        // The same HSN at 18 % is a row of its own, apart from the 5 % bolt row.
        QCOMPARE(rowTexts(t, 2), QStringList({"7318", "BOLT", "Nos", "3.000", "1250.00", "9.0%",
                                              "112.50", "9.0%", "112.50", "0.00"}));
        // 8483 is billed inter-state at 12 %: the rate columns show 6.0% while the whole 12 % of
        // 2000.00, 240.00, goes to IGST.
        QCOMPARE(rowTexts(t, 3), QStringList({"8483", "GEAR", "Nos", "4.000", "2000.00", "6.0%",
                                              "0.00", "6.0%", "0.00", "240.00"}));
        QCOMPARE(rowTexts(t, 4), QStringList({"Total", "", "", "", "4350.00", "", "136.50", "",
                                              "136.50", "270.00"}));
        QCOMPARE(t->item(1, 1)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
        QCOMPARE(t->item(1, 3)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(t->item(1, 5)->textAlignment(), int(Qt::AlignCenter));
        QCOMPARE(t->item(1, 9)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        // Only the Total row (row 4) is bold with the grey fill; the last group row (row 3) is
        // checked to stay plain.
        for (int c = 0; c < 10; ++c) {
            QVERIFY(t->item(4, c)->font().bold());
            QCOMPARE(t->item(4, c)->background().color().name(), QString("#e8e8e8"));
            QVERIFY(!t->item(3, c)->font().bold());
        }
        QCOMPARE(t->item(4, 0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
        QCOMPARE(t->item(4, 4)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));

        // Showing a month without lines clears the previous month's rows.
        show(&w, 7, 2026); // no lines: no Total row either
        QCOMPARE(t->rowCount(), 0);
    }

    // Both exports refuse with the same warning before any Show and after showing a month that
    // produced no rows, and nothing is opened on the desktop.
    void exportsNeedRows()
    {
        gstr_hsn_report w(fy, "26-27");
        PromptRecorder prompts;
        DesktopRecorder desktop;
        click(&w, "export_json_btn");
        click(&w, "export_excel_btn");
        show(&w, 5, 2026); // a month without invoices
        click(&w, "export_json_btn");
        QCOMPARE(prompts.dump(), QString("warning Export: Please click Show first.\n"
                                         "warning Export: Please click Show first.\n"
                                         "warning Export: Please click Show first."));
        QVERIFY(desktop.opened.isEmpty());
    }

    void jsonFileOfTheShownRows()
    {
        // Gives the company a GSTIN so the file's "gstin" member can be checked.
        TEST_EXEC("UPDATE company_settings SET gst = '29COMPANY000Z15' WHERE id = 1");
        addMayInvoices(fy);
        gstr_hsn_report w(fy, "26-27");
        PromptRecorder prompts;
        DesktopRecorder desktop;
        QTemporaryDir dir;
        const QString path = dir.filePath("hsn.json");
        // Although June is chosen last, the expected file name and "fp" are May's: the export
        // follows the shown month, not the chosen one.
        exportMayAfterChoosingJune(&w, "export_json_btn", prompts, path);

        // Two prompts: the save dialog, whose answer is path, and the success message.
        QCOMPARE(prompts.count(), 2);
        QCOMPARE(prompts.requests.at(0).title, QString("Save HSN Summary JSON"));
        QCOMPARE(prompts.requests.at(0).initialText, QString("HSN_Summary_May_2026.json"));
        QCOMPARE(prompts.last().title, QString("Exported"));
        QCOMPARE(prompts.last().text, "HSN Summary JSON exported successfully!\n\n" + path);
        // After a JSON export the folder holding the file is opened, not the file itself.
        QCOMPARE(desktop.opened, QStringList({dir.path()}));
        // Each table row becomes one object numbered from 1 in table order; the Total row is not
        // exported and csamt is always 0 here.
        const QJsonObject expected = parse(R"({"gstin": "29COMPANY000Z15", "fp": "052026",
          "hsn_summary": [
            {"num": 1, "hsn_sc": "3208", "desc": "PAINT", "uqc": "Liters", "qty": 2.5, "txval": 100,
             "camt": 14, "samt": 14, "iamt": 0, "csamt": 0},
            {"num": 2, "hsn_sc": "7318", "desc": "BOLT", "uqc": "Nos", "qty": 25, "txval": 1000,
             "camt": 10, "samt": 10, "iamt": 30, "csamt": 0},
            {"num": 3, "hsn_sc": "7318", "desc": "BOLT", "uqc": "Nos", "qty": 3, "txval": 1250,
             "camt": 112.5, "samt": 112.5, "iamt": 0, "csamt": 0},
            {"num": 4, "hsn_sc": "8483", "desc": "GEAR", "uqc": "Nos", "qty": 4, "txval": 2000,
             "camt": 0, "samt": 0, "iamt": 240, "csamt": 0}]})");
        // Guards against a parse failure, which would otherwise compare against an empty object.
        QVERIFY(!expected.isEmpty());
        COMPARE_JSON(readJson(path), expected);
    }

    void workbookOfTheShownRows()
    {
        addMayInvoices(fy);
        // An extra local line of 100 at 18 % whose item name starts with "=", to check it is
        // written as text and not as a formula.
        addInvoice(fy, {"INV/26-27/0010", QDate(2026, 5, 20), QVariant(), false,
                        {{1, 100, 18, "=1+1", "9999", "Nos"}}});
        gstr_hsn_report w(fy, "26-27");
        PromptRecorder prompts;
        DesktopRecorder desktop;
        QTemporaryDir dir;
        const QString path = dir.filePath("hsn.xlsx");
        exportMayAfterChoosingJune(&w, "export_excel_btn", prompts, path);

        QCOMPARE(prompts.count(), 2);
        QCOMPARE(prompts.requests.at(0).title, QString("Save Excel"));
        QCOMPARE(prompts.requests.at(0).initialText, QString("HSN_Summary_May_2026.xlsx"));
        QCOMPARE(prompts.requests.at(0).filter, QString("Excel Files (*.xlsx)"));
        QCOMPARE(prompts.last().title, QString("Exported"));
        QCOMPARE(prompts.last().text, "HSN Summary Excel exported successfully!\n\n" + path);
        // After an Excel export the file itself is opened.
        QCOMPARE(desktop.opened, QStringList({path}));

        XlsxSheet sheet;
        QCOMPARE(sheet.load(path), QString());
        // Row 1 is the title merged across the ten columns, row 2 is left empty, row 3 holds the
        // headers and the data starts at row 4.
        QCOMPARE(sheet.merges(), QStringList({"A1:J1"}));
        QCOMPARE(sheet.cell("A1").text, QString("HSN Summary Report - May 2026"));
        QVERIFY(sheet.cell("A1").style.bold);
        QCOMPARE(sheet.cell("A1").style.size, 13.0);
        QCOMPARE(sheet.row(2, 10), QStringList(10));
        QCOMPARE(sheet.row(3, 10), kHeaders);
        QCOMPARE(sheet.cell("J3").style.fill, QString("#d0d0d0"));
        // Five group rows (4 to 8) and the Total on row 9.
        QCOMPARE(sheet.lastRow(), 9);
        // In the workbook the amounts are numbers, so they read back without the table's fixed
        // decimals: 25, 1000, 10.
        QCOMPARE(sheet.row(5, 10), QStringList({"7318", "BOLT", "Nos", "25", "1000", "2.5%", "10",
                                                "2.5%", "10", "30"}));
        // The item named like a formula stays a text.
        QCOMPARE(sheet.row(8, 10), QStringList({"9999", "=1+1", "Nos", "1", "100", "9.0%", "9",
                                                "9.0%", "9", "0"}));
        // The rate columns are also written as text, like "9.0%".
        QVERIFY(sheet.cell("B8").isString);
        QVERIFY(sheet.cell("B8").formula.isEmpty());
        QVERIFY(sheet.cell("F8").isString);
        // Samples quantity, taxable, CGST, SGST and IGST cells across two rows: all numeric,
        // two-decimal format and thin border.
        for (const char *ref : {"D4", "E4", "G4", "I4", "J5"}) {
            QVERIFY2(sheet.cell(ref).isNumber, ref);
            QCOMPARE(sheet.cell(ref).style.numberFormat, QString("#,##0.00"));
            QVERIFY(sheet.cell(ref).style.thinBorder);
        }
        QCOMPARE(sheet.cell("D4").number, 2.5);
        QVERIFY(sheet.cell("A4").style.thinBorder);

        // The Total row, in the header's look, with 0 under the quantity.
        QCOMPARE(sheet.row(9, 10), QStringList({"Total", "", "", "0", "4450", "", "145.5", "",
                                                "145.5", "270"}));
        QVERIFY(sheet.cell("D9").isNumber);
        for (const char *ref : {"A9", "D9", "E9", "J9"}) {
            const XlsxStyle style = sheet.cell(ref).style;
            QVERIFY2(style.bold && style.thinBorder, ref);
            QCOMPARE(style.fill, QString("#d0d0d0"));
            QCOMPARE(style.alignment, QString("center"));
            QCOMPARE(style.numberFormat, QString());
        }
        // Expected widths of columns A to J; width() is 1-based.
        const QList<double> widths = {12, 25, 8, 12, 14, 10, 12, 10, 12, 12};
        for (int c = 0; c < widths.size(); ++c)
            QCOMPARE(sheet.width(c + 1), widths.at(c));

        // A file that cannot be written.
        prompts.clear();
        desktop.opened.clear();
        // The save dialog now answers a path in a folder that does not exist, so writing fails.
        prompts.answerText(dir.filePath("no_such_folder/hsn.xlsx"));
        click(&w, "export_excel_btn");
        QCOMPARE(prompts.last().kind, PromptRequest::Warning);
        QCOMPARE(prompts.last().title, QString("Error"));
        QCOMPARE(prompts.last().text, QString("Failed to save Excel file."));
        QVERIFY(desktop.opened.isEmpty());
    }
};

KORVANE_TEST(TestHsn)
#include "tst_hsn.moc"
