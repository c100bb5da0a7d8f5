/*
 * Tests the purchase register export. One test places a line's tax in the CGST/SGST pair of its
 * rate. Others check the JSON export of a year's bill lines, filtered by date and supplier, and
 * the Excel workbook with its title, header, lines and summed Total row. The last checks what
 * happens when nothing matches or the query fails. Each test resets the database and fixes the
 * clock in init, Register seeds the data before the window opens, and setFilter sets the filter. A
 * click on print_stat_btn runs the export, whose chooser, file prompt and closing message
 * PromptRecorder answers from its queue and records in order.
 */
#include "bill_window.h"
#include "common/clock.h"
#include "purchase/purchase_register.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "support/xlsx_reader.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace BillTest;

namespace {
// These are the ten pair members of an exported line, in the order filledPairs walks them, so its
// result lists each cgst before its sgst and the lower rates first.
const QStringList kPairs = {"cgst_0", "sgst_0", "cgst_2.5", "sgst_2.5", "cgst_6",
                            "sgst_6", "cgst_9", "sgst_9",   "cgst_14",  "sgst_14"};

// The pair members that hold something other than 0, with their values.
QStringList filledPairs(const QJsonObject &line)
{
    QStringList filled;
    for (const QString &member : kPairs)
        if (line.value(member).toDouble() != 0)
            filled << member + '=' + QString::number(line.value(member).toDouble());
    return filled;
}

// Two suppliers, there before the window so that its filter offers them.
struct Suppliers {
    // Default member initializers run in declaration order, so ACME is added before ZENITH.
    // Register lists Suppliers before Window among its bases, so both suppliers exist before the
    // window is built and its supplier filter loads them.
    int acme = addSupplier("ACME", "27ACME0000A1Z5", "Local");
    int zenith = addSupplier("ZENITH", "29ZEN00000A1Z5", "IGST");
};

// The window's year with bills of both suppliers, and what must stay out of
// the register.
struct Register : Suppliers, Window {
    // Z/1 is inserted after A/1 but dated a day earlier, so the export's date order shows. DEL is
    // passed true, OLD belongs to another financial year though dated in May, and EMPTY has no
    // lines. None of these three may give a register line.
    Register()
    {
        addItem("GEAR", "8483", "Kgs", 18, 100);
        addItem("PLATE", "7208", "Nos", 5, 40);
        const int first = addBill("A/1", acme, fyId, QDate(2026, 5, 2), 2000);
        addLine(first, "PLATE", "2", "50", "5");
        addLine(first, "GEAR", "1.5", "100", "18");
        const int second = addBill("Z/1", zenith, fyId, QDate(2026, 5, 1), 500);
        addLine(second, "GEAR", "1", "100", "28");
        addLine(second, "PLATE", "1", "100", "12.5");
        addLine(second, "PLATE", "1", "100", "40");
        // This line has no item, so it exports with empty name, HSN and UOM; 3 at 10 gives a base
        // of 30 with no tax.
        addLine(second, QVariant(), "3", "10", "0");
        const int deleted = addBill("DEL", acme, fyId, QDate(2026, 5, 3), 1, true);
        addLine(deleted, "GEAR", "1", "1", "0");
        const int otherYear = addBill("OLD", acme, TestDb::addYear("25-26", QDate(2025, 4, 1),
                                                                   QDate(2026, 3, 31)),
                                      QDate(2026, 5, 3), 1);
        addLine(otherYear, "GEAR", "1", "1", "0");
        addBill("EMPTY", acme, fyId, QDate(2026, 5, 4), 0);
    }
};

// Filters the window's list by these dates (and supplier) without pressing Show.
void setFilter(Register &win, const QDate &from, const QDate &to, const QString &supplier = {})
{
    // Index 0 is used when no supplier is named, and the tests read it as every supplier. A named
    // supplier is looked up by its shown text.
    win.get<QDateEdit>("fromdateEdit")->setDate(from);
    win.get<QDateEdit>("todateEdit")->setDate(to);
    auto *combo = win.get<QComboBox>("company_combo");
    combo->setCurrentIndex(supplier.isEmpty() ? 0 : combo->findText(supplier));
}
} // namespace

class TestPurchaseRegister : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    // Only the whole part of a rate picks the pair, so 12.5 lands in the 6 % pair. Rates outside
    // 0, 5, 12, 18 and 28, such as 3 and 40, fill no pair.
    void taxGoesToThePairOfItsRate_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("pair");
        QTest::newRow("0") << 0.0 << "cgst_0";
        QTest::newRow("5") << 5.0 << "cgst_2.5";
        QTest::newRow("12") << 12.0 << "cgst_6";
        QTest::newRow("12.5 by its whole part") << 12.5 << "cgst_6";
        QTest::newRow("18") << 18.0 << "cgst_9";
        QTest::newRow("28") << 28.0 << "cgst_14";
        QTest::newRow("3 fills none") << 3.0 << "";
        QTest::newRow("40 fills none") << 40.0 << "";
    }
    void taxGoesToThePairOfItsRate()
    {
        QFETCH(double, rate);
        QFETCH(QString, pair);
        PurchaseRow row;
        row.baseAmount = 100.1;
        row.gstPercent = rate;
        // The three figures go to the CGST, SGST and IGST places. The igst member holds the whole
        // tax, 2.46, even when a pair is filled.
        PurchaseRegister::placeTax(row, 1.23, 1.23, 2.46);
        const QJsonObject line = PurchaseRegister::toJson({row}).first().toObject();
        // Every exported line has 22 members, whatever its rate; the JSON export below checks the
        // same count.
        QCOMPARE(line.size(), 22);
        const QString sgst = QString(pair).replace("cgst", "sgst");
        QCOMPARE(filledPairs(line),
                 pair.isEmpty() ? QStringList() : QStringList({pair + "=1.23", sgst + "=1.23"}));
        QCOMPARE(line.value("igst").toDouble(), 2.46);
        // The tax counted once, to the paisa.
        QCOMPARE(line.value("total_amount").toDouble(), 102.56);
    }

    // The first queued choice picks JSON, the first button, and the queued text is the path the
    // save dialog returns. The three requests are the chooser, the save dialog and the closing
    // message, and the file is then opened through the desktop recorder.
    void jsonHoldsTheYearsLines()
    {
        Register win;
        setFilter(win, QDate(2026, 5, 1), QDate(2026, 5, 31));
        PromptRecorder prompts;
        DesktopRecorder desktop;
        QTemporaryDir dir;
        const QString path = dir.filePath("register.json");
        prompts.answerChoice(0);
        prompts.answerText(path);
        win.click("print_stat_btn");

        QCOMPARE(prompts.requests[0].title, QString("Export Purchase Register"));
        QCOMPARE(prompts.requests[0].text, QString("Choose export format:"));
        QCOMPARE(prompts.requests[0].buttonLabels, QStringList({"JSON", "Excel", "Cancel"}));
        QCOMPARE(prompts.requests[1].title, QString("Save JSON"));
        QCOMPARE(prompts.requests[1].filter, QString("JSON Files (*.json)"));
        QCOMPARE(prompts.requests[2].title, QString("Exported"));
        QCOMPARE(prompts.requests[2].text, "JSON exported to:\n" + path);
        QCOMPARE(desktop.opened, QStringList{path});

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Worked lines: GEAR 1.5 at 100 gives 150, and 18 % of it is 27, split 13.5 and 13.5, for
        // 177. PLATE at 12.5 % gives 12.5 tax, split 6.25 each in the 6 % pair, for 112.5. PLATE
        // at 40 % fills no pair but still carries 40 as igst, for 140. Lines keep their insertion
        // order within a bill.
        const QJsonArray lines = QJsonDocument::fromJson(file.readAll()).array();
        // Bill date order: Z/1 (1 May) before A/1 (2 May); the rest stay out.
        QStringList seen;
        for (const QJsonValue &v : lines) {
            const QJsonObject o = v.toObject();
            QCOMPARE(o.size(), 22);
            QVERIFY(o.value("qty").isDouble() && o.value("igst").isDouble());
            seen << QStringList{o.value("invoice_no").toString(), o.value("invoice_date").toString(),
                                o.value("supplier_name").toString(), o.value("gst_no").toString(),
                                o.value("item_name").toString(), o.value("hsn_code").toString(),
                                o.value("uom").toString(),
                                QString::number(o.value("qty").toDouble()),
                                QString::number(o.value("base_amount").toDouble()),
                                QString::number(o.value("gst_percent").toDouble()),
                                filledPairs(o).join(' '),
                                QString::number(o.value("igst").toDouble()),
                                QString::number(o.value("total_amount").toDouble())}
                        .join('|');
        }
        QCOMPARE(seen, QStringList({
                           "Z/1|01-05-2026|ZENITH|29ZEN00000A1Z5|GEAR|8483|Kgs|1|100|28|"
                           "cgst_14=14 sgst_14=14|28|128",
                           "Z/1|01-05-2026|ZENITH|29ZEN00000A1Z5|PLATE|7208|Nos|1|100|12.5|"
                           "cgst_6=6.25 sgst_6=6.25|12.5|112.5",
                           "Z/1|01-05-2026|ZENITH|29ZEN00000A1Z5|PLATE|7208|Nos|1|100|40||40|140",
                           "Z/1|01-05-2026|ZENITH|29ZEN00000A1Z5||||3|30|0||0|30",
                           "A/1|02-05-2026|ACME|27ACME0000A1Z5|PLATE|7208|Nos|2|100|5|"
                           "cgst_2.5=2.5 sgst_2.5=2.5|5|105",
                           "A/1|02-05-2026|ACME|27ACME0000A1Z5|GEAR|8483|Kgs|1.5|150|18|"
                           "cgst_9=13.5 sgst_9=13.5|27|177",
                       }));

        // One supplier's lines only; an unwritable file says so.
        setFilter(win, QDate(2026, 5, 1), QDate(2026, 5, 31), "ACME");
        prompts.clear();
        prompts.answerChoice(0);
        // The folder does not exist, so writing fails and only the error box follows the chooser
        // and the save dialog.
        prompts.answerText(dir.filePath("no such folder/register.json"));
        win.click("print_stat_btn");
        QCOMPARE(prompts.last().title, QString("Error"));
        QCOMPARE(prompts.last().text, QString("Failed to save file."));
        prompts.clear();
        prompts.answerChoice(0);
        prompts.answerText(path);
        win.click("print_stat_btn");
        // The file is still open from the first read. Closing and reopening it reads the rewritten
        // contents from the start.
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray acme = QJsonDocument::fromJson(file.readAll()).array();
        // Only A/1's two lines come back. ACME's DEL and OLD bills stay out even under the
        // supplier filter.
        QCOMPARE(acme.size(), 2);
        QCOMPARE(acme.first().toObject().value("supplier_name").toString(), QString("ACME"));
    }

    void workbookLaysOutTheRegister()
    {
        // The company name is set before the window is built. The export's subtitle in A2 shows
        // it, followed by the filter's From and To dates.
        TEST_EXEC("UPDATE company_settings SET company_name = 'KORVANE WORKS'");
        Register win;
        setFilter(win, QDate(2026, 5, 2), QDate(2026, 5, 2)); // A/1 alone: two lines
        PromptRecorder prompts;
        DesktopRecorder desktop;
        QTemporaryDir dir;
        const QString path = dir.filePath("register.xlsx");
        prompts.answerChoice(1);
        prompts.answerText(path);
        win.click("print_stat_btn");
        QCOMPARE(prompts.requests[1].title, QString("Save Excel"));
        QCOMPARE(prompts.last().text, "Purchase Register exported to:\n" + path);
        QCOMPARE(desktop.opened, QStringList{path});

        XlsxSheet sheet;
        QCOMPARE(sheet.load(path), QString());
        QCOMPARE(sheet.cell("A1").text, QString("Purchase Register"));
        QVERIFY(sheet.cell("A1").style.bold);
        QCOMPARE(sheet.cell("A1").style.size, 13.0);
        QCOMPARE(sheet.cell("A2").text, QString("KORVANE WORKS | 02-05-2026 to 02-05-2026"));
        QVERIFY(sheet.cell("A2").style.bold);
        // The title and subtitle rows are merged from A to V, while the header and lines fill 23
        // columns, A to W, with row 3 left blank between them.
        QVERIFY(sheet.merges().contains("A1:V1"));
        QVERIFY(sheet.merges().contains("A2:V2"));
        QCOMPARE(sheet.row(3, 23), QStringList(23, QString()));
        QCOMPARE(sheet.row(4, 23),
                 QStringList({"SL No", "Invoice No", "Invoice Date", "Supplier Name",
                              "Item Description", "Qty", "UOM", "Base Amount", "GST %", "CGST 0%",
                              "SGST 0%", "CGST 2.5%", "SGST 2.5%", "CGST 6%", "SGST 6%", "CGST 9%",
                              "SGST 9%", "CGST 14%", "SGST 14%", "IGST", "Total Amount", "GST No",
                              "HSN Code"}));
        const XlsxStyle head = sheet.cell("W4").style;
        QVERIFY(head.bold && head.thinBorder && head.wrap);
        QCOMPARE(head.fill, QString("#d0d0d0"));
        QCOMPARE(head.alignment, QString("center"));

        // This is A/1's first line: PLATE 2 at 50 gives a base of 100, and 5 % gives 2.5 in each
        // of CGST 2.5 % and SGST 2.5 %, 5 as IGST and 105 in all. SL No starts at 1 and is stored
        // as a number.
        QCOMPARE(sheet.row(5, 23),
                 QStringList({"1", "A/1", "02-05-2026", "ACME", "PLATE", "2", "Nos", "100", "5",
                              "0", "0", "2.5", "2.5", "0", "0", "0", "0", "0", "0", "5", "105",
                              "27ACME0000A1Z5", "7208"}));
        QVERIFY(sheet.cell("A5").isNumber);
        // The cell's text is the stored value 1.5; the two-place display comes from its number
        // format only.
        QCOMPARE(sheet.cell("F6").text, QString("1.5"));
        QCOMPARE(sheet.cell("F6").style.numberFormat, QString("#,##0.00"));
        QCOMPARE(sheet.cell("I6").style.numberFormat, QString("#,##0.00"));
        QVERIFY(sheet.cell("B5").isString && sheet.cell("B5").style.thinBorder);

        // The Total row: computed sums, no formulas.
        QCOMPARE(sheet.row(7, 23),
                 QStringList({"Total", "", "", "", "", "", "", "250", "", "0", "0", "2.5", "2.5",
                              "0", "0", "13.5", "13.5", "0", "0", "32", "282", "", ""}));
        // The Total row sums the two lines: base 100 + 150 = 250, IGST 5 + 27 = 32 and total 105 +
        // 282 − 105 = 282 (105 + 177). The 2.5 % and 9 % pairs carry 2.5 and 13.5. With lines in
        // rows 5 and 6, the Total row is row 7 and the last one.
        QCOMPARE(sheet.lastRow(), 7);
        for (int c = 1; c <= 23; ++c) {
            const XlsxCell total = sheet.cell(7, c);
            QVERIFY(total.formula.isEmpty());
            QVERIFY(total.style.bold && total.style.thinBorder);
            QCOMPARE(total.style.fill, QString("#e8e8e8"));
            QCOMPARE(total.style.numberFormat, QString("#,##0.00"));
        }
        const QList<double> widths = {6,  18, 12, 25, 25, 8,  8,  12, 7,  10, 10, 10,
                                      10, 10, 10, 10, 10, 10, 10, 10, 10, 18, 12};
        for (int c = 1; c <= 23; ++c)
            QCOMPARE(sheet.width(c), widths[c - 1]);
    }

    void oneRowPutsTheTotalInRowSix()
    {
        Register win;
        setFilter(win, QDate(2026, 5, 1), QDate(2026, 5, 31), "ZENITH");
        // The filter is set first, but the register is queried only on the click, so the deletion
        // counts. Across all bills it leaves only Z/1's GEAR line at 28 %.
        TEST_EXEC("DELETE FROM purchase_items WHERE tax_percent <> 28");
        PromptRecorder prompts;
        DesktopRecorder desktop;
        QTemporaryDir dir;
        prompts.answerChoice(1);
        prompts.answerText(dir.filePath("one.xlsx"));
        win.click("print_stat_btn");
        XlsxSheet sheet;
        QCOMPARE(sheet.load(dir.filePath("one.xlsx")), QString());
        QCOMPARE(sheet.lastRow(), 6);
        QCOMPARE(sheet.cell("A6").text, QString("Total"));
        // Column S is SGST 14 %. 100 at 28 % gives 28, split 14 and 14.
        QCOMPARE(sheet.cell("S6").number, 14.0);
    }

    void nothingToExport()
    {
        Register win;
        PromptRecorder prompts;
        DesktopRecorder desktop;

        // Cancel, or a closed chooser: nothing asked, nothing written.
        prompts.answerChoice(2);
        win.click("print_stat_btn");
        // No answer is left in the queue, so this chooser is closed unanswered. It must act like
        // Cancel and ask nothing further.
        win.click("print_stat_btn"); // the recorder closes the box
        QCOMPARE(prompts.count(), 2);
        QCOMPARE(prompts.titles(), QStringList(2, "Export Purchase Register"));

        // From after To, in either format.
        setFilter(win, QDate(2026, 5, 31), QDate(2026, 5, 1));
        // From after To matches no bill, so either format stops after the chooser with the warning
        // and never opens a save dialog.
        for (int format : {0, 1}) {
            prompts.clear();
            prompts.answerChoice(format);
            win.click("print_stat_btn");
            QCOMPARE(prompts.count(), 2);
            QCOMPARE(prompts.last().kind, PromptRequest::Warning);
            QCOMPARE(prompts.last().title, QString("Export"));
            QCOMPARE(prompts.last().text, QString("No data to export for selected filter."));
        }

        // A statement that fails says why.
        QVERIFY(TestDb::ddl("ALTER TABLE purchase_items RENAME COLUMN tax_percent TO gst"));
        setFilter(win, QDate(2026, 5, 1), QDate(2026, 5, 31));
        prompts.clear();
        prompts.answerChoice(0);
        win.click("print_stat_btn");
        QCOMPARE(prompts.last().title, QString("Error"));
        // The renamed column makes the register's statement fail. The error box carries the
        // database's text naming the column, and no file is opened.
        QVERIFY2(prompts.last().text.contains("tax_percent"), qPrintable(prompts.dump()));
        QVERIFY(desktop.opened.isEmpty());
    }
};

KORVANE_TEST(TestPurchaseRegister)
#include "tst_purchase_register.moc"
