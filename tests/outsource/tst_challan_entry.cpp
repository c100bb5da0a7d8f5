/*
 * Tests the delivery challan window and ChallanStore. The checks cover: the bare form as its
 * designer file builds it, a new window's defaults, item and supplier picks through completers,
 * line values and totals, and Return opening lines. They also cover the target date, the GSTIN
 * lookup against a local fake service, number proposals, the year's list with its filters, and
 * loading a challan. Each test resets the database and fixes the clock at kToday, and most open a
 * Window from challan_window.h and drive it by object names. cleanup clears the fixed time by
 * passing an invalid QDateTime.
 */
#include "challan_window.h"
#include "common/clock.h"
#include "outsource/challan_store.h"
#include "support/fake_gst_service.h"
#include "support/recorders.h"
#include "support/testregistry.h"
#include "ui_outsource_job_order.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>

using namespace ChallanTest;

class TestChallanEntry : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        // A fixed time at 10:00 on kToday makes default dates and periods predictable.
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void formAsBuilt()
    {
        // Only setupUi runs here, on a plain widget and without the window class, so these are the
        // form's own settings.
        QWidget window;
        Ui::outsource_job_order ui;
        ui.setupUi(&window);
        QCOMPARE(window.objectName(), QString("outsource_job_order"));
        QCOMPARE(window.windowTitle(), QString("Form"));
        QCOMPARE(window.size(), QSize(1500, 800));
        // The text is compared exactly as the form stores it, trailing space included.
        QCOMPARE(ui.label->text(), QString("Delievery Challan "));
        QCOMPARE(ui.label->font().pointSize(), 22);
        QVERIFY(ui.label->font().bold());
        QCOMPARE(ui.label->styleSheet(), QString("color: rgb(255, 255, 255);\n"));

        QStringList headers;
        for (int c = 0; c < ui.dc_table->columnCount(); ++c)
            headers << ui.dc_table->horizontalHeaderItem(c)->text();
        // The form's last header reads "Item Value"; newWindow expects the window to show "Process
        // Value" there.
        QCOMPARE(headers, QStringList({"SL No", "Item Description", "Qty", "UOM", "Process Rate",
                                       "Item Value"}));
        QCOMPARE(ui.dc_table->rowCount(), 0);
        QCOMPARE(ui.dc_list->columnCount(), 4);
        QCOMPARE(ui.company_combo->count(), 0);

        // The action row left to right, and the two Reset buttons apart.
        QMap<int, QString> row;
        // Each button's column in gridLayout_2 becomes the map key, so values() comes out left to
        // right whatever order the buttons are listed in.
        for (QPushButton *b : {ui.save_btn, ui.print_btn, ui.reset_btn_2, ui.update_btn,
                               ui.delete_btn, ui.close_btn}) {
            int r = 0, column = 0, rows = 0, columns = 0;
            ui.gridLayout_2->getItemPosition(ui.gridLayout_2->indexOf(b), &r, &column, &rows,
                                             &columns);
            const QString style = b->styleSheet();
            // Colour is named by which hex code the style sheet contains, checked in this order; a
            // sheet with none gives "?".
            const QString colour = style.contains("#e52521")   ? "red"
                                   : style.contains("#6b7280") ? "grey"
                                   : style.contains("#0284c7") ? "blue"
                                                               : "?";
            row.insert(column, b->text() + ' ' + colour);
        }
        QCOMPARE(row.values(), QStringList({"Save blue", "Print red", "Reset blue", "Update blue",
                                            "Delete blue", "Close grey"}));
        QCOMPARE(ui.reset_btn->text(), QString("Reset"));
        // The second Reset sits two levels below groupBox_6, away from the action row.
        QCOMPARE(ui.reset_btn->parentWidget()->parentWidget(), ui.groupBox_6);

        // Keyboard focus follows the order the widgets were made in.
        QStringList chain;
        // Walks the focus chain once round, from the window back to itself. It keeps widgets that
        // take Tab focus and skips Qt's internal children named "qt_...".
        for (QWidget *w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus && !w->objectName().startsWith("qt_"))
                chain << w->objectName();
        // The six action buttons follow each other in the order they were created, which is not
        // their left-to-right layout order.
        QCOMPARE(chain.mid(chain.indexOf("reset_btn_2"), 6),
                 QStringList({"reset_btn_2", "delete_btn", "update_btn", "save_btn", "close_btn",
                              "print_btn"}));
        QCOMPARE(chain.first(), QString("save_status"));

        // setupUi is expected to keep an object name that the widget already has.
        QWidget named;
        named.setObjectName("mine");
        Ui::outsource_job_order other;
        other.setupUi(&named);
        QCOMPARE(named.objectName(), QString("mine"));
    }

    void newWindow()
    {
        const int fy = addYear();
        // One challan already exists in the year, so the proposed number is 0002.
        addChallan(fy, "DC/26-27/0001", kToday, addSupplier("ACME"));
        Window win(fy);
        QTableWidget *t = win.table();
        QCOMPARE(t->rowCount(), 2);
        QStringList headers;
        for (int c = 0; c < t->columnCount(); ++c)
            headers << t->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, QStringList({"SL No", "Item Description", "Qty", "UOM", "Process Rate",
                                       "Process Value"}));
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(Item), QHeaderView::Stretch);
        QCOMPARE(t->columnWidth(Value), 120);
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(win.cell(row, Serial), QString::number(row + 1));
            QVERIFY(win.itemEdit(row));
            QCOMPARE(win.combo(row, Unit)->currentText(), QString("Nos"));
            // Each unit combo on the two starting lines holds 17 choices and starts at Nos.
            QCOMPARE(win.combo(row, Unit)->count(), 17);
        }
        QCOMPARE(win.texts({"tot_rate", "tot_value", "valueEdit", "process_edit"}),
                 QStringList({"", "", "", ""}));
        QCOMPARE(win.date("dc_date_edit")->date(), kToday);
        // The target defaults to ten days after the challan date: 14 Dec + 10 = 24 Dec.
        QCOMPARE(win.date("target_date_edit")->date(), QDate(2026, 12, 24));
        QVERIFY(win.date("target_date_edit")->calendarPopup());
        QCOMPARE(win.edit("dc_no_edit")->text(), QString("DC/26-27/0002"));
        QCOMPARE(win.buttons(), QString("Save"));
        // The list period runs from the year's first day up to today.
        QCOMPARE(win.date("fromdateEdit")->date(), QDate(2026, 4, 1));
        QCOMPARE(win.date("todateEdit")->date(), kToday);
        QCOMPARE(win.list()->rowCount(), 1);

        // A year without its row starts the period a month back.
        Window none(fy + 100);
        // fy + 100 matches no year row; one month before 14 Dec is 14 Nov.
        QCOMPARE(none.date("fromdateEdit")->date(), QDate(2026, 11, 14));
    }

    void itemPickFillsUnitAndRate()
    {
        // The three items differ: rates 45, 0 and 12, and a unit the combo does not hold.
        addItem("Shaft Blank", "", "Kgs", 0, 45);
        addItem("Free Sample", "", "Kgs", 0, 0);
        addItem("Odd Unit", "", "Tonnes", 0, 12);
        Window win(addYear());

        // Line 1 of 2: the unit and rate; no line added.
        pick(win.itemEdit(0), "shaft", "Shaft Blank");
        QCOMPARE(win.combo(0, Unit)->currentText(), QString("Kgs"));
        // The master rate is written with two decimals.
        QCOMPARE(win.cell(0, Rate), QString("45.00"));
        QCOMPARE(win.table()->rowCount(), 2);

        // On the last line the rate written there opens line 3.
        pick(win.itemEdit(1), "shaft", "Shaft Blank");
        QCOMPARE(win.cell(1, Rate), QString("45.00"));
        QCOMPARE(win.table()->rowCount(), 3);
        QCOMPARE(win.cell(2, Serial), QString("3"));

        // A master rate of 0 writes nothing, so nothing opens.
        win.setCell(2, Rate, "7");
        QCOMPARE(win.table()->rowCount(), 3);
        pick(win.itemEdit(2), "sample", "Free Sample");
        QCOMPARE(win.cell(2, Rate), QString("7"));
        QCOMPARE(win.combo(2, Unit)->currentText(), QString("Kgs"));
        QCOMPARE(win.table()->rowCount(), 3);

        // A unit outside the list leaves the combo.
        win.combo(2, Unit)->setCurrentText("Bags");
        win.itemEdit(2)->clear();
        pick(win.itemEdit(2), "odd", "Odd Unit");
        // Tonnes has no entry in the combo, so the earlier Bags stays, while the rate still fills
        // to 12.00.
        QCOMPARE(win.combo(2, Unit)->currentText(), QString("Bags"));
        QCOMPARE(win.cell(2, Rate), QString("12.00"));
    }

    // Only a completer choice fills a line: Return in the item cell, or
    // leaving it, right after a load or a pick keeps the unit and the process
    // rate stored or typed since, even for another name.
    void onlyAChoiceFillsALine_data() { itemCellEndings_data(); }
    void onlyAChoiceFillsALine()
    {
        const int fy = addYear();
        addBoltAndNut();
        Window win(fy);
        const auto line = [&win] {
            return QStringList{win.combo(0, Unit)->currentText(), win.cell(0, Rate),
                               win.cell(0, Value)};
        };
        // The shared check gets a way to load a stored line, a way to type one over, and what to
        // read back; nut is left empty here.
        checkItemCellEndings(
            win, {.load =
                      [&win, fy] {
                          // The stored line is HEX BOLT, 10 Nos at 50, which differs from the
                          // master's own rate.
                          addLine(addChallan(fy, "DC/26-27/0001", QDate(2026, 11, 2),
                                             addSupplier("Platers")),
                                  "HEX BOLT", 10, "Nos", 50);
                          // Reloads the list, because this challan was inserted after the window
                          // opened.
                          win.w.loadDCList();
                          win.choose("DC/26-27/0001");
                      },
                  .typeOver =
                      [&win] {
                          win.combo(0, Unit)->setCurrentText("Nos");
                          win.setCell(0, Qty, "10");
                          win.setCell(0, Rate, "50");
                      },
                  .shown = line,
                  .nut = std::nullopt});
        QCOMPARE(win.cell(0, Value), QString("500.00")); // 10 at 50, not at the master's 45

        win.itemEdit(0)->clear();
        pick(win.itemEdit(0), "nu", "NUT");
        // A real completer choice does fill the line: NUT brings Boxes and 3.00, and the kept
        // quantity 10 gives 30.00.
        QCOMPARE(line(), QStringList({"Boxes", "3.00", "30.00"}));
    }

    void linesAndTotals()
    {
        Window win(addYear());
        // Value is qty × rate with two decimals: 10 × 5 = 50.00 and 2 × 7.5 = 15.00.
        win.typeLine(0, "Gear", "10", "5");
        win.typeLine(1, "Pinion", "2", "7.5");
        QCOMPARE(win.cells(0, {Value}), QStringList({"50.00"}));
        QCOMPARE(win.cells(1, {Value}), QStringList({"15.00"}));
        QCOMPARE(win.table()->item(0, Value)->textAlignment(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        // tot_rate adds the counted lines' rates, 5 + 7.5 = 12.50, and tot_value adds their
        // values, 50 + 15 = 65.00.
        QCOMPARE(win.texts({"tot_rate", "tot_value"}), QStringList({"12.50", "65.00"}));
        // Typing on the last line opened the next one.
        QCOMPARE(win.table()->rowCount(), 3);

        // A quantity alone on the last line opens a line, but counts for nothing.
        win.setCell(2, Qty, "3");
        QCOMPARE(win.table()->rowCount(), 4);
        win.setCell(2, Rate, "4");
        QCOMPARE(win.texts({"tot_rate", "tot_value"}), QStringList({"12.50", "65.00"}));
        // Not plain numbers count 0.
        win.typeLine(3, "Bush", "2,5", "inf");
        // "2,5" with a comma and "inf" are not taken as numbers, so the value is 0.00 and the
        // totals hold.
        QCOMPARE(win.cell(3, Value), QString("0.00"));
        QCOMPARE(win.texts({"tot_rate", "tot_value"}), QStringList({"12.50", "65.00"}));

        // A line whose name goes stops counting.
        win.itemEdit(1)->clear();
        // calculateTotal is called directly after the name is cleared. Only Gear is left, giving
        // 5.00 and 50.00.
        win.w.calculateTotal();
        QCOMPARE(win.texts({"tot_rate", "tot_value"}), QStringList({"5.00", "50.00"}));
    }

    void returnOnTheLastItemOpensALine()
    {
        Window win(addYear());
        QLineEdit *first = win.itemEdit(0);
        // The click gives the item editor focus, so the key press reaches it.
        QTest::mouseClick(first, Qt::LeftButton);
        QTest::keyClick(first, Qt::Key_Return);
        // Row 0 is not the last of the two lines, so Return there adds nothing.
        QCOMPARE(win.table()->rowCount(), 2);
        // Return in another cell of the last line opens nothing.
        win.table()->setFocus();
        win.table()->setCurrentCell(1, Rate);
        QTest::keyClick(win.table(), Qt::Key_Return);
        QCOMPARE(win.table()->rowCount(), 2);
        QLineEdit *last = win.itemEdit(1);
        QTest::mouseClick(last, Qt::LeftButton);
        QTest::keyClick(last, Qt::Key_Return);
        QCOMPARE(win.table()->rowCount(), 3);
    }

    void targetDateFollowsTheChallanDate()
    {
        Window win(addYear());
        win.date("target_date_edit")->setDate(QDate(2027, 1, 31));
        win.date("dc_date_edit")->setDate(QDate(2027, 3, 1));
        // The target follows the new challan date, 1 Mar + 10 days, and the hand-set 31 Jan is
        // dropped.
        QCOMPARE(win.date("target_date_edit")->date(), QDate(2027, 3, 11));
    }

    void supplierAndGstinPicks()
    {
        addSupplier("O'Brien & Sons", "27AAACO1234F1Z5", "4 Dock Road\nMumbai", "022-4455",
                    "JW-07");
        addSupplier("Other Works", "29AAACW9999F1Z1", "Hosur", "080-1", "JW-09");
        Window win(addYear());
        // The fragment "brien" from inside the name is enough to offer the supplier. The pick
        // fills all five fields, the multi-line address included.
        pick(win.edit("supplierNameEdit"), "brien", "O'Brien & Sons");
        QCOMPARE(win.supplier(), QStringList({"O'Brien & Sons", "27AAACO1234F1Z5",
                                              "4 Dock Road\nMumbai", "022-4455", "JW-07"}));

        win.edit("gstEdit")->clear();
        // Picking a GSTIN brings in that supplier's whole block, name included.
        pick(win.edit("gstEdit"), "29aaa", "29AAACW9999F1Z1");
        QCOMPARE(win.supplier(), QStringList({"Other Works", "29AAACW9999F1Z1", "Hosur", "080-1",
                                              "JW-09"}));
    }

    // The challan's lookup options; the shared steps are the lookup's own tests.
    void gstinLookupFillsTheSupplier()
    {
        FakeGstService service;
        QVERIFY(service.start());
        TempProgramFolder folder;
        {
            // The scope destroys the QSettings, which writes its values to config.ini before the
            // window opens.
            QSettings ini(folder.file("config.ini"), QSettings::IniFormat);
            ini.setValue("GST/rapidapi_host", service.host());
            ini.setValue("GST/rapidapi_key", "k");
        }
        service.body = R"({"data": {"legal_name": "RAVI KUMAR SHARMA",
            "trade_name": "SHARMA PLATING", "status": "Active", "type": "Regular",
            "gstin": "27AAPFU0939F1ZV", "place_of_business_principal": {"address": {
            "street": "MG Road", "district": "Pune", "pin_code": "411001"}}}})";
        PromptRecorder prompts;
        Window win(addYear());
        // Phone and vendor are typed first, to show that the lookup leaves them as they are.
        win.edit("phoneEdit")->setText("typed phone");
        win.edit("vendorEdit")->setText("typed vendor");
        // The GSTIN is typed in lower case; the lookup writes it back upper-cased.
        win.edit("gstEdit")->setText("27aapfu0939f1zv");
        win.click("fetch_btn");
        // The lookup answers through the event loop, so the test waits up to ten seconds for its
        // one prompt.
        QTRY_VERIFY_WITH_TIMEOUT(prompts.count() == 1, 10000);
        // The trade name becomes the supplier name, and the address joins street, district and PIN
        // code with spaces.
        QCOMPARE(win.supplier(), QStringList({"SHARMA PLATING", "27AAPFU0939F1ZV",
                                              "MG Road Pune 411001", "typed phone",
                                              "typed vendor"}));
        QCOMPARE(prompts.last().title, QString("GST Verified"));
        QCOMPARE(prompts.last().text, QString("Name: SHARMA PLATING\nLegal Name: RAVI KUMAR "
                                              "SHARMA\nStatus: Active"));
        // The button text returns to Fetch once the request is over.
        QTRY_COMPARE(win.get<QPushButton>("fetch_btn")->text(), QString("Fetch"));

        // Empty names count as a failed fetch: a warning is shown and the earlier name is kept.
        service.body = R"({"data": {"legal_name": "", "trade_name": ""}})";
        win.click("fetch_btn");
        QTRY_VERIFY_WITH_TIMEOUT(prompts.count() == 2, 10000);
        QCOMPARE(prompts.dump().section('\n', -1),
                 QString("warning GST Fetch: Could not fetch supplier details."));
        QCOMPARE(win.edit("supplierNameEdit")->text(), QString("SHARMA PLATING"));
    }

    // The challan number, label "26-27" unless the row says otherwise.
    void numbering_data()
    {
        QTest::addColumn<QString>("settings"); // an UPDATE of the row, "none" for no row
        QTest::addColumn<QString>("fyLabel");
        QTest::addColumn<int>("challans");     // already in the year
        QTest::addColumn<bool>("lastDeleted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no settings row") << "none" << "26-27" << 3 << false << "DC/26-27/0004";
        // Expected result: DC, the number, JW and then the year 2026-27, joined by '-'. The prefix
        // text INV does not appear.
        QTest::newRow("every part, As Suffix")
            << "use_prefix = TRUE, prefix = 'INV', use_fy = TRUE, fy_format = '2026-27', "
               "separator = '-', use_suffix = TRUE, suffix = 'JW', fy_position = 'As Suffix'"
            << "26-27" << 11 << false << "DC-0012-JW-2026-27";
        // With only the year switched on and an empty separator, the parts run together: 2026 then
        // 0001.
        QTest::newRow("year only, no separator")
            << "use_prefix = FALSE, use_fy = TRUE, fy_format = '2026', separator = '', "
               "use_suffix = FALSE, suffix = 'JW', fy_position = 'Before Prefix'"
            << "26-27" << 0 << false << "20260001";
        QTest::newRow("every switch off")
            << "use_prefix = FALSE, use_fy = FALSE, use_suffix = FALSE, separator = '/'"
            << "26-27" << 0 << false << "0001";
        // NULL switches read as off, and a NULL format and separator join the label 26-27 directly
        // to 0001.
        QTest::newRow("NULL switches and texts")
            << "use_prefix = NULL, use_fy = TRUE, fy_format = NULL, separator = NULL, "
               "use_suffix = NULL, fy_position = NULL"
            << "26-27" << 0 << false << "26-270001";
        // Two challans with the last one deleted still give 0003, so deleted rows count towards
        // the number.
        QTest::newRow("a deleted challan counts") << "none" << "26-27" << 2 << true
                                                  << "DC/26-27/0003";
        // The number is padded to at least four digits and never cut: the 10000th keeps all five.
        QTest::newRow("10000th") << "none" << "26-27" << 9999 << false << "DC/26-27/10000";
        // With the longer label 2026-27 and format 2026, the year part is expected as 2020.
        QTest::newRow("long label, format 2026")
            << "use_prefix = TRUE, use_fy = TRUE, fy_format = '2026', separator = '/', "
               "use_suffix = FALSE, fy_position = 'After Prefix'"
            << "2026-27" << 0 << false << "DC/2020/0001";
    }
    void numbering()
    {
        QFETCH(QString, settings);
        QFETCH(QString, fyLabel);
        QFETCH(int, challans);
        QFETCH(bool, lastDeleted);
        QFETCH(QString, expected);
        // "none" deletes the settings row; any other value is used as the SET list of an UPDATE.
        if (settings == "none")
            TEST_EXEC("DELETE FROM invoice_settings");
        else
            TEST_EXEC("UPDATE invoice_settings SET " + settings);
        const int fy = TestDb::addYear(fyLabel, QDate(2026, 4, 1), QDate(2027, 3, 31));
        const int other = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
        // generate_series inserts challans X1 to Xn into the year in one statement.
        TEST_EXEC("INSERT INTO outsource_dc (dc_no, fy_id) SELECT 'X' || g, :fy "
                  "FROM generate_series(1, :n) g",
                  {{"fy", fy}, {"n", challans}});
        // One challan in the other year checks that only this year's challans are counted.
        TEST_EXEC("INSERT INTO outsource_dc (dc_no, fy_id) VALUES ('Y', :fy)", {{"fy", other}});
        if (lastDeleted)
            TEST_EXEC("UPDATE outsource_dc SET is_deleted = TRUE WHERE dc_no = 'X' || :n",
                      {{"n", challans}});
        // The number is proposed by ChallanStore directly, without a window.
        QCOMPARE(ChallanStore::proposeNumber(fy, fyLabel), expected);
    }

    void failedCountProposesNothing()
    {
        const int fy = addYear();
        // With the table renamed the count fails, and the window leaves the number field empty
        // instead of guessing.
        QVERIFY(TestDb::ddl("ALTER TABLE outsource_dc RENAME TO outsource_dc_away"));
        Window win(fy);
        QCOMPARE(win.edit("dc_no_edit")->text(), QString());
        QVERIFY(TestDb::ddl("ALTER TABLE outsource_dc_away RENAME TO outsource_dc"));
        // Once the table is back, Reset proposes again: the year's first number.
        win.click("reset_btn_2");
        QCOMPARE(win.edit("dc_no_edit")->text(), QString("DC/26-27/0001"));
    }

    void listOfTheYear()
    {
        const int fy = addYear();
        const int other = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
        const int acme = addSupplier("ACME");
        const int zen = addSupplier("ZEN WORKS");
        addChallan(fy, "DC/1", QDate(2026, 9, 1), acme, "Open");
        addChallan(fy, "DC/2", QDate(2026, 6, 30), zen, "Closed");
        addChallan(fy, "DC/3", QDate(2026, 11, 5), acme, "Cancelled");
        addChallan(fy, "DC/4", QDate(2026, 7, 1), zen, "Partial");
        addChallan(fy, "DC/5", QDate(2026, 10, 1), acme, "Open", true);
        addChallan(other, "DC/OLD", QDate(2026, 1, 1), acme, "Open");
        Window win(fy);

        // Four rows in this order; the deleted DC/5 and the other year's DC/OLD are left out.
        // Dates show as dd-MM-yyyy.
        QCOMPARE(win.listRows(),
                 QList<QStringList>({{"DC/4", "01-07-2026", "ZEN WORKS", "Partial"},
                                     {"DC/3", "05-11-2026", "ACME", "Cancelled"},
                                     {"DC/2", "30-06-2026", "ZEN WORKS", "Closed"},
                                     {"DC/1", "01-09-2026", "ACME", "Open"}}));
        const auto colour = [&win](int row) {
            const QBrush brush = win.list()->item(row, 3)->foreground();
            return brush.style() == Qt::NoBrush ? QString("default") : brush.color().name();
        };
        // Partial keeps the default colour; Cancelled, Closed and Open each get their own colour.
        QCOMPARE(QStringList({colour(0), colour(1), colour(2), colour(3)}),
                 QStringList({"default", "#c80000", "#009600", "#0000c8"}));
        QStringList filter;
        for (int i = 0; i < win.get<QComboBox>("company_combo")->count(); ++i)
            filter << win.get<QComboBox>("company_combo")->itemText(i) + "="
                          + win.get<QComboBox>("company_combo")->itemData(i).toString();
        // The filter begins with All Suppliers carrying -1, then each supplier by name with its id
        // as data.
        QCOMPARE(filter, QStringList({"All Suppliers=-1", QString("ACME=%1").arg(acme),
                                      QString("ZEN WORKS=%1").arg(zen)}));

        // Show: one supplier and a period, both ends included, latest date first.
        win.date("fromdateEdit")->setDate(QDate(2026, 9, 1));
        win.date("todateEdit")->setDate(QDate(2026, 11, 5));
        win.get<QComboBox>("company_combo")->setCurrentIndex(1);
        win.click("show_btn");
        // ACME from 1 Sep to 5 Nov gives DC/3 and DC/1, latest first; DC/5 would fall in the range
        // but is deleted.
        QCOMPARE(win.listRows().size(), 2);
        QCOMPARE(win.listRows()[0][0], QString("DC/3"));
        QCOMPARE(win.listRows()[1][0], QString("DC/1"));
        win.get<QComboBox>("company_combo")->setCurrentIndex(0);
        win.date("fromdateEdit")->setDate(QDate(2026, 6, 30));
        win.click("show_btn");
        QStringList shown;
        for (const QStringList &row : win.listRows())
            shown << row[0];
        // All suppliers from 30 Jun give the four challans, latest date first.
        QCOMPARE(shown, QStringList({"DC/3", "DC/1", "DC/4", "DC/2"}));

        // Reset: every supplier, the last month, and the whole year listed.
        win.get<QComboBox>("company_combo")->setCurrentIndex(2);
        win.click("reset_btn");
        QCOMPARE(win.get<QComboBox>("company_combo")->currentText(), QString("All Suppliers"));
        QCOMPARE(win.date("fromdateEdit")->date(), QDate(2026, 11, 14));
        QCOMPARE(win.date("todateEdit")->date(), kToday);
        // The period is set a month back, yet the list still holds all four challans of the year.
        QCOMPARE(win.listRows().size(), 4);
    }

    void loadingAChallan()
    {
        const int fy = addYear();
        const int supplier = addSupplier("O'Brien & Sons", "27AAACO1234F1Z5", "4 Dock Road",
                                         "022-4455", "JW-07");
        addSupplier("Other Works", "29AAACW9999F1Z1", "Hosur", "080-1", "JW-09");
        const int dc = addChallan(fy, "DC/26-27/0001", QDate(2026, 11, 2), supplier);
        TEST_EXEC("UPDATE outsource_dc SET material_value = 1250.5, target_date = '2026-11-30', "
                  "process = 'Zinc plating' WHERE id = :id",
                  {{"id", dc}});
        addLine(dc, "Shaft", 2, "Kgs", 15);
        addLine(dc, "Plate", 1.5, "Tonnes", 40.126);
        Window win(fy);
        win.choose("DC/26-27/0001", 2);

        QCOMPARE(win.edit("dc_no_edit")->text(), QString("DC/26-27/0001"));
        QCOMPARE(win.date("dc_date_edit")->date(), QDate(2026, 11, 2));
        QCOMPARE(win.date("target_date_edit")->date(), QDate(2026, 11, 30));
        QCOMPARE(win.supplier(), QStringList({"O'Brien & Sons", "27AAACO1234F1Z5", "4 Dock Road",
                                              "022-4455", "JW-07"}));
        QCOMPARE(win.texts({"valueEdit", "process_edit"}),
                 QStringList({"1250.50", "Zinc plating"}));
        QCOMPARE(win.table()->rowCount(), 2);
        QCOMPARE(win.itemEdit(0)->text(), QString("Shaft"));
        QCOMPARE(win.cells(0, {Serial, Qty, Rate, Value}),
                 QStringList({"1", "2.000", "15.00", "30.00"}));
        QCOMPARE(win.combo(0, Unit)->currentText(), QString("Kgs"));
        QCOMPARE(win.cells(1, {Qty, Rate}), QStringList({"1.500", "40.126"}));
        QCOMPARE(win.combo(1, Unit)->currentText(), QString("Tonnes"));
        // tot_rate is 15 + 40.126 = 55.126, shown as 55.13. tot_value is 30 + 1.5 × 40.126 =
        // 90.189, shown as 90.19.
        QCOMPARE(win.texts({"tot_rate", "tot_value"}), QStringList({"55.13", "90.19"}));
        // A loaded challan enables Update, Delete and Print, but not Save.
        QCOMPARE(win.buttons(), QString("Update Delete Print"));

        // The supplier completer still fills a picked supplier.
        win.edit("supplierNameEdit")->clear();
        pick(win.edit("supplierNameEdit"), "other", "Other Works");
        QCOMPARE(win.supplier(),
                 QStringList({"Other Works", "29AAACW9999F1Z1", "Hosur", "080-1", "JW-09"}));

        // Reset: two empty lines and the next number.
        win.click("reset_btn_2");
        QCOMPARE(win.table()->rowCount(), 2);
        QCOMPARE(win.itemEdit(0)->text(), QString());
        // One challan exists, so the next number is still 0002.
        QCOMPARE(win.edit("dc_no_edit")->text(), QString("DC/26-27/0002"));
        QCOMPARE(win.buttons(), QString("Save"));
    }

    void challanRemovedMeanwhileIsNotLoaded()
    {
        const int fy = addYear();
        const int supplier = addSupplier("ACME");
        const int first = addChallan(fy, "DC/1", kToday, supplier);
        addLine(first, "Shaft", 2, "Kgs", 15);
        const int second = addChallan(fy, "DC/2", kToday, supplier);
        PromptRecorder prompts;
        Window win(fy);
        win.choose("DC/1");
        win.itemEdit(0)->setText("Edited");

        // The second challan is deleted on the connection TestDb::other() returns, while DC/1 is
        // open with an unsaved edit.
        TEST_EXEC("DELETE FROM outsource_dc WHERE id = :id", {{"id", second}}, TestDb::other());
        win.choose("DC/2");
        // Choosing the removed challan only warns: the form keeps DC/1, the unsaved edit and its
        // buttons.
        QCOMPARE(prompts.dump(), QString("warning Error: DC DC/2 could not be read; it may have "
                                         "been removed on another workstation."));
        QCOMPARE(win.edit("dc_no_edit")->text(), QString("DC/1"));
        QCOMPARE(win.itemEdit(0)->text(), QString("Edited"));
        QCOMPARE(win.buttons(), QString("Update Delete Print"));
    }
};

KORVANE_TEST(TestChallanEntry)
#include "tst_challan_entry.moc"
