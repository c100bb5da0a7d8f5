/*
 * Drives the purchase bill window through a BillTest::Window wrapper and checks what it shows and
 * stores: a new bill's defaults, the line and total arithmetic with its rounding, how item,
 * supplier and GSTIN picks fill fields, the bill list and its filters, loading a stored bill, a
 * bill deleted from another connection, and the GST fetch against a local fake service. Each test
 * starts from a reset database and a clock fixed at kToday 10:00, so date fields can be compared
 * exactly; cleanup passes a null date-time to undo the fixed time.
 */
#include "bill_window.h"
#include "common/clock.h"
#include "common/valuelists.h"
#include "support/fake_gst_service.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

using namespace BillTest;

class TestPurchaseEntry : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Reset comes first so every test builds its own suppliers, items, years and bills from
        // empty.
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void opensAsANewBill()
    {
        // A fresh window is a new bill: empty number, invoice date and list end date on today, and
        // a list filter from 1 April 2026, unlike the unknown year checked at the end.
        Window win;
        QCOMPARE(win.edit("invnoEdit")->text(), QString());
        QCOMPARE(win.get<QDateEdit>("invdateEdit")->date(), kToday);
        QCOMPARE(win.get<QDateEdit>("fromdateEdit")->date(), QDate(2026, 4, 1));
        QCOMPARE(win.get<QDateEdit>("todateEdit")->date(), kToday);
        QCOMPARE(win.get<QPushButton>("fetch_btn")->text(), QString("Fetch"));

        QTableWidget *t = win.table();
        // The grid starts with two blank lines of 13 columns; column 6 is the base amount and
        // column 12 the line total.
        QCOMPARE(t->rowCount(), 2);
        QCOMPARE(t->columnCount(), 13);
        QCOMPARE(t->horizontalHeaderItem(6)->text(), QString("Base Amount"));
        QCOMPARE(t->horizontalHeaderItem(12)->text(), QString("Line Total"));
        QCOMPARE(win.list()->horizontalHeaderItem(2)->text(), QString("Supplier Name"));
        // Each starting row is numbered from 1 and already has its item editor, a unit combo
        // holding all of UNIT_LIST set to Nos, and a GST combo on 0.
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(win.cell(row, 0), QString::number(row + 1));
            QVERIFY(win.itemEdit(row));
            QCOMPARE(win.combo(row, 4)->count(), int(UNIT_LIST.size()));
            QCOMPARE(win.combo(row, 4)->currentText(), QString("Nos"));
            QCOMPARE(win.combo(row, 7)->currentText(), QString("0"));
        }
        // Local tax is the default, and save is enabled for a new bill while a loaded one disables
        // it, as loadingShowsTheStoredBill checks.
        QVERIFY(win.radio("local_radio_btn")->isChecked());
        QVERIFY(win.get<QPushButton>("save_btn")->isEnabled());
        QCOMPARE(win.get<QComboBox>("company_combo")->itemText(0), QString("All Suppliers"));

        // A year that is not found starts the list filter today.
        Purchase_Entry unknown(999, "26-27");
        QCOMPARE(unknown.findChild<QDateEdit *>("fromdateEdit")->date(), kToday);
    }

    void lineArithmetic()
    {
        Window win;
        // Worked line: 10 × 100 = 1000.00 base; 18% tax is 180.00, split 90.00 and 90.00 over the
        // two local columns while local, so the line total is 1180.00. computed() reads base, the
        // two local halves, IGST, tax and line total; totals() reads base, the two halves, IGST
        // and net.
        win.typeLine(0, "BOLT", "10", "100", "18");
        QCOMPARE(win.computed(0),
                 QStringList({"1000.00", "90.00", "90.00", "0.00", "180.00", "1180.00"}));
        QCOMPARE(win.totals(), QStringList({"1000.00", "90.00", "90.00", "0.00", "1180.00"}));
        // Switching the radio recomputes the line: the whole 180.00 moves to the IGST column and
        // the line total stays 1180.00.
        win.radio("igst_radio_btn")->setChecked(true);
        QCOMPARE(win.computed(0),
                 QStringList({"1000.00", "0.00", "0.00", "180.00", "180.00", "1180.00"}));
        QCOMPARE(win.totals(), QStringList({"1000.00", "0.00", "0.00", "180.00", "1180.00"}));

        // Emptying the name takes the row's amounts out of the totals.
        win.typeLine(1, "NUT", "1", "20", "0");
        // 1180.00 + 20.00 = 1200.00 for the two named lines.
        QCOMPARE(win.edit("netTotalEdit")->text(), QString("1200.00"));
        win.itemEdit(0)->clear();
        // Clearing the text alone recomputes nothing; emitting editingFinished, as leaving the
        // cell would, empties row 0's six computed cells and leaves only NUT's 20.00 in the
        // totals.
        emit win.itemEdit(0)->editingFinished();
        QCOMPARE(win.computed(0), QStringList(6, QString()));
        QCOMPARE(win.totals(), QStringList({"20.00", "0.00", "0.00", "0.00", "20.00"}));
    }

    void netTotalAndTypedNumbers_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("net");
        // Net is rounded to whole rupees with halves away from zero: 100.50 gives 101.00, 100.49
        // gives 100.00, -100.50 gives -101.00.
        QTest::newRow("half rupee rounds up") << "1" << "100.50" << "100.50" << "101.00";
        QTest::newRow("below half rounds down") << "1" << "100.49" << "100.49" << "100.00";
        QTest::newRow("negative half away from zero") << "-1" << "100.50" << "-100.50" << "-101.00";
        // A grouped figure such as 1,000 is not read as a number and counts as 0, so base and net
        // are 0.00; blanks around a figure are trimmed, giving 2 × 12.5 = 25.00.
        QTest::newRow("digit grouping counts 0") << "1,000" << "5" << "0.00" << "0.00";
        QTest::newRow("blanks around are read") << "2" << " 12.5 " << "25.00" << "25.00";
    }
    void netTotalAndTypedNumbers()
    {
        QFETCH(QString, qty);
        QFETCH(QString, rate);
        QFETCH(QString, base);
        QFETCH(QString, net);
        Window win;
        // GST is 0, so the net is just the base rounded, which isolates the rounding from tax.
        win.typeLine(0, "BOLT", qty, rate, "0");
        QCOMPARE(win.computed(0)[0], base);
        QCOMPARE(win.edit("netTotalEdit")->text(), net);
    }

    void itemPickFillsCodeUnitAndGstButNotTheRate()
    {
        // addItem takes name, code, unit, GST rate and rate; row() reads name, code, qty, unit,
        // rate and GST.
        addItem("HEX BOLT M8", "7318", "Kgs", 18, 150.5);
        addItem("ODD UNIT", "1111", "kgs", 2.5, 5);
        Window win;
        // A rate typed before the pick survives it: the master's 150.5 is not copied, and qty
        // stays empty.
        win.setCell(0, 5, "99");
        // The pick follows typing bolt, which sits inside the name and in another letter case.
        pick(win.itemEdit(0), "bolt", "HEX BOLT M8");
        QCOMPARE(win.row(0), QStringList({"HEX BOLT M8", "7318", "", "Kgs", "99", "18"}));

        // A unit in another letter case and a rate of 2.5 leave their combos.
        win.combo(1, 4)->setCurrentText("Boxes");
        // Both combos are moved off their defaults first, so the check shows the fill left them
        // alone; the code is still filled and the rate stays empty.
        win.combo(1, 7)->setCurrentText("12");
        win.itemEdit(1)->setText("ODD UNIT");
        emit win.itemEdit(1)->editingFinished();
        QCOMPARE(win.row(1), QStringList({"ODD UNIT", "1111", "", "Boxes", "", "12"}));
    }

    // Return in the item cell, or leaving it, right after a load or a pick
    // keeps the code and GST rate stored or typed since; another name fills
    // the row from the master.
    void itemCellKeepsWhatTheLineHolds_data() { itemCellEndings_data(); }
    void itemCellKeepsWhatTheLineHolds()
    {
        addBoltAndNut();
        Window win;
        // checkItemCellEndings runs each data row against these hooks: load puts a stored line in
        // row 0, typeOver changes its code and GST, shown reads code, unit and GST, and nut is
        // what naming the nut brings from the master.
        checkItemCellEndings(
            win, {.load =
                      [&win] {
                          const int supplier = addSupplier("ACME", "27ABCDE1234F1Z5", "Local");
                          addLine(addBill("SUP/1", supplier, win.fyId, QDate(2026, 6, 5), 640),
                                  "HEX BOLT", "10", "50", "28");
                          // The bill is written after the window opened, so the list is reloaded
                          // before choose opens it.
                          win.w.loadPurchaseList();
                          win.choose("SUP/1");
                      },
                  .typeOver =
                      [&win] {
                          win.setCell(0, 2, "7318.10");
                          win.combo(0, 7)->setCurrentText("28");
                      },
                  .shown =
                      [&win] {
                          const QStringList row = win.row(0);
                          return QStringList{row[1], row[3], row[5]};
                      },
                  .nut = QStringList{"7319", "Boxes", "12"}});
    }

    void supplierPickFillsTheBlock_data()
    {
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<bool>("interState");
        // Only the exact upper-case type IGST marks a supplier inter-state; lower case and NULL
        // both select local.
        QTest::newRow("IGST") << QVariant("IGST") << true;
        QTest::newRow("igst in lower case") << QVariant("igst") << false;
        QTest::newRow("NULL") << QVariant() << false;
    }
    void supplierPickFillsTheBlock()
    {
        QFETCH(QVariant, type);
        QFETCH(bool, interState);
        addSupplier("O'NEIL STEELS", "27ABCDE1234F1Z5", type);
        Window win;
        // The radio starts opposite to the expected result, so the check proves the pick sets it.
        win.radio(interState ? "local_radio_btn" : "igst_radio_btn")->setChecked(true);
        // Typing neil finds a name holding an apostrophe; phone, email, vendor code and the
        // two-line address come from the addSupplier fixture.
        pick(win.edit("supplierNameEdit"), "neil", "O'NEIL STEELS");
        QCOMPARE(win.texts({"supplierNameEdit", "gstEdit", "phoneEdit", "emailEdit", "vendorEdit"}),
                 QStringList({"O'NEIL STEELS", "27ABCDE1234F1Z5", "98200 22222", "sales@example.in",
                              "S-9"}));
        QCOMPARE(win.address()->toPlainText(), QString("7 DOCK ROAD\nMUMBAI"));
        QCOMPARE(win.radio("igst_radio_btn")->isChecked(), interState);
        QCOMPARE(win.radio("local_radio_btn")->isChecked(), !interState);
    }

    void gstinPickFillsNameAddressAndPhone()
    {
        addSupplier("QUOTE CO", "27AB'CDE234F1Z5", "IGST");
        Window win;
        // Email and vendor typed beforehand are kept, while name, address and phone are
        // overwritten from the master.
        win.edit("emailEdit")->setText("typed@example.in");
        win.edit("vendorEdit")->setText("V-1");
        // The typed GSTIN fragment is lower case and holds a quote, yet still matches.
        pick(win.edit("gstEdit"), "27ab'", "27AB'CDE234F1Z5");
        QCOMPARE(win.texts({"supplierNameEdit", "gstEdit", "phoneEdit", "emailEdit", "vendorEdit"}),
                 QStringList({"QUOTE CO", "27AB'CDE234F1Z5", "98200 22222", "typed@example.in",
                              "V-1"}));
        QCOMPARE(win.address()->toPlainText(), QString("7 DOCK ROAD\nMUMBAI"));
        // Unlike a name pick, a GSTIN pick leaves the tax radio on local even for an IGST
        // supplier.
        QVERIFY(win.radio("local_radio_btn")->isChecked());
    }

    void returnAppendsOnlyOnTheLastRow()
    {
        Window win;
        QTableWidget *t = win.table();
        t->setCurrentCell(0, 3);
        // Return on a row that is not last adds nothing; keypad Enter on the last row appends a
        // third row set up like the starting ones.
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(t->rowCount(), 2);
        t->setCurrentCell(1, 3);
        QTest::keyClick(t, Qt::Key_Enter);
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(win.cell(2, 0), QString("3"));
        QVERIFY(win.itemEdit(2));
        QCOMPARE(win.combo(2, 7)->count(), int(GST_RATE_LIST.size()));
    }

    void listShowsTheYearNewestFirst()
    {
        // B6 is dated inside this year's range but booked to the other year, so leaving it out
        // shows the list keys on the year id rather than on the date.
        const int fy = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        const int otherFy = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
        const int acme = addSupplier("ACME", "", "Local");
        const int zenith = addSupplier("ZENITH", "", "Local");
        addBill("B1", acme, fy, QDate(2026, 4, 1), 118);
        addBill("B2", zenith, fy, QDate(2026, 4, 15), 236.5);
        addBill("B3", acme, fy, QDate(2026, 4, 30), 10);
        addBill("B4", acme, fy, QDate(2026, 5, 1), 10);
        // B5 is added with its final flag set and stays out of the list; B7 has a NULL supplier
        // id.
        addBill("B5", acme, fy, QDate(2026, 4, 10), 10, true);
        addBill("B6", acme, otherFy, QDate(2026, 4, 20), 10);
        addBill("B7", QVariant(QMetaType::fromType<int>()), fy, QDate(2026, 4, 5), 10);

        Purchase_Entry w(fy, "26-27");
        auto *list = w.findChild<QTableWidget *>("purchase_inv_list");
        const auto numbers = [list] {
            QStringList texts;
            for (int r = 0; r < list->rowCount(); ++r)
                texts << list->item(r, 0)->text();
            return texts;
        };
        // Newest invoice date first, from B4 on 1 May down to B1 on 1 April; B5 and B6 are absent.
        QCOMPARE(numbers(), QStringList({"B4", "B3", "B2", "B7", "B1"}));
        // Row 2 is B2: date as dd-MM-yyyy, supplier name joined in, amount with two decimals.
        QCOMPARE(QStringList({list->item(2, 1)->text(), list->item(2, 2)->text(),
                              list->item(2, 3)->text()}),
                 QStringList({"15-04-2026", "ZENITH", "236.50"}));
        QCOMPARE(list->item(3, 2)->text(), QString()); // the bill without supplier

        auto *combo = w.findChild<QComboBox *>("company_combo");
        auto *from = w.findChild<QDateEdit *>("fromdateEdit");
        auto *to = w.findChild<QDateEdit *>("todateEdit");
        auto *show = w.findChild<QPushButton *>("show_btn");
        combo->setCurrentIndex(combo->findText("ACME"));
        from->setDate(QDate(2026, 4, 1));
        to->setDate(QDate(2026, 4, 30));
        show->click();
        // ACME from 1 to 30 April keeps B1 on the first day and B3 on the last, while B4 on 1 May
        // drops out.
        QCOMPARE(numbers(), QStringList({"B3", "B1"})); // both ends included
        combo->setCurrentIndex(0);
        show->click();
        // Index 0, All Suppliers, drops the supplier filter but keeps the dates, so B2 and B7
        // without a supplier come back.
        QCOMPARE(numbers(), QStringList({"B3", "B2", "B7", "B1"}));
        from->setDate(QDate(2026, 5, 1));
        to->setDate(QDate(2026, 4, 30));
        show->click();
        // A from date after the to date is not swapped; it matches nothing.
        QCOMPARE(numbers(), QStringList());

        // Reset clears the filters and lists the whole year again, but sets the from date a month
        // before today rather than the year start a new window uses.
        w.findChild<QPushButton *>("reset_btn")->click();
        QCOMPARE(numbers(), QStringList({"B4", "B3", "B2", "B7", "B1"}));
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(from->date(), kToday.addMonths(-1));
        QCOMPARE(to->date(), kToday);
    }

    void loadingShowsTheStoredBill()
    {
        // The third line has a NULL item and must still load.
        addItem("GEAR", "8483", "Grams", 18, 100);
        addItem("PLATE", "7208", "Nos", 5, 40);
        Window win;
        const int supplier = addSupplier("ACME", "27ABCDE1234F1Z5", "Local");
        const int bill = addBill("SUP/77", supplier, win.fyId, QDate(2026, 6, 5), 1234);
        addLine(bill, "PLATE", "2", "10.5", "12.5");
        addLine(bill, "GEAR", "1.2345", "99.5", "18");
        addLine(bill, QVariant(), "3", "7", "5"); // written before lines needed an item
        // The supplier has turned inter-state since.
        TEST_EXEC("UPDATE suppliers SET type = 'IGST', phone = 'NEW PHONE'");
        addBill("SUP/78", QVariant(QMetaType::fromType<int>()), win.fyId, QDate(2026, 6, 6), 0);
        win.w.loadPurchaseList();

        // Supplier block and tax radio come from the supplier's current row, so the changed phone
        // and IGST type show; save is disabled for a loaded bill.
        win.choose("SUP/77", 2);
        QCOMPARE(win.edit("invnoEdit")->text(), QString("SUP/77"));
        QCOMPARE(win.get<QDateEdit>("invdateEdit")->date(), QDate(2026, 6, 5));
        QCOMPARE(win.texts({"supplierNameEdit", "gstEdit", "phoneEdit", "emailEdit", "vendorEdit"}),
                 QStringList({"ACME", "27ABCDE1234F1Z5", "NEW PHONE", "sales@example.in", "S-9"}));
        QCOMPARE(win.address()->toPlainText(), QString("7 DOCK ROAD\nMUMBAI"));
        QVERIFY(win.radio("igst_radio_btn")->isChecked());
        QVERIFY(!win.get<QPushButton>("save_btn")->isEnabled());

        // Lines in the order written, with their stored digits, units and rates.
        QCOMPARE(win.table()->rowCount(), 3);
        // Qty and rate show at least three decimals while 1.2345 keeps all four; the line without
        // an item shows blank name and code with Nos.
        QCOMPARE(win.row(0), QStringList({"PLATE", "7208", "2.000", "Nos", "10.500", "12.5"}));
        QCOMPARE(win.row(1), QStringList({"GEAR", "8483", "1.2345", "Grams", "99.500", "18"}));
        QCOMPARE(win.row(2), QStringList({"", "", "3.000", "Nos", "7.000", "5"}));
        // Row 0 worked: 2 × 10.5 = 21.00 base; 12.5% IGST of 21 is 2.625, shown 2.63; total 23.63.
        QCOMPARE(win.computed(0),
                 QStringList({"21.00", "0.00", "0.00", "2.63", "2.63", "23.63"}));
        QCOMPARE(win.computed(2), QStringList(6, QString())); // no name: no amounts
        // Row 1 adds 1.2345 × 99.5 = 122.83 base and 22.11 IGST; nameless row 2 counts nothing, so
        // base 143.83, IGST 24.74 and net 168.57 rounded to 169.00.
        QCOMPARE(win.totals(), QStringList({"143.83", "0.00", "0.00", "24.74", "169.00"}));

        // A bill without supplier clears the block; without lines it gets two full rows.
        win.choose("SUP/78");
        QCOMPARE(win.texts({"invnoEdit", "supplierNameEdit", "gstEdit", "phoneEdit", "emailEdit",
                            "vendorEdit"}),
                 QStringList({"SUP/78", "", "", "", "", ""}));
        QCOMPARE(win.address()->toPlainText(), QString());
        QVERIFY(win.radio("local_radio_btn")->isChecked());
        QCOMPARE(win.table()->rowCount(), 2);
        QVERIFY(win.itemEdit(1));
        QCOMPARE(win.combo(1, 4)->currentText(), QString("Nos"));
        QCOMPARE(win.combo(1, 7)->currentText(), QString("0"));

        // Reset returns to a new bill.
        win.click("reset_btn_2");
        QCOMPARE(win.edit("invnoEdit")->text(), QString());
        QCOMPARE(win.table()->rowCount(), 2);
        QCOMPARE(win.itemEdit(0)->text(), QString());
        QCOMPARE(win.totals(), QStringList(5, QString()));
        QVERIFY(win.get<QPushButton>("save_btn")->isEnabled());
    }

    void aBillGoneElsewhereLoadsNothing()
    {
        Window win;
        const int supplier = addSupplier("ACME", "", "Local");
        // GONE is listed, then deleted through TestDb::other(), a second connection, so the window
        // still offers it.
        const int gone = addBill("GONE", supplier, win.fyId, QDate(2026, 6, 5), 10);
        const int kept = addBill("KEPT", supplier, win.fyId, QDate(2026, 6, 1), 10);
        addLine(kept, QVariant(), "1", "10", "0");
        win.w.loadPurchaseList();
        win.choose("KEPT");
        win.edit("phoneEdit")->setText("TYPED");
        TEST_EXEC("DELETE FROM purchases WHERE id = :id", {{":id", gone}}, TestDb::other());

        PromptRecorder prompts;
        // Choosing the gone bill warns and leaves the form as it was: KEPT's number, its single
        // line and the typed phone remain, and the list holds one row.
        win.choose("GONE");
        QCOMPARE(prompts.dump(), QString("warning Error: This purchase entry no longer exists; it "
                                         "may have been deleted on another workstation."));
        QCOMPARE(win.edit("invnoEdit")->text(), QString("KEPT"));
        QCOMPARE(win.edit("phoneEdit")->text(), QString("TYPED"));
        QCOMPARE(win.table()->rowCount(), 1);
        QCOMPARE(win.listRows().size(), 1);
    }

    void fetchFillsNameAddressAndGstin()
    {
        // The GST lookup goes to a local fake service whose host is written to config.ini in a
        // temporary program folder; closing the QSettings scope writes the file before the window
        // reads it.
        FakeGstService service;
        QVERIFY(service.start());
        TempProgramFolder folder;
        {
            QSettings ini(folder.file("config.ini"), QSettings::IniFormat);
            ini.setValue("GST/rapidapi_host", service.host());
        }
        Window win;
        // Every supplier field is typed first, so the checks show which ones a fetch replaces; the
        // GSTIN carries blanks and lower case.
        win.edit("supplierNameEdit")->setText("TYPED NAME");
        win.address()->setPlainText("TYPED ADDRESS");
        win.edit("phoneEdit")->setText("111");
        win.edit("emailEdit")->setText("a@b.in");
        win.edit("vendorEdit")->setText("V-1");
        win.radio("igst_radio_btn")->setChecked(true);
        win.edit("gstEdit")->setText(" 27aapfu0939f1zv ");
        auto *fetch = win.get<QPushButton>("fetch_btn");
        PromptRecorder prompts;

        // A reply with empty legal and trade names is a failure: one warning, and nothing changes,
        // not even the GSTIN.
        service.body = R"({"data":{"legal_name":"","trade_name":"","gstin":"27AAPFU0939F1ZV"}})";
        fetch->click();
        // The fetch finishes asynchronously, so the test waits up to 10 seconds for the prompt.
        QTRY_VERIFY_WITH_TIMEOUT(prompts.count() == 1, 10000);
        QCOMPARE(prompts.dump(), QString("warning GST Fetch: Could not fetch supplier details."));
        QCOMPARE(win.edit("supplierNameEdit")->text(), QString("TYPED NAME"));
        QCOMPARE(win.edit("gstEdit")->text(), QString(" 27aapfu0939f1zv "));

        service.body = R"({"data":{"legal_name":"SHARMA AND SONS","trade_name":"SHARMA TRADERS",
            "status":"Active","type":"Regular","gstin":"27AAPFU0939F1ZV",
            "place_of_business_principal":{"address":{"street":"MG Road","pin_code":"400053"}}}})";
        // Waiting for the button to be enabled again lets the first fetch finish before the second
        // click.
        QTRY_VERIFY(fetch->isEnabled());
        fetch->click();
        QTRY_VERIFY_WITH_TIMEOUT(prompts.count() == 2, 10000);
        QCOMPARE(prompts.last().title, QString("GST Verified"));
        // The dialog lists trade name, legal name, status and type, and the name field takes the
        // trade name.
        QCOMPARE(prompts.last().text, QString("Name: SHARMA TRADERS\nLegal Name: SHARMA AND SONS\n"
                                              "Status: Active\nType: Regular"));
        QCOMPARE(win.texts({"supplierNameEdit", "gstEdit", "phoneEdit", "emailEdit", "vendorEdit"}),
                 QStringList({"SHARMA TRADERS", "27AAPFU0939F1ZV", "111", "a@b.in", "V-1"}));
        // The address is street and pin code joined by a blank; phone, email, vendor and IGST
        // radio stay as typed, and the request path uses the trimmed upper-case GSTIN.
        QCOMPARE(win.address()->toPlainText(), QString("MG Road 400053"));
        QVERIFY(win.radio("igst_radio_btn")->isChecked());
        QCOMPARE(service.requests.last().path, QByteArray("/v1/gstin/27AAPFU0939F1ZV/details"));
    }

    void closeClosesTheWindow()
    {
        Window win;
        win.click("close_btn");
        QVERIFY(!win.w.isVisible());
    }
};

KORVANE_TEST(TestPurchaseEntry)
#include "tst_purchase_entry.moc"
