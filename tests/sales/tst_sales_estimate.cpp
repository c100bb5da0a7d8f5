/*
 * Drives the estimate window through its test Window wrapper against a freshly reset test database
 * and a fixed clock. It checks estimate numbering, line and net totals, and saving, updating,
 * deleting, listing and printing of estimates. Fixtures go in either through helpers such as
 * saveEstimate and addStockedItem or straight into the tables with insertEstimate. Results are
 * read back with countOf, rowsOf and stockOf. Message boxes are recorded rather than shown, so
 * each test compares their dump. Each slot starts from init, so estimate numbers start again at
 * 0001 and dates can be compared exactly.
 */
#include "common/clock.h"
#include "common/valuelists.h"
#include "estimate_window.h"
#include "support/rows_of.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTest>

using namespace EstimateTest;

namespace {
// Runs a query whose single value is a count and returns it as an int.
int countOf(const char *sql) { return TestDb::scalar(QString::fromLatin1(sql)).toInt(); }

// An estimate written straight into the table: a fixture with its own date.
int insertEstimate(int fyId, const QString &no, const QDate &date, const QString &customer,
                   double total, bool deleted = false)
{
    // Phone, address and a reduce_stock of TRUE are the same for every fixture; the returned id
    // lets tests attach lines to the estimate or delete it.
    return TestDb::insertId("INSERT INTO estimates (estimate_no, customer_name, phone, address, "
                            "fy_id, date, total_amount, reduce_stock, is_deleted) VALUES (:no, "
                            ":c, '98200 11111', 'Mill Road', :fy, :d, :t, TRUE, :del) RETURNING id",
                            {{"no", no}, {"c", customer}, {"fy", fyId}, {"d", date},
                             {"t", total}, {"del", deleted}});
}
} // namespace

class TestSalesEstimate : public QObject {
    Q_OBJECT

private slots:
    // The database is emptied before each slot, so no estimate exists and numbering restarts; the
    // clock is fixed at 10:00 on kToday, which the expectations below give as 14 December 2026.
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    // A null date-time unfixes the clock so later test classes see real time again.
    void cleanup() { Clock::setFixed(QDateTime()); }

    void opensAsANewEstimate()
    {
        TEST_EXEC("INSERT INTO customers (name) VALUES ('ZETA WORKS'), ('ACME')");
        Window win;
        // This is the first number of the 26-27 year, since no estimate exists yet.
        QCOMPARE(win.edit("estnoEdit")->text(), QString("EST/26-27/0001"));
        QCOMPARE(win.get<QDateEdit>("estdateEdit")->date(), kToday);
        // The list's from date opens at the start of the financial year, and its to date opens at
        // today.
        QCOMPARE(win.get<QDateEdit>("fromdateEdit")->date(), QDate(2026, 4, 1));
        QCOMPARE(win.get<QDateEdit>("todateEdit")->date(), kToday);
        QVERIFY(!win.reduceStock()->isChecked());
        QCOMPARE(win.reduceStock()->text(), QString("Reduce From \nStock"));
        // With no lines typed, the net field is empty rather than 0.00.
        QCOMPARE(win.net(), QString());

        QTableWidget *t = win.table();
        QCOMPARE(t->rowCount(), 2);
        QStringList headers;
        for (int c = 0; c < t->columnCount(); ++c)
            headers << t->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, QStringList({"SL No", "Item Description", "Qty", "UOM", "Rate", "Total"}));
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(win.cell(row, Serial), QString::number(row + 1));
            QVERIFY(win.itemEdit(row));
            QCOMPARE(win.combo(row, Unit)->currentText(), QString("Nos"));
            QCOMPARE(win.combo(row, Unit)->count(), int(UNIT_LIST.size()));
        }
        QStringList listHeaders;
        for (int c = 0; c < win.list()->columnCount(); ++c)
            listHeaders << win.list()->horizontalHeaderItem(c)->text();
        QCOMPARE(listHeaders,
                 QStringList({"Estimate No", "Estimate Date", "Customer Name", "Amount"}));
        // The filter starts with "All Customers" carrying -1, then lists customers by name, so
        // ACME comes before ZETA WORKS though it was inserted after it.
        auto *filter = win.get<QComboBox>("company_combo");
        QCOMPARE(filter->count(), 3);
        QCOMPARE(filter->itemText(0), QString("All Customers"));
        QCOMPARE(filter->itemData(0).toInt(), -1);
        QCOMPARE(filter->itemText(1), QString("ACME"));
    }

    void netTotalInWholeRupees_data()
    {
        QTest::addColumn<QStringList>("lines"); // "name|qty|rate"
        QTest::addColumn<QString>("net");
        // The net is the sum of the lines rounded to whole rupees, half away from zero: 100.25 +
        // 200.25 = 300.50 gives 301.00, and -0.50 gives -1.00.
        QTest::newRow("two quarter-paise lines") << QStringList{"A|1|100.25", "B|1|200.25"}
                                                 << "301.00";
        QTest::newRow("half a rupee goes up") << QStringList{"A|1|0.50"} << "1.00";
        QTest::newRow("minus half goes down") << QStringList{"A|-1|0.50"} << "-1.00";
        // "1,5" counts as 0, so only 2 × 3.5 = 7.00 is summed.
        QTest::newRow("a comma is no number") << QStringList{"A|1,5|10", "B|2|3.5"} << "7.00";
        // 3 × 1000000000.25 = 3000000000.75 rounds to 3000000001, which is past the range of a
        // 32-bit int.
        QTest::newRow("above 2^31 rupees") << QStringList{"A|3|1000000000.25"}
                                           << "3000000001.00";
    }
    void netTotalInWholeRupees()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, net);
        Window win;
        for (int r = 0; r < lines.size(); ++r) {
            const QStringList parts = lines[r].split('|');
            win.typeLine(r, parts[0], parts[1], parts[2]);
        }
        QCOMPARE(win.net(), net);
    }

    void emptiedNameStopsCounting()
    {
        Window win;
        win.typeLine(0, "BOLT", "2", "10");
        win.typeLine(1, "NUT", "1", "5");
        QCOMPARE(win.net(), QString("25.00"));
        // Clearing the item name and finishing the edit empties that line's total and drops its 2
        // × 10 from the net, leaving the nut's 5.
        win.itemEdit(0)->clear();
        emit win.itemEdit(0)->editingFinished();
        QCOMPARE(win.cell(0, Total), QString());
        QCOMPARE(win.net(), QString("5.00"));
    }

    void itemPickFillsUnitAndRate()
    {
        addItem("HEX BOLT", "7318", "Kgs", 18, 125);
        addItem("WASHER", "7319", "Boxes", 12, 0);
        Window win;
        // Typing "bolt" and picking HEX BOLT copies the master unit Kgs and the rate 125 into the
        // row; the quantity stays empty, so the total reads 0.00 until a quantity is typed, then 2
        // × 125 = 250.00.
        pick(win.itemEdit(0), "bolt", "HEX BOLT");
        QCOMPARE(win.row(0), QStringList({"HEX BOLT", "", "Kgs", "125.000", "0.00"}));
        win.setCell(0, Qty, "2");
        QCOMPARE(win.cell(0, Total), QString("250.00"));

        // A master rate of 0 sets the unit only.
        win.setCell(1, Rate, "9.5");
        // Setting the text and emitting editingFinished stands for leaving the cell without
        // picking from the list.
        win.itemEdit(1)->setText("WASHER");
        emit win.itemEdit(1)->editingFinished();
        QCOMPARE(win.row(1), QStringList({"WASHER", "", "Boxes", "9.5", "0.00"}));
    }

    // Return in the item cell, or leaving it, right after a load or a pick
    // keeps the unit and rate stored or typed since; another name fills the
    // row from the master.
    void itemCellKeepsWhatTheLineHolds_data() { itemCellEndings_data(); }
    void itemCellKeepsWhatTheLineHolds()
    {
        addBoltAndNut();
        Window win;
        // The shared endings check loads, types over and reads back the row through these hooks;
        // shown returns the row's unit and rate, and nut holds the unit and rate expected when the
        // row is filled from the nut's master entry.
        checkItemCellEndings(
            win, {.load =
                      [&win] {
                          saveEstimate(win.fyId, "ACME", {{"HEX BOLT", 10, "Nos", 50}});
                          win.w.loadEstimateList();
                          win.choose("EST/26-27/0001");
                      },
                  .typeOver =
                      [&win] {
                          win.combo(0, Unit)->setCurrentText("Nos");
                          win.setCell(0, Rate, "50");
                      },
                  .shown = [&win] { return win.row(0).mid(2, 2); },
                  .nut = QStringList{"Boxes", "3.000"}});
    }

    void saveNeedsACustomerName()
    {
        Window win;
        // A name of spaces alone counts as missing, so the save stops before writing or printing
        // anything.
        win.edit("customerNameEdit")->setText("   ");
        win.typeLine(0, "BOLT", "1", "10");
        win.click("save_btn");
        QCOMPARE(win.prompts.dump(), QString("warning Error: Please enter customer name."));
        QCOMPARE(countOf("SELECT count(*) FROM estimates"), 0);
        // No converter call means that no page was printed.
        QVERIFY(FakeConverter::arguments(win.folder).isEmpty());
    }

    void saveStoresPrintsAndClears()
    {
        addStockedItem("HEX BOLT", 10);
        Window win;
        // Surrounding spaces are trimmed at save, while the quote marks and %4 are stored as
        // typed.
        win.edit("customerNameEdit")->setText("  O'Brien \"%4\"  ");
        win.edit("phoneEdit")->setText("98200 11111");
        win.address()->setPlainText("12 Mill Road\nPune\n");
        win.get<QDateEdit>("estdateEdit")->setDate(QDate(2026, 12, 1)); // printed, never stored
        win.typeLine(0, "HEX BOLT", "2.5", "100", "Kgs");
        // This line has no master item, so it keeps the default unit Nos.
        win.typeLine(1, "PIN 'A' %1", "3", "0.75");
        win.typeLine(2, "hex bolt", "1", "1"); // not the master's name exactly
        win.reduceStock()->setChecked(true);
        // 2.5 × 100 + 3 × 0.75 + 1 × 1 = 253.25, which is shown rounded to 253.00 and stored as
        // 253.
        QCOMPARE(win.net(), QString("253.00"));
        TEST_EXEC("INSERT INTO customers (name) VALUES ('NEW CO')");
        win.click("save_btn");

        QCOMPARE(win.prompts.dump(), QString("information Saved: Estimate saved successfully."));
        // QString::arg fills only %1, the lowest marker, with the year id, so the name's %4 stays
        // literal; the address loses its trailing newline, and the stored date is today rather
        // than the date field's day.
        QCOMPARE(rowsOf("SELECT estimate_no, customer_name, phone, address, fy_id, date, "
                        "total_amount, reduce_stock, is_deleted FROM estimates"),
                 QStringList{QString("EST/26-27/0001|O'Brien \"%4\"|98200 11111|12 Mill Road\n"
                                     "Pune|%1|2026-12-14|253|true|false")
                                 .arg(win.fyId)});
        // Only the line named exactly as the master gets an item_id; the lowercase line and the
        // free-text line join to no item.
        QCOMPARE(rowsOf("SELECT e.item_name, r.name, e.qty, e.uom, e.rate, e.total FROM "
                        "estimate_items e LEFT JOIN raw_material_items r ON r.id = e.item_id "
                        "ORDER BY e.id"),
                 QStringList({"HEX BOLT|HEX BOLT|2.5|Kgs|100|250", "PIN 'A' %1||3|Nos|0.75|2.25",
                              "hex bolt||1|Nos|1|1"}));
        // Only the linked line takes stock: 10 − 2.5 = 7.5.
        QCOMPARE(stockOf("HEX BOLT"), QString("7.5"));
        // The one customer row is NEW CO, inserted by the test itself; saving does not add the
        // typed customer.
        QCOMPARE(countOf("SELECT count(*) FROM customers"), 1); // the customer is typed text

        // Printed under the stored number, with the date field's day.
        const QString page = QString::fromUtf8(FakeConverter::read(win.folder, "seen.html"));
        QVERIFY(page.contains("<b>Est No:</b> EST/26-27/0001"));
        QVERIFY(page.contains("<b>Date:</b> 01-12-2026"));
        // The printed file is handed to the desktop to open.
        QCOMPARE(win.desktop.opened, QStringList{win.folder.file("estimate.pdf")});

        // Cleared for the next one; the list shows the stored day.
        QCOMPARE(win.edit("estnoEdit")->text(), QString("EST/26-27/0002"));
        QCOMPARE(win.get<QDateEdit>("estdateEdit")->date(), kToday);
        QCOMPARE(win.texts({"customerNameEdit", "phoneEdit", "netTotalEdit"}),
                 QStringList({"", "", ""}));
        QCOMPARE(win.address()->toPlainText(), QString());
        QVERIFY(!win.reduceStock()->isChecked());
        // After the save, the table is back to two blank rows with the unit Nos.
        QCOMPARE(win.table()->rowCount(), 2);
        QCOMPARE(win.row(0), QStringList({"", "", "Nos", "", ""}));
        const QList<QStringList> listed{
            {"EST/26-27/0001", "14-12-2026", "O'Brien \"%4\"", "253.00"}};
        // The list shows the stored day, 14-12-2026, not the printed 01-12-2026.
        QCOMPARE(win.listRows(), listed);
        // A customer added elsewhere before the save is offered after it.
        pick(win.edit("customerNameEdit"), "new", "NEW CO");
    }

    void updateMovesStockByBothFlags_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("stock");
        // BOLT 20, saved with 5, updated to 3.
        QTest::newRow("ticked, stays ticked") << true << true << "17";
        QTest::newRow("ticked, now unticked: all back") << true << false << "20";
        QTest::newRow("unticked, now ticked: new lines out") << false << true << "17";
        QTest::newRow("unticked, stays unticked") << false << false << "20";
    }
    void updateMovesStockByBothFlags()
    {
        QFETCH(bool, stored);
        QFETCH(bool, ticked);
        QFETCH(QString, stock);
        addStockedItem("BOLT", 20);
        // NUT is a master item without a stock row; the count of stock rows checked below shows
        // that no row is created for it.
        addItem("NUT", "7318", "Nos", 18, 1); // no stock row
        Window win;
        saveEstimate(win.fyId, "ACME", {{"BOLT", 5, "Nos", 10}, {"NUT", 2, "Nos", 1},
                                        {"FREE TEXT", 1, "Nos", 1}},
                     stored);
        // The save itself takes stock out only when the stored flag is set.
        QCOMPARE(stockOf("BOLT"), QString(stored ? "15" : "20"));
        win.click("reset_btn");
        win.choose("EST/26-27/0001");
        // Loading restores the tick from the stored reduce_stock flag.
        QCOMPARE(win.reduceStock()->isChecked(), stored);
        win.reduceStock()->setChecked(ticked);
        win.setCell(0, Qty, "3");
        win.click("update_btn");

        QCOMPARE(win.prompts.dump(), QString("information Updated: Estimate updated."));
        QCOMPARE(stockOf("BOLT"), stock);
        QCOMPARE(countOf("SELECT count(*) FROM stock"), 1);
        QCOMPARE(rowsOf("SELECT reduce_stock FROM estimates"),
                 QStringList{ticked ? "true" : "false"});
        QCOMPARE(rowsOf("SELECT item_name, qty FROM estimate_items ORDER BY id"),
                 QStringList({"BOLT|3", "NUT|2", "FREE TEXT|1"}));
        // After an update, the form is cleared and shows the next number.
        QCOMPARE(win.edit("estnoEdit")->text(), QString("EST/26-27/0002"));
    }

    void updateAndDeleteALoadedEstimate()
    {
        addStockedItem("BOLT", 20);
        Window win;
        // Both buttons only warn while no estimate is loaded.
        win.click("update_btn");
        win.click("delete_btn");
        QCOMPARE(win.prompts.dump(), QString("warning Error: No estimate selected to update.\n"
                                             "warning Error: No estimate selected to delete."));
        win.prompts.clear();

        // This estimate is stored with reduce_stock set and a total of 40, taking 4 BOLT out of
        // stock.
        saveEstimate(win.fyId, "ACME", {{"BOLT", 4, "Nos", 10}}, true, 40);
        win.click("reset_btn");
        win.choose("EST/26-27/0001", 2);
        // The number and date fields are changed here, but the update keeps the stored number and
        // date and writes only the new customer name.
        win.edit("estnoEdit")->setText("EST/26-27/0099");
        win.get<QDateEdit>("estdateEdit")->setDate(QDate(2026, 5, 1));
        win.edit("customerNameEdit")->setText("ACME INDIA");
        win.click("update_btn");
        QCOMPARE(rowsOf("SELECT estimate_no, date, customer_name, total_amount FROM estimates"),
                 QStringList{"EST/26-27/0001|2026-12-14|ACME INDIA|40"});
        // Updating with the same quantity leaves the stock at 20 − 4 = 16.
        QCOMPARE(stockOf("BOLT"), QString("16"));

        // Delete asks first; No keeps everything.
        win.choose("EST/26-27/0001");
        win.prompts.clear();
        win.prompts.answerButton(QMessageBox::No);
        // When No is answered, the delete asks its question and removes nothing.
        win.click("delete_btn");
        QCOMPARE(win.prompts.dump(),
                 QString("question Delete: Are you sure you want to delete this estimate?"));
        QCOMPARE(countOf("SELECT count(*) FROM estimates"), 1);

        // The second click removes the estimate and its lines, returns the 4 BOLT to stock,
        // empties the list and offers 0001 again.
        win.click("delete_btn");
        QCOMPARE(win.prompts.last().title, QString("Deleted"));
        QCOMPARE(win.prompts.last().text, QString("Estimate deleted."));
        QCOMPARE(countOf("SELECT count(*) FROM estimates"), 0);
        QCOMPARE(countOf("SELECT count(*) FROM estimate_items"), 0);
        QCOMPARE(stockOf("BOLT"), QString("20"));
        QCOMPARE(win.list()->rowCount(), 0);
        QCOMPARE(win.edit("estnoEdit")->text(), QString("EST/26-27/0001"));
        QVERIFY(FakeConverter::arguments(win.folder).isEmpty()); // neither prints
    }

    void numbersAreNotGivenTwice()
    {
        Window win;
        // The number shown at opening is only a preview.
        QCOMPARE(win.edit("estnoEdit")->text(), QString("EST/26-27/0001"));
        // Another workstation saves meanwhile: the save takes the next number.
        saveEstimate(win.fyId, "OTHER", {});
        win.edit("customerNameEdit")->setText("ACME");
        // The save takes 0002 though 0001 was shown, because the other save took 0001 meanwhile.
        win.click("save_btn");
        saveEstimate(win.fyId, "OTHER", {});
        QCOMPARE(rowsOf("SELECT estimate_no FROM estimates ORDER BY id"),
                 QStringList({"EST/26-27/0001", "EST/26-27/0002", "EST/26-27/0003"}));

        // With 0002 deleted the count is 2 again, but 0003 is taken: 0004.
        win.click("reset_btn");
        // Deleting 0002 leaves two estimates, yet the next number skips 0003, which is already
        // stored, and gives 0004.
        win.choose("EST/26-27/0002");
        win.click("delete_btn");
        QCOMPARE(win.edit("estnoEdit")->text(), QString("EST/26-27/0004"));
        win.edit("customerNameEdit")->setText("ACME");
        win.click("save_btn");
        QCOMPARE(rowsOf("SELECT estimate_no FROM estimates ORDER BY id"),
                 QStringList({"EST/26-27/0001", "EST/26-27/0003", "EST/26-27/0004"}));
    }

    void aFailedLineInsertWritesNothing()
    {
        addStockedItem("BOLT", 20);
        Window win;
        // Inserts into estimate_items now fail with this message, so the save fails on its line;
        // the header, the stock change and the print must then leave no trace.
        QVERIFY(TestDb::refuseInserts("estimate_items", "no lines today"));
        win.edit("customerNameEdit")->setText("ACME");
        win.typeLine(0, "BOLT", "5", "10");
        win.reduceStock()->setChecked(true);
        win.click("save_btn");

        QCOMPARE(win.prompts.count(), 1);
        QCOMPARE(win.prompts.last().title, QString("Error"));
        QVERIFY2(win.prompts.last().text.contains("no lines today"),
                 qPrintable(win.prompts.dump()));
        // The header is rolled back together with the line, and the stock is not reduced.
        QCOMPARE(countOf("SELECT count(*) FROM estimates"), 0);
        QCOMPARE(stockOf("BOLT"), QString("20"));
        QVERIFY(FakeConverter::arguments(win.folder).isEmpty());
        // The form is kept for another try.
        QCOMPARE(win.edit("customerNameEdit")->text(), QString("ACME"));
        // The row keeps its typed values and its total of 5 × 10 = 50.00.
        QCOMPARE(win.row(0), QStringList({"BOLT", "5", "Nos", "10", "50.00"}));
    }

    void listShowsTheYearAndFilters()
    {
        const int fy = addYear2627();
        const int older = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
        TEST_EXEC("INSERT INTO customers (name) VALUES ('ACME')");
        insertEstimate(fy, "EST/26-27/0001", QDate(2026, 5, 10), "ACME", 100);
        insertEstimate(fy, "EST/26-27/0002", QDate(2026, 11, 20), "acme", 200);
        insertEstimate(fy, "EST/26-27/0003", QDate(2026, 12, 1), "ACME", 300.5);
        insertEstimate(fy, "EST/26-27/0004", QDate(2026, 12, 1), "BETA", 400);
        // A deleted estimate is never listed.
        insertEstimate(fy, "EST/26-27/0005", QDate(2026, 12, 2), "ACME", 500, true);
        // An estimate of the older year is not listed under this year.
        insertEstimate(older, "EST/25-26/0001", QDate(2026, 1, 5), "ACME", 600);
        Window win(fy);
        // Only this year's undeleted estimates are listed, newest date first and, on the same
        // date, the higher number first.
        const QList<QStringList> all = {{"EST/26-27/0004", "01-12-2026", "BETA", "400.00"},
                                        {"EST/26-27/0003", "01-12-2026", "ACME", "300.50"},
                                        {"EST/26-27/0002", "20-11-2026", "acme", "200.00"},
                                        {"EST/26-27/0001", "10-05-2026", "ACME", "100.00"}};
        QCOMPARE(win.listRows(), all);

        // The customer's exact name, both days included.
        auto *filter = win.get<QComboBox>("company_combo");
        // The filter matches the name exactly, so "acme" is left out; both bounds are inclusive,
        // which keeps the 10-05 and 01-12 estimates.
        filter->setCurrentText("ACME");
        win.get<QDateEdit>("fromdateEdit")->setDate(QDate(2026, 5, 10));
        win.get<QDateEdit>("todateEdit")->setDate(QDate(2026, 12, 1));
        win.click("show_btn");
        QCOMPARE(win.listRows(), QList<QStringList>({all[1], all[3]}));
        // From 2 December only the deleted 0005 would match, so nothing is shown.
        win.get<QDateEdit>("fromdateEdit")->setDate(QDate(2026, 12, 2));
        win.click("show_btn");
        QCOMPARE(win.list()->rowCount(), 0);

        win.click("reset_btn");
        QCOMPARE(win.listRows(), all);
        QCOMPARE(filter->currentIndex(), 0);
        // Reset lists everything again, with the from date one month before today rather than the
        // year start seen at opening.
        QCOMPARE(win.get<QDateEdit>("fromdateEdit")->date(), QDate(2026, 11, 14));
        QCOMPARE(win.get<QDateEdit>("todateEdit")->date(), kToday);
    }

    void loadingShowsWhatWasStored()
    {
        const int fy = addYear2627();
        const int id = insertEstimate(fy, "EST/26-27/0007", QDate(2026, 6, 3), "O'Brien", 999.5);
        // The E'' string puts a real newline into the address.
        TEST_EXEC("UPDATE estimates SET address = E'Mill Road\\nPune' WHERE id = :id", {{"id", id}});
        TEST_EXEC("INSERT INTO estimate_items (estimate_id, item_name, qty, uom, rate, total) "
                  "VALUES (:id, 'B ITEM', 2.5, 'Kgs', 100, 250), "
                  "(:id, 'A ITEM', 1.23456, 'Tonne', 7, 8.64)",
                  {{"id", id}});
        insertEstimate(fy, "EST/26-27/0008", QDate(2026, 6, 4), "EMPTY", 0);
        const int gone = insertEstimate(fy, "EST/26-27/0009", QDate(2026, 6, 5), "GONE", 0);
        Window win(fy);

        // Deleted since the list was read: nothing loads, nothing is kept.
        TEST_EXEC("DELETE FROM estimates WHERE id = :id", {{"id", gone}});
        win.choose("EST/26-27/0009");
        // Choosing the gone estimate loads nothing, and the number field keeps the new number
        // shown at opening.
        QCOMPARE(win.edit("estnoEdit")->text(), QString("EST/26-27/0004"));
        win.click("update_btn");
        QCOMPARE(win.prompts.dump(), QString("warning Error: No estimate selected to update."));

        win.choose("EST/26-27/0007", 3);
        // The net shows the stored 999.50, not the lines' 250 + 8.64.
        QCOMPARE(win.texts({"estnoEdit", "customerNameEdit", "phoneEdit", "netTotalEdit"}),
                 QStringList({"EST/26-27/0007", "O'Brien", "98200 11111", "999.50"}));
        QCOMPARE(win.get<QDateEdit>("estdateEdit")->date(), QDate(2026, 6, 3));
        QCOMPARE(win.address()->toPlainText(), QString("Mill Road\nPune"));
        // insertEstimate stores reduce_stock as TRUE, so the box is ticked.
        QVERIFY(win.reduceStock()->isChecked());
        QCOMPARE(win.table()->rowCount(), 2);
        // Quantities and rates show at least three decimals; 1.23456 keeps all five.
        QCOMPARE(win.row(0), QStringList({"B ITEM", "2.500", "Kgs", "100.000", "250.00"}));
        QCOMPARE(win.row(1), QStringList({"A ITEM", "1.23456", "Tonne", "7.000", "8.64"}));
        // The next change recomputes the stored total.
        win.setCell(1, Qty, "1");
        // 250 + 1 × 7 = 257 replaces the stored 999.50.
        QCOMPARE(win.net(), QString("257.00"));

        // Without lines: two rows to type into.
        win.choose("EST/26-27/0008");
        // An estimate without lines still gives two blank rows to type into.
        QCOMPARE(win.table()->rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            QVERIFY(win.itemEdit(row));
            QCOMPARE(win.row(row), QStringList({"", "", "Nos", "", ""}));
        }
    }

    void anEstimateGoneElsewhereCannotBeChanged()
    {
        addStockedItem("BOLT", 20);
        Window win;
        saveEstimate(win.fyId, "ACME", {{"BOLT", 4, "Nos", 10}}, true);
        win.click("reset_btn");
        win.choose("EST/26-27/0001");
        // The estimate is deleted through another connection, which also returns its 4 BOLT to
        // stock.
        QVERIFY(EstimateStore::deleteEstimate(
            TestDb::scalar("SELECT id FROM estimates").toInt(), TestDb::other()));
        QCOMPARE(stockOf("BOLT"), QString("20"));

        win.click("update_btn");
        win.click("delete_btn");
        // The update fails with an error; the delete still asks first and then fails.
        QCOMPARE(win.prompts.titles(), QStringList({"Error", "Delete", "Error"}));
        QVERIFY2(win.prompts.requests[0].text.contains("no longer exists"),
                 qPrintable(win.prompts.dump()));
        QVERIFY(win.prompts.requests[2].text.contains("cannot be deleted"));
        // Stock is not returned a second time.
        QCOMPARE(stockOf("BOLT"), QString("20"));
        QCOMPARE(countOf("SELECT count(*) FROM estimate_items"), 0);
    }
};

KORVANE_TEST(TestSalesEstimate)
#include "tst_sales_estimate.moc"
