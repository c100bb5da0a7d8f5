/*
 * Drives the sales entry window through the Window test wrapper and checks what a user sees. This
 * covers the proposed number and list dates on opening, the item grid, per-line GST sums under the
 * local and IGST regimes, item and customer picks from completers, upper-casing of typed text, the
 * payment mode, reset, and the prompts raised by print and GST fetch. Each test starts from a
 * reset database with the clock fixed at 10:00 on kToday. Master rows are added with helpers such
 * as addItem and addCustomer before the Window is built, and PromptRecorder captures message
 * boxes.
 */
#include "common/clock.h"
#include "common/valuelists.h"
#include "entry_window.h"
#include "sales/sales_entry.h"
#include "support/fit.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace EntryTest;

class TestSalesEntry : public QObject {
    Q_OBJECT

private slots:
    // The reset comes first so each Window proposes 0001. Fixing the clock makes the invoice date
    // and the list's to-date equal kToday.
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    // A null QDateTime releases the fixed clock.
    void cleanup() { Clock::setFixed(QDateTime()); }

    void opensAsANewInvoice()
    {
        Window win;
        QCOMPARE(win.edit("invnoEdit")->text(), QString("INV/26-27/0001"));
        QCOMPARE(win.get<QDateEdit>("invdateEdit")->date(), kToday);
        // The list starts at the first day of the 26-27 year and runs to today.
        QCOMPARE(win.get<QDateEdit>("fromdateEdit")->date(), QDate(2026, 4, 1));
        QCOMPARE(win.get<QDateEdit>("todateEdit")->date(), kToday);

        QTableWidget *t = win.table();
        // The grid opens with two empty rows. The tests use column 0 for the serial number, 2 for
        // the code, 3 for quantity, 4 for the unit combo, 5 for rate and 7 for the GST rate combo.
        QCOMPARE(t->rowCount(), 2);
        QCOMPARE(t->columnCount(), 13);
        QCOMPARE(t->horizontalHeaderItem(0)->text(), QString("SL No"));
        QCOMPARE(t->horizontalHeaderItem(7)->text(), QString("GST %"));
        QCOMPARE(t->horizontalHeaderItem(12)->text(), QString("Line Total"));
        QCOMPARE(win.get<QTableWidget>("sales_inv_list")->horizontalHeaderItem(3)->text(),
                 QString("Invoice Amount"));
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(win.cell(row, 0), QString::number(row + 1));
            QVERIFY(win.itemEdit(row));
            QCOMPARE(win.combo(row, 4)->currentText(), QString("Nos"));
            QCOMPARE(win.combo(row, 4)->count(), int(UNIT_LIST.size()));
            QCOMPARE(win.combo(row, 7)->currentText(), QString("0"));
        }

        QVERIFY(win.radio("local_radio_btn")->isChecked());
        QVERIFY(win.radio("credit_radio")->isChecked());
        auto *mode = win.get<QComboBox>("mopcombo");
        // Credit is the default payment, and under credit the mode combo stays disabled. For a new
        // invoice only save is enabled.
        QVERIFY(!mode->isEnabled());
        QCOMPARE(mode->count(), int(MODE_LIST.size()));
        QCOMPARE(mode->currentText(), QString("Cash"));
        QVERIFY(win.get<QPushButton>("save_btn")->isEnabled());
        QVERIFY(!win.get<QPushButton>("update_btn")->isEnabled());
        QVERIFY(!win.get<QPushButton>("delete_btn")->isEnabled());
    }

    void textsFitTheirFields()
    {
        Fit::ProgramLook look;
        Window win;
        QStringList unfit = Fit::lineEdit(win.edit("invnoEdit"), "INV/26-27/0001");
        unfit << Fit::header(win.table()->horizontalHeader())
              << Fit::header(win.list()->horizontalHeader())
              << Fit::comboBox(win.get<QComboBox>("mopcombo"))
              << Fit::comboBox(win.combo(0, 4)) << Fit::comboBox(win.combo(0, 7));
        // The collected Fit complaints are joined into one failure message, so an empty list means
        // every text fits.
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join('\n')));
        // The mode box is tall enough for its text too.
        auto *mode = win.get<QComboBox>("mopcombo");
        QVERIFY(mode->height() >= mode->fontMetrics().height());
    }

    void yearWithoutRowStartsListAMonthBack()
    {
        // Fiscal-year id 999 has no year row, and then the list opens one month before today.
        sales_entry w(999, "26-27");
        QCOMPARE(w.findChild<QDateEdit *>("fromdateEdit")->date(), kToday.addMonths(-1));
    }

    void lineArithmeticAndRegime()
    {
        Window win;
        win.typeLine(0, "Bolt", "2", "150.5", "18");
        // 2 × 150.5 = 301.00, and 18% splits into CGST and SGST of 27.09 each, for tax 54.18 and a
        // line total of 355.18. The six values are amount, CGST, SGST, IGST, tax and line total.
        QCOMPARE(win.computed(0),
                 QStringList({"301.00", "27.09", "27.09", "0.00", "54.18", "355.18"}));
        // The totals are subtotal, CGST, SGST, IGST and net, and the net 355.18 rounds to 355.00.
        QCOMPARE(win.totals(), QStringList({"301.00", "27.09", "27.09", "0.00", "355.00"}));

        win.radio("igst_radio_btn")->setChecked(true);
        QVERIFY(!win.radio("local_radio_btn")->isChecked());
        QVERIFY(win.radio("credit_radio")->isChecked()); // the pairs are apart
        // Under IGST the whole 54.18 moves to the IGST column, while the amount and line total
        // stay the same.
        QCOMPARE(win.computed(0),
                 QStringList({"301.00", "0.00", "0.00", "54.18", "54.18", "355.18"}));
        QCOMPARE(win.totals(), QStringList({"301.00", "0.00", "0.00", "54.18", "355.00"}));

        // Line totals of 355.18 and 0.32 make 355.50: the net rounds half up.
        win.radio("local_radio_btn")->setChecked(true);
        win.typeLine(1, "Nut", "1", "0.32", "0");
        QCOMPARE(win.edit("netTotalEdit")->text(), QString("356.00"));
        win.setCell(1, 3, "1,5"); // not a number: counts as 0
        QCOMPARE(win.computed(1), QStringList({"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
        // With the second line at 0, the net returns to 355.18 and rounds to 355.00.
        QCOMPARE(win.edit("netTotalEdit")->text(), QString("355.00"));
    }

    void rowWithoutNameCountsNothing()
    {
        Window win;
        win.setCell(1, 3, "4");
        win.setCell(1, 5, "10");
        // A row with quantity and rate but no item name is not computed: its six cells stay empty
        // rather than 0.00.
        QCOMPARE(win.computed(1), QStringList(6, QString()));
        QCOMPARE(win.totals(), QStringList({"0.00", "0.00", "0.00", "0.00", "0.00"}));

        win.typeLine(0, "Bolt", "2", "150.5", "18");
        QCOMPARE(win.edit("netTotalEdit")->text(), QString("355.00"));
        // Clearing the name takes the row out of the totals at once.
        win.itemEdit(0)->clear();
        // editingFinished is emitted by hand, as leaving the field would, to run the window's
        // handling of a finished name.
        emit win.itemEdit(0)->editingFinished();
        QCOMPARE(win.computed(0), QStringList(6, QString()));
        QCOMPARE(win.totals(), QStringList({"0.00", "0.00", "0.00", "0.00", "0.00"}));
    }

    void itemPickFillsTheRow()
    {
        addItem("Hex Bolt M8", "7318", "Kgs", 18, 150.5);
        addItem("Washer", "7319", "Nos", 12, 0);
        addItem("Odd Unit", "1111", "kgs", 7, 5);
        Window win;

        // Typing bolt offers Hex Bolt M8, so matching works inside the name and ignores case. The
        // pick fills the code, unit, GST rate, and the rate with three decimals.
        pick(win.itemEdit(0), "bolt", "Hex Bolt M8");
        QCOMPARE(win.cell(0, 2), QString("7318"));
        QCOMPARE(win.combo(0, 4)->currentText(), QString("Kgs"));
        QCOMPARE(win.combo(0, 7)->currentText(), QString("18"));
        QCOMPARE(win.cell(0, 5), QString("150.500"));
        win.setCell(0, 3, "2");
        QCOMPARE(win.computed(0),
                 QStringList({"301.00", "27.09", "27.09", "0.00", "54.18", "355.18"}));

        // A master rate of 0 keeps the typed rate; a unit or rate outside the
        // lists keeps the combo as it was.
        win.setCell(1, 5, "9.5");
        win.itemEdit(1)->setText("Washer");
        emit win.itemEdit(1)->editingFinished();
        // The master rate 0 leaves the typed 9.5 as it was, while the GST rate 12 is still
        // applied.
        QCOMPARE(win.cell(1, 5), QString("9.5"));
        QCOMPARE(win.combo(1, 7)->currentText(), QString("12"));
        // Only two rows exist, so a third is added for the next item.
        win.w.addNewRow();
        win.itemEdit(2)->setText("Odd Unit");
        emit win.itemEdit(2)->editingFinished();
        QCOMPARE(win.cell(2, 2), QString("1111"));
        // Unit kgs in lower case and GST rate 7 are not listed values, so the combos keep Nos and
        // 0. The code and the rate 5.000 still fill.
        QCOMPARE(win.combo(2, 4)->currentText(), QString("Nos"));
        QCOMPARE(win.combo(2, 7)->currentText(), QString("0"));
        QCOMPARE(win.cell(2, 5), QString("5.000"));
    }

    void typedNameFillsOnlyWhenExact()
    {
        addItem("Hex Bolt M8", "7318", "Kgs", 18, 150.5);
        Window win;
        QLineEdit *name = win.itemEdit(0);
        name->setFocus();
        QTest::keyClicks(name, "hex bolt m8");
        // The popup is hidden so Tab reaches the line edit. The lower-case text is not the stored
        // name, so nothing fills.
        name->completer()->popup()->hide();
        QTest::keyClick(name, Qt::Key_Tab);
        QCOMPARE(win.cell(0, 2), QString());
        QCOMPARE(win.combo(0, 7)->currentText(), QString("0"));

        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, "Hex Bolt M8");
        name->completer()->popup()->hide();
        QTest::keyClick(name, Qt::Key_Tab);
        QCOMPARE(win.cell(0, 2), QString("7318"));
        QCOMPARE(win.combo(0, 7)->currentText(), QString("18"));
        QCOMPARE(win.cell(0, 5), QString("150.500"));
    }

    // Return in the item cell, or leaving it, right after a load or a pick
    // keeps the code, rate and GST rate stored or typed since; another name
    // fills the row from the master.
    void itemCellKeepsWhatTheLineHolds_data() { itemCellEndings_data(); }
    void itemCellKeepsWhatTheLineHolds()
    {
        addBoltAndNut();
        Window win;
        // Stores a line with code 7318.10, unit Kgs, rate 50 and GST 28%, giving 10 × 50 = 500,
        // tax of 70 + 70 and 640 in all. It then reloads the list and opens that invoice.
        const auto load = [&win] {
            addCustomer("ACME", "", "Local");
            const int id = TestDb::insertId(
                "INSERT INTO invoices (invoice_no, customer_id, fy_id, date, sub_total, cgst, "
                "sgst, igst, grand_total) SELECT 'INV/26-27/0001', id, :fy, '2026-06-05', 500, "
                "70, 70, 0, 640 FROM customers RETURNING id",
                {{":fy", win.fyId}});
            TEST_EXEC("INSERT INTO invoice_items (invoice_id, item_id, item_name, hsn_code, uom, "
                      "qty, rate, amount, tax_percent) SELECT :inv, id, name, '7318.10', 'Kgs', "
                      "10, 50, 500, 28 FROM raw_material_items WHERE name = 'HEX BOLT'",
                      {{":inv", id}});
            win.w.loadSalesList();
            win.choose("INV/26-27/0001");
        };
        // The helper is given how to load, how to type over the rate, how to read code, unit, rate
        // and GST rate from row 0, and what the nut should fill in.
        checkItemCellEndings(
            win, {.load = load,
                  .typeOver = [&win] { win.setCell(0, 5, "50"); },
                  .shown = [&win] {
                      return QStringList{win.cell(0, 2), win.combo(0, 4)->currentText(),
                                         win.cell(0, 5), win.combo(0, 7)->currentText()};
                  },
                  .nut = QStringList{"7319", "Boxes", "3.000", "12"}});
    }

    void returnOnTheLastRowAppends()
    {
        Window win;
        QTableWidget *t = win.table();
        t->setCurrentCell(0, 3);
        // Return on row 0, which is not the last row, adds nothing.
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(t->rowCount(), 2);

        // Return after typing a quantity in the last row.
        t->setCurrentCell(1, 3);
        t->editItem(t->item(1, 3));
        QWidget *editor = nullptr;
        // The editor is found through focus, and QTRY waits until it exists before typing.
        QTRY_VERIFY((editor = QApplication::focusWidget()) != nullptr);
        QTest::keyClicks(editor, "5");
        QTest::keyClick(editor, Qt::Key_Return);
        // Return after an edit in the last row appends row 3, already numbered and holding an item
        // editor and Nos.
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(win.cell(2, 0), QString("3"));
        QVERIFY(win.itemEdit(2));
        QCOMPARE(win.combo(2, 4)->currentText(), QString("Nos"));
        QTRY_COMPARE(win.cell(1, 3), QString("5"));
    }

    void customerPickFillsTheBlock()
    {
        // The stored regime text sets the GST radio. IGST in capitals selects IGST, while
        // lower-case igst is not recognised and leaves local.
        addCustomer("O'NEIL TRADERS", "27ABCDE1234F1Z5", "IGST");
        addCustomer("LOWER TYPE CO", "29ABCDE1234F1Z5", "igst");
        Window win;
        win.typeLine(0, "Bolt", "2", "150.5", "18");

        // neil matches inside O'NEIL TRADERS, and the apostrophe must come through the lookup for
        // the whole customer block to fill.
        pick(win.edit("customerNameEdit"), "neil", "O'NEIL TRADERS");
        QCOMPARE(win.edit("customerNameEdit")->text(), QString("O'NEIL TRADERS"));
        QCOMPARE(win.edit("gstEdit")->text(), QString("27ABCDE1234F1Z5"));
        QCOMPARE(win.get<QPlainTextEdit>("addressEdit")->toPlainText(), QString("12 MILL ROAD\nPUNE"));
        QCOMPARE(win.edit("phoneEdit")->text(), QString("98200 11111"));
        QCOMPARE(win.edit("emailEdit")->text(), QString("accounts@example.in"));
        QCOMPARE(win.edit("vendorEdit")->text(), QString("V-77"));
        QVERIFY(win.radio("igst_radio_btn")->isChecked());
        // The IGST pick moves the Bolt line's 54.18 tax into the IGST column and total.
        QCOMPARE(win.computed(0)[3], QString("54.18"));
        QCOMPARE(win.edit("igstEdit")->text(), QString("54.18"));

        win.edit("customerNameEdit")->clear();
        pick(win.edit("customerNameEdit"), "lower", "LOWER TYPE CO");
        QVERIFY(win.radio("local_radio_btn")->isChecked());
        QCOMPARE(win.computed(0)[1], QString("27.09"));
    }

    void gstinPickKeepsEmailVendorAndRegime()
    {
        addCustomer("ACME", "27ABCDE1234F1Z5", "IGST");
        Window win;
        win.edit("emailEdit")->setText("typed@example.in");
        win.edit("vendorEdit")->setText("V-1");

        // A pick by GSTIN fills name, address and phone, but keeps the typed email and vendor and
        // the local regime despite the stored IGST.
        pick(win.edit("gstEdit"), "27abc", "27ABCDE1234F1Z5");
        QCOMPARE(win.edit("customerNameEdit")->text(), QString("ACME"));
        QCOMPARE(win.get<QPlainTextEdit>("addressEdit")->toPlainText(), QString("12 MILL ROAD\nPUNE"));
        QCOMPARE(win.edit("phoneEdit")->text(), QString("98200 11111"));
        QCOMPARE(win.edit("emailEdit")->text(), QString("typed@example.in"));
        QCOMPARE(win.edit("vendorEdit")->text(), QString("V-1"));
        QVERIFY(win.radio("local_radio_btn")->isChecked());
    }

    void pickedMixedCaseCustomerStaysOneCustomer_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("choice");
        QTest::newRow("by name") << "customerNameEdit" << "acme" << "Acme Traders";
        QTest::newRow("by GSTIN") << "gstEdit" << "27abc" << "27ABCDE1234F1Z5";
    }
    void pickedMixedCaseCustomerStaysOneCustomer()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, choice);
        addCustomer("Acme Traders", "27ABCDE1234F1Z5", "Local");
        PromptRecorder prompts;
        Window win;
        pick(win.edit(qPrintable(field)), typed, choice);
        // As stored, as an invoice loaded for edit shows it.
        QCOMPARE(win.edit("customerNameEdit")->text(), QString("Acme Traders"));
        win.typeLine(0, "Bolt", "2", "150.5", "18");
        win.click("save_btn");
        QCOMPARE(prompts.titles(), QStringList{"Saved"});
        // The picked name keeps its stored mixed case, so saving matches the existing customer and
        // adds no second row.
        QCOMPARE(countOf("SELECT count(*) FROM customers"), 1);
        QCOMPARE(TestDb::scalar("SELECT c.name FROM invoices i JOIN customers c "
                                "ON c.id = i.customer_id").toString(),
                 QString("Acme Traders"));

        // A name typed by hand is upper-cased and, being another text, another customer.
        QLineEdit *name = win.edit("customerNameEdit");
        name->setFocus();
        QTest::keyClicks(name, "Acme Traders");
        name->completer()->popup()->hide();
        QCOMPARE(name->text(), QString("ACME TRADERS"));
    }

    // Texts the program puts into fields (the proposed number, picks, a
    // loaded invoice) show their beginning even when wider than the field.
    void textsPutInShowTheirBeginning()
    {
        const QString customer = "LORE TOOLING AND PRECISION ENGINEERING PRIVATE LIMITED";
        const QString item = "S BRACKET 40MM MILD STEEL HOT DIP GALVANISED WITH FIXINGS";
        addCustomer(customer, "27ABCDE1234F1Z5", "Local");
        addItem(item, "7308", "Nos", 18, 40);
        PromptRecorder prompts;
        Window win;
        QLineEdit *number = win.edit("invnoEdit");
        QLineEdit *name = win.edit("customerNameEdit");

        pick(name, "lore", customer);
        // Cursor position 0 makes the field show the start of the long name.
        QTRY_COMPARE(name->cursorPosition(), 0);
        win.w.activateWindow(); // back from the pop-up, so the next field takes the focus
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        pick(win.itemEdit(0), "bracket", item);
        QTRY_COMPARE(win.itemEdit(0)->cursorPosition(), 0);
        QCOMPARE(win.itemEdit(0)->text(), item);
        // Wider than the field: the end alone would show "...PRIVATE LIMITED".
        QVERIFY(!Fit::lineEdit(name).isEmpty());

        win.setCell(0, 3, "2");
        win.click("save_btn");
        QCOMPARE(prompts.titles(), QStringList{"Saved"});
        // Saving proposes 0002 straight away, and the new number also shows from its start.
        QCOMPARE(number->text(), QString("INV/26-27/0002"));
        QCOMPARE(number->cursorPosition(), 0);

        // Loading the saved invoice puts the stored texts back, and each must show from position 0
        // again.
        win.choose("INV/26-27/0001");
        QCOMPARE(number->text(), QString("INV/26-27/0001"));
        QCOMPARE(win.itemEdit(0)->text(), item);
        for (QLineEdit *edit : {number, name, win.edit("gstEdit"), win.edit("emailEdit"),
                                win.itemEdit(0)})
            QVERIFY2(edit->cursorPosition() == 0, qPrintable(edit->text()));
    }

    void typingIsUpperCasedWithTheCursorKept()
    {
        Window win;
        for (const char *name : {"customerNameEdit", "gstEdit", "phoneEdit"}) {
            QLineEdit *e = win.edit(name);
            e->setFocus();
            QTest::keyClicks(e, "abef");
            if (e->completer())
                e->completer()->popup()->hide();
            e->setCursorPosition(2);
            QTest::keyClicks(e, "cd");
            // With ABEF typed and the cursor at 2, typing cd gives ABCDEF and leaves the cursor at
            // 4. Upper-casing rewrites the text without moving the cursor to the end.
            QCOMPARE(e->text(), QString("ABCDEF"));
            QCOMPARE(e->cursorPosition(), 4);
        }
        QLineEdit *email = win.edit("emailEdit");
        // Email is not upper-cased.
        email->setText("mixed@Case.in");
        QCOMPARE(email->text(), QString("mixed@Case.in"));

        auto *address = win.get<QPlainTextEdit>("addressEdit");
        address->setFocus();
        QTest::keyClicks(address, "mill road");
        QTextCursor c = address->textCursor();
        c.setPosition(5);
        address->setTextCursor(c);
        QTest::keyClicks(address, "x");
        // The address is upper-cased too: x typed at position 5 of MILL ROAD gives MILL XROAD with
        // the cursor at 6.
        QCOMPARE(address->toPlainText(), QString("MILL XROAD"));
        QCOMPARE(address->textCursor().position(), 6);
    }

    void paymentChoiceAndReset()
    {
        addItem("Bolt", "7318", "Nos", 18, 10);
        Window win;
        auto *mode = win.get<QComboBox>("mopcombo");
        win.radio("immediate_radio")->setChecked(true);
        // Immediate payment enables the mode combo without changing the regime pair.
        QVERIFY(mode->isEnabled());
        QVERIFY(win.radio("local_radio_btn")->isChecked());
        mode->setCurrentText("UPI");
        win.radio("credit_radio")->setChecked(true);
        QVERIFY(!mode->isEnabled());

        win.radio("immediate_radio")->setChecked(true);
        win.radio("igst_radio_btn")->setChecked(true);
        win.edit("customerNameEdit")->setText("SOMEONE");
        win.typeLine(0, "Bolt", "3", "10", "18");
        win.table()->setRowCount(4);
        // An invoice row added from outside makes the reset propose 0002, so reset counts the rows
        // again.
        TEST_EXEC("INSERT INTO invoices (invoice_no, fy_id) VALUES ('X', :fy)", {{":fy", win.fyId}});

        // Reset clears the customer, restores local, credit and Cash, cuts the grid from four rows
        // back to two, and leaves the totals blank rather than 0.00.
        win.get<QPushButton>("reset_btn_2")->click();
        QCOMPARE(win.edit("invnoEdit")->text(), QString("INV/26-27/0002"));
        QCOMPARE(win.edit("customerNameEdit")->text(), QString());
        QVERIFY(win.radio("local_radio_btn")->isChecked());
        QVERIFY(win.radio("credit_radio")->isChecked());
        QVERIFY(!mode->isEnabled());
        QCOMPARE(mode->currentText(), QString("Cash"));
        QCOMPARE(win.table()->rowCount(), 2);
        QCOMPARE(win.itemEdit(0)->text(), QString());
        QCOMPARE(win.cell(0, 3), QString());
        QCOMPARE(win.cell(1, 0), QString("2"));
        QCOMPARE(win.totals(), QStringList(5, QString()));
    }

    void printWithoutInvoiceWarns()
    {
        Window win;
        PromptRecorder prompts;
        win.get<QPushButton>("print_btn")->click();
        // Print with no invoice chosen raises exactly one warning.
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, PromptRequest::Warning);
        QCOMPARE(prompts.last().title, QString("Print"));
        QCOMPARE(prompts.last().text, QString("Please select an invoice to print."));
    }

    void fetchGstChecksTheTypedGstin()
    {
        Window win;
        PromptRecorder prompts;
        // This GSTIN has 14 characters, so the fetch is refused with one prompt and the button
        // text stays Fetch GST.
        win.get<QLineEdit>("gstEdit")->setText("27AAAAA0000A1Z");
        win.get<QPushButton>("fetch_btn")->click();
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().title, QString("GST Fetch"));
        QCOMPARE(prompts.last().text, QString("Please enter a valid 15-digit GSTIN."));
        QCOMPARE(win.get<QPushButton>("fetch_btn")->text(), QString("Fetch GST"));
    }

    void closeClosesTheWindow()
    {
        Window win;
        win.get<QPushButton>("close_btn")->click();
        QVERIFY(!win.w.isVisible());
    }
};

KORVANE_TEST(TestSalesEntry)
#include "tst_sales_entry.moc"
