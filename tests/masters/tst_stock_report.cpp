/*
 * Exercises inventory_stock_report, which shows one row per item with a column for each day of a
 * chosen month. The month and year choosers start at the fixed clock's month. Show rebuilds the
 * day columns for the chosen month and fills each item's net movement per day and a line total.
 * Purchases add and invoices and stock-reducing estimates take away, and All, Reduction and
 * Addition modes pick which to count. Figures are coloured green or red. The helpers insert
 * one-line documents straight into the database. A search narrows the items. Export writes the
 * report last shown, which Reset clears.
 */
#include "common/clock.h"
#include "common/colours.h"
#include "grid_helpers.h"
#include "masters/inventory_stock_report.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "support/window_look.h"
#include "support/xlsx_reader.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace GridTest;

namespace {
// The fixed day makes March 2026 the default choice of both choosers.
const QDate kToday(2026, 3, 15);

int addItem(const QString &name)
{
    return TestDb::insertId("INSERT INTO raw_material_items (name) VALUES (:n) RETURNING id",
                            {{"n", name}});
}

// A document of one line; `flags` are extra "column = value" settings of its header.
void purchase(const QDate &date, const QVariant &item, double qty, bool deleted = false)
{
    // Each purchase is a header plus one line; passing an empty QVariant as item gives a line
    // without an item.
    const int id = TestDb::insertId("INSERT INTO purchases (purchase_no, date, is_deleted) "
                                    "VALUES ('B', :d, :x) RETURNING id",
                                    {{"d", date}, {"x", deleted}});
    TestDb::exec("INSERT INTO purchase_items (purchase_id, item_id, qty) VALUES (:p, :i, :q)",
                 {{"p", id}, {"i", item}, {"q", qty}});
}

void invoice(const QDate &date, const QVariant &item, double qty, bool cancelled = false,
             bool deleted = false)
{
    // The counter is static, so numbers keep rising across tests even though init resets the
    // database, and each invoice number stays unique.
    static int number = 0;
    const int id = TestDb::insertId(
        "INSERT INTO invoices (invoice_no, date, is_cancelled, is_deleted) "
        "VALUES (:n, :d, :c, :x) RETURNING id",
        {{"n", QString("INV/%1").arg(++number)}, {"d", date}, {"c", cancelled}, {"x", deleted}});
    TestDb::exec("INSERT INTO invoice_items (invoice_id, item_id, qty) VALUES (:p, :i, :q)",
                 {{"p", id}, {"i", item}, {"q", qty}});
}

void estimate(const QDate &date, const QVariant &item, double qty, bool reduceStock)
{
    // The counter is static, for the same reason as the invoice counter, so each estimate number
    // stays unique.
    static int number = 0;
    const int id = TestDb::insertId(
        "INSERT INTO estimates (estimate_no, date, reduce_stock) VALUES (:n, :d, :r) RETURNING id",
        {{"n", QString("EST/%1").arg(++number)}, {"d", date}, {"r", reduceStock}});
    TestDb::exec("INSERT INTO estimate_items (estimate_id, item_id, qty) VALUES (:p, :i, :q)",
                 {{"p", id}, {"i", item}, {"q", qty}});
}

// Months and years are chosen by item data (the month number 1 to 12 and the year itself), and the
// mode by its radio button's object name.
void choose(QWidget *w, int month, int year, const char *mode = "radio_all")
{
    auto *months = w->findChild<QComboBox *>("month_combo");
    months->setCurrentIndex(months->findData(month));
    auto *years = w->findChild<QComboBox *>("year_combo");
    years->setCurrentIndex(years->findData(year));
    w->findChild<QRadioButton *>(mode)->setChecked(true);
}

QStringList headers(QTableWidget *t)
{
    QStringList h;
    for (int c = 0; c < t->columnCount(); ++c)
        h << t->horizontalHeaderItem(c)->text();
    return h;
}

// "text colour" of a cell, or "<none>".
QString shown(QTableWidget *t, int row, int column)
{
    const QTableWidgetItem *item = t->item(row, column);
    if (!item)
        return "<none>";
    const QColor c = item->foreground().color();
    // Any colour other than the two status colours prints as ?.
    const QString colour = c == StatusColour::Red ? "red" : c == StatusColour::Green ? "green" : "?";
    return item->text() + " " + colour;
}
} // namespace

class TestStockReport : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void choosersAndDayColumns()
    {
        inventory_stock_report w(1, "25-26");
        auto *t = table(&w, "inventory_stockreport");
        auto *months = w.findChild<QComboBox *>("month_combo");
        auto *years = w.findChild<QComboBox *>("year_combo");
        QCOMPARE(months->count(), 12);
        QCOMPARE(months->itemText(0), QString("January"));
        QCOMPARE(months->currentText(), QString("March"));
        QCOMPARE(months->currentData().toInt(), 3);
        QStringList yearTexts;
        for (int i = 0; i < years->count(); ++i)
            yearTexts << years->itemText(i);
        // With the clock in 2026, the year chooser offers 2024 to 2027 and selects 2026.
        QCOMPARE(yearTexts, QStringList({"2024", "2025", "2026", "2027"}));
        QCOMPARE(years->currentData().toInt(), 2026);
        QVERIFY(w.findChild<QRadioButton *>("radio_all")->isChecked());
        // Before Show there are three fixed columns and 31 day columns, and no rows.
        QCOMPARE(t->columnCount(), 34);
        QCOMPARE(t->rowCount(), 0);
        QCOMPARE(headers(t).last(), QString("31"));

        choose(&w, 2, 2024);
        click(&w, "show_btn");
        // February 2024 is a leap month: 3 + 29 = 32 columns.
        QCOMPARE(t->columnCount(), 32);
        QCOMPARE(headers(t).mid(0, 4), QStringList({"SL No", "Item Name", "Line Total", "01"}));
        QCOMPARE(headers(t).last(), QString("29"));
        // The name column is 220 pixels wide and a day column 42.
        QCOMPARE(t->horizontalHeader()->sectionSize(1), 220);
        QCOMPARE(t->horizontalHeader()->sectionSize(31), 42);
        choose(&w, 4, 2026);
        click(&w, "show_btn");
        QCOMPARE(headers(t).last(), QString("30"));
        choose(&w, 2, 2025);
        click(&w, "show_btn");
        QCOMPARE(headers(t).last(), QString("28"));

        // Reset keeps the columns, drops the rows and chooses today again.
        choose(&w, 7, 2024, "radio_red");
        w.findChild<QLineEdit *>("search_itemEdit")->setText("x");
        click(&w, "reset_btn");
        QCOMPARE(headers(t).last(), QString("28"));
        QCOMPARE(months->currentData().toInt(), 3);
        QCOMPARE(years->currentData().toInt(), 2026);
        QVERIFY(w.findChild<QRadioButton *>("radio_all")->isChecked());
        QCOMPARE(w.findChild<QLineEdit *>("search_itemEdit")->text(), QString());
    }

    // The window's own buttons are white on colour; a box opened on it keeps
    // the platform's look, or its buttons would be white on light grey.
    void boxesKeepThePlatformLook()
    {
        inventory_stock_report w(1, "25-26");
        // Polishing applies the window's style before the palettes are read.
        w.ensurePolished();
        for (const char *name : {"show_btn", "reset_btn", "print_list_btn", "close_btn"})
            QCOMPARE(w.findChild<QPushButton *>(name)->palette().color(QPalette::ButtonText),
                     QColor(Qt::white));
        QVERIFY(WindowLook::boxButtonText(&w) != QColor(Qt::white));
    }

    void modes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("day5");
        QTest::addColumn<QString>("total");
        // Each row pairs a mode with the expected day-5 cell and line total. On the 5th, 10 are
        // bought and 4 invoiced, so All nets +6, Reduction shows 4 in red with a total of -4, and
        // Addition shows 10.
        QTest::newRow("all") << "radio_all" << "6.000 green" << "6.000 green";
        QTest::newRow("reduction") << "radio_red" << "4.000 red" << "-4.000 red";
        QTest::newRow("addition") << "radio_add" << "10.000 green" << "10.000 green";
    }

    void modes()
    {
        QFETCH(QString, mode);
        QFETCH(QString, day5);
        QFETCH(QString, total);
        const int bolt = addItem("Bolt");
        purchase(QDate(2026, 2, 5), bolt, 10);
        invoice(QDate(2026, 2, 5), bolt, 4);
        inventory_stock_report w(1, "25-26");
        auto *t = table(&w, "inventory_stockreport");
        choose(&w, 2, 2026, qPrintable(mode));
        click(&w, "show_btn");
        QCOMPARE(t->rowCount(), 1);
        QCOMPARE(cell(t, 0, 0), QString("1"));
        QCOMPARE(cell(t, 0, 1), QString("Bolt"));
        QCOMPARE(t->item(0, 1)->data(Qt::UserRole).toInt(), bolt);
        // Day columns start at column 3 with 01, so column 7 is the 5th.
        QCOMPARE(shown(t, 0, 7), day5); // "05"
        QCOMPARE(shown(t, 0, 2), total);
        QVERIFY(t->item(0, 2)->font().bold());
        QCOMPARE(t->item(0, 2)->font().family(), QString("Arial"));
        QCOMPARE(t->item(0, 7)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        // Every day cell other than the 5th is absent rather than empty.
        for (int c = 3; c < t->columnCount(); ++c) {
            if (c != 7)
                QVERIFY(!t->item(0, c));
        }
    }

    void countsOnlyStandingDocumentsOfTheMonth()
    {
        const int bolt = addItem("Bolt");
        const int nut = addItem("Nut");
        const int pin = addItem("Pin's Head");
        const int idle = addItem("Idle");
        const QDate d(2024, 2, 29);
        // For Bolt, only the stock-reducing estimate of 2.5 on 29 February 2024 counts. Cancelled
        // and deleted documents, estimates that keep stock, other months, other years and lines
        // without an item are all left out.
        invoice(d, bolt, 1, /*cancelled=*/true);
        invoice(d, bolt, 2, false, /*deleted=*/true);
        purchase(d, bolt, 3, /*deleted=*/true);
        estimate(d, bolt, 4, /*reduceStock=*/false);
        estimate(d, bolt, 2.5, true);              // counted
        purchase(QDate(2024, 3, 1), bolt, 100);     // next month
        purchase(QDate(2023, 2, 10), bolt, 100);    // same month, other year
        purchase(d, QVariant(), 9);                 // a line without an item
        purchase(QDate(2024, 2, 1), nut, 3);        // cancels out on the 1st
        invoice(QDate(2024, 2, 1), nut, 3);
        purchase(QDate(2024, 2, 10), pin, 0.5);
        purchase(QDate(2024, 2, 10), pin, 0.25);
        invoice(QDate(2024, 2, 11), pin, 2);
        Q_UNUSED(idle);

        // A year id and name that match no data still give the same rows.
        inventory_stock_report w(99, "99-00"); // the working year has no effect
        auto *t = table(&w, "inventory_stockreport");
        choose(&w, 2, 2024);
        click(&w, "show_btn");
        QCOMPARE(column(t, 1), QStringList({"Bolt", "Nut", "Pin's Head"}));
        QCOMPARE(column(t, 0), QStringList({"1", "2", "3"}));
        // Column 31 is the 29th (3 + 28), shown as a red reduction, and the total is -2.5.
        QCOMPARE(shown(t, 0, 31), QString("2.500 red")); // the 29th
        QCOMPARE(shown(t, 0, 2), QString("-2.500 red"));
        // Nut's +3 and -3 on the 1st net to zero, which leaves no cell on that day and a green
        // zero total.
        QCOMPARE(shown(t, 1, 3), QString("<none>"));
        QCOMPARE(shown(t, 1, 2), QString("0.000 green"));
        // Pin gets 0.5 + 0.25 on the 10th (column 12) and 2 taken on the 11th (column 13), so the
        // total is 0.75 - 2 = -1.25. Idle, with no movement, is not listed.
        QCOMPARE(shown(t, 2, 12), QString("0.750 green"));
        QCOMPARE(shown(t, 2, 13), QString("2.000 red"));
        QCOMPARE(shown(t, 2, 2), QString("-1.250 red"));

        // The search matches part of the name in any case; a quote is plain text.
        w.findChild<QLineEdit *>("search_itemEdit")->setText(" pin'S ");
        click(&w, "show_btn");
        QCOMPARE(column(t, 1), QStringList({"Pin's Head"}));
        QCOMPARE(column(t, 0), QStringList({"1"}));
        // A search of only spaces counts as no search.
        w.findChild<QLineEdit *>("search_itemEdit")->setText("   ");
        click(&w, "show_btn");
        QCOMPARE(t->rowCount(), 3);
    }

    void movementWorkbook()
    {
        TEST_EXEC("UPDATE company_settings SET company_name = 'Vasant Metals' WHERE id = 1");
        const int bolt = addItem("Bolt");
        const int nut = addItem("Nut");
        purchase(QDate(2026, 2, 3), bolt, 5);
        invoice(QDate(2026, 2, 3), bolt, 2);
        invoice(QDate(2026, 2, 28), bolt, 5);
        purchase(QDate(2026, 2, 1), nut, 3);
        invoice(QDate(2026, 2, 1), nut, 3);
        inventory_stock_report w(1, "25-26");
        PromptRecorder prompts;
        DesktopRecorder desktop;

        // Before any Show there is nothing to export, whatever rows exist.
        click(&w, "print_list_btn"); // nothing shown yet
        QCOMPARE(prompts.dump(), QString("warning Export: No data to export. Please click Show first."));

        choose(&w, 2, 2026);
        click(&w, "show_btn");
        // The choosers change after Show, but the export still uses February 2026 in All mode.
        choose(&w, 5, 2025, "radio_red"); // changed after Show: the sheet keeps the shown report
        QTemporaryDir dir;
        const QString path = dir.filePath("movement.xlsx");
        prompts.clear();
        prompts.answerText(path);
        click(&w, "print_list_btn");
        QCOMPARE(prompts.requests.at(1).text, "Stock report exported successfully to:\n" + path);
        QCOMPARE(desktop.opened, QStringList({path}));

        XlsxSheet sheet;
        QCOMPARE(sheet.load(path), QString());
        QCOMPARE(sheet.cell("A1").text, QString("Stock Report - February 2026 (All)"));
        QCOMPARE(sheet.cell("A1").style.size, 14.0);
        // The title rows are merged over 31 columns, A to AE: 3 fixed columns plus 28 days.
        QCOMPARE(sheet.merges(), QStringList({"A1:AE1", "A2:AE2"}));
        QCOMPARE(sheet.cell("A2").text, QString("Vasant Metals"));
        QVERIFY(!sheet.cell("A3").exists);
        const QStringList head = sheet.row(4, 31);
        QCOMPARE(head.mid(0, 4), QStringList({"SL No", "Item Name", "Line Total", "01"}));
        QCOMPARE(head.last(), QString("28"));
        QVERIFY(!sheet.cell(4, 32).exists);
        QCOMPARE(sheet.cell("AE4").style.fill, QString("#d0d0d0"));

        // Bolt: 3 green on the 3rd, 5 red on the 28th, total -2 red.
        QCOMPARE(sheet.row(5, 6), QStringList({"1", "Bolt", "-2", "", "", "3"}));
        // Here the serial number is written as a string, while the line total is a number with no
        // number format.
        QVERIFY(sheet.cell("A5").isString && sheet.cell("C5").isNumber);
        QCOMPARE(sheet.cell("C5").style.fontColor, QString("#c80000"));
        QCOMPARE(sheet.cell("C5").style.numberFormat, QString());
        QVERIFY(!sheet.cell("C5").style.bold);
        QCOMPARE(sheet.cell("F5").style.fontColor, QString("#009600"));
        // A reduction is written as a positive number and marked only by its red font.
        QCOMPARE(sheet.cell("AE5").number, 5.0);
        QCOMPARE(sheet.cell("AE5").style.fontColor, QString("#c80000"));
        const XlsxCell empty = sheet.cell("D5");
        // A blank day cell still gets the thin border.
        QVERIFY(empty.isBlank && empty.style.thinBorder);
        // Nut: cancelled out, total 0 in green.
        QCOMPARE(sheet.row(6, 4), QStringList({"2", "Nut", "0", ""}));
        QCOMPARE(sheet.cell("C6").style.fontColor, QString("#009600"));
        QCOMPARE(sheet.lastRow(), 6);

        // Fixed column widths are 8, 30 and 12, each day column is 7, and the column past the 28th
        // has no width set.
        QCOMPARE(sheet.width(1), 8.0);
        QCOMPARE(sheet.width(2), 30.0);
        QCOMPARE(sheet.width(3), 12.0);
        QCOMPARE(sheet.width(4), 7.0);
        QCOMPARE(sheet.width(31), 7.0);
        QCOMPARE(sheet.width(32), 0.0);

        // After Reset there is nothing to export.
        click(&w, "reset_btn");
        prompts.clear();
        click(&w, "print_list_btn");
        QCOMPARE(prompts.dump(), QString("warning Export: No data to export. Please click Show first."));
    }
};

KORVANE_TEST(TestStockReport)
#include "tst_stock_report.moc"
