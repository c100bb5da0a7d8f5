/*
 * Qt Test cases for saving, updating, deleting and listing sales invoices, driven mostly through
 * the entry window helper Window and in places through InvoiceStore itself. init resets the test
 * database and fixes the clock before each case, so invoice numbers, dates and receipt references
 * come out the same on every run. Each case fills the form and clicks buttons, then reads the
 * tables back with rowsOf, countOf and stockOf, and the message boxes with PromptRecorder.
 * TestDb::other() is a second connection that stands for another workstation changing the same
 * rows between the window's load and its save.
 */
#include "common/clock.h"
#include "entry_window.h"
#include "sales/invoice_store.h"
#include "support/recorders.h"
#include "support/rows_of.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTest>

using namespace EntryTest;

namespace {
// A one-line invoice for this customer, saved through the window.
void saveSimple(Window &win, const QString &customer, const QString &qty = "1")
{
    // Sets no payment mode, so whatever the form currently has stands; the line is item BOLT at
    // rate 10 with 18% tax.
    win.edit("customerNameEdit")->setText(customer);
    win.typeLine(0, "BOLT", qty, "10", "18");
    win.click("save_btn");
}

// What an update must leave alone: header, lines (without ids), payments.
QStringList invoiceSnapshot(int invoiceId)
{
    // Joins three result lists in a fixed order: the one header row, then this invoice's lines by
    // id, then every payment in the table, not only this invoice's.
    const QVariantMap id{{":id", invoiceId}};
    // trim_scale drops trailing zeros of numeric values, so 10.50 inserted by hand and 10.5
    // written back by an update compare equal.
    return rowsOf("SELECT invoice_no, date, customer_id, fy_id, trim_scale(sub_total), "
                  "trim_scale(cgst), trim_scale(sgst), trim_scale(igst), trim_scale(grand_total), "
                  "is_cancelled, is_deleted FROM invoices WHERE id = :id",
                  id)
           + rowsOf("SELECT item_id, item_name, hsn_code, uom, trim_scale(qty), trim_scale(rate), "
                    "trim_scale(amount), trim_scale(tax_percent) FROM invoice_items "
                    "WHERE invoice_id = :id ORDER BY id",
                    id)
           + rowsOf("SELECT id, invoice_id, trim_scale(paid_amount), payment_ref "
                    "FROM invoice_payments ORDER BY id");
}
} // namespace

// Every slot starts from a reset database and a fixed clock, so cases do not see each other's
// rows.
class TestInvoiceSave : public QObject {
    Q_OBJECT

private slots:
    // The fixed time kToday 10:00 gives the invoice date 2026-12-14 and the receipt reference
    // RCPT/26-27/20261214100000 seen below.
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    // Passes an invalid QDateTime to undo the fixed time set in init.
    void cleanup() { Clock::setFixed(QDateTime()); }

    // When any tax is charged, the stored amounts decide the regime whatever the customer type.
    // Only with no tax does the type decide, and then only the exact text "IGST" means
    // inter-state, so lowercase "igst" counts as Local.
    void storedRegime_data()
    {
        QTest::addColumn<double>("cgst");
        QTest::addColumn<double>("igst");
        QTest::addColumn<QString>("customerType");
        QTest::addColumn<bool>("interState");
        QTest::newRow("IGST charged, Local customer") << 0.0 << 5.4 << "Local" << true;
        QTest::newRow("CGST charged, IGST customer") << 2.7 << 0.0 << "IGST" << false;
        QTest::newRow("no tax: the customer's IGST") << 0.0 << 0.0 << "IGST" << true;
        QTest::newRow("no tax: other case is Local") << 0.0 << 0.0 << "igst" << false;
    }

    void storedRegime()
    {
        QFETCH(double, cgst);
        QFETCH(double, igst);
        QFETCH(QString, customerType);
        QFETCH(bool, interState);
        // cgst is passed twice, as the CGST and the SGST amount, the two equal halves.
        QCOMPARE(InvoiceStore::storedInterState(cgst, cgst, igst, customerType), interState);
    }

    void saveWritesTheInvoiceMastersStockAndReceipt()
    {
        addStockedItem("HEX BOLT", 10);
        addStockedItem("WASHER", QVariant()); // stock row holding NULL
        Window win;
        PromptRecorder prompts;

        // The quote and the %1 in names check that both come back unchanged from every table they
        // are written to.
        win.edit("customerNameEdit")->setText("O'NEIL %1 TRADERS");
        win.edit("gstEdit")->setText("27ABCDE1234F1Z5");
        win.get<QPlainTextEdit>("addressEdit")->setPlainText("12 MILL ROAD\nPUNE");
        win.edit("phoneEdit")->setText("98200 11111");
        win.edit("emailEdit")->setText("accounts@example.in");
        win.edit("vendorEdit")->setText("V-77");
        win.typeLine(0, "HEX BOLT", "4", "150.5", "18");
        win.typeLine(1, "WASHER", "3", "2", "12");
        // Third line: 1.5 x 1234567.123 = 1851850.6845, stored as 1851850.68; its 28% tax of
        // 518518.19 splits into two halves.
        win.typeLine(2, "PIN 'A' %1", "1.5", "1234567.123", "28");
        win.setCell(2, 2, "8471");
        win.combo(2, 4)->setCurrentText("Boxes");
        win.radio("immediate_radio")->setChecked(true);
        win.get<QComboBox>("mopcombo")->setCurrentText("UPI");
        const QStringList shown = win.totals();
        // Sub total 602 + 6 + 1851850.68 = 1852458.68. Each half tax is 54.18 + 0.36 +
        // 259259.0952, rounded to 259313.64. Then 1852458.68 + 2 x 259313.64 = 2371085.96 is shown
        // as 2371086.00, so the net is rounded to whole units.
        QCOMPARE(shown, QStringList({"1852458.68", "259313.64", "259313.64", "0.00", "2371086.00"}));
        win.click("save_btn");

        // The recorder prints each box as kind, title and text.
        QCOMPARE(prompts.dump(), QString("information Saved: Sales invoice saved successfully."));
        const int customerId = TestDb::scalar("SELECT id FROM customers").toInt();
        QCOMPARE(rowsOf("SELECT name, gst_no, address, phone, email, vendor_id, type FROM customers"),
                 QStringList{"O'NEIL %1 TRADERS|27ABCDE1234F1Z5|12 MILL ROAD\nPUNE|98200 11111|"
                             "accounts@example.in|V-77|Local"});
        // The number is the year label 26-27 and a four-digit sequence; the date is the fixed
        // kToday.
        QCOMPARE(rowsOf("SELECT invoice_no, customer_id, fy_id, date FROM invoices"),
                 QStringList{QString("INV/26-27/0001|%1|%2|2026-12-14").arg(customerId).arg(win.fyId)});
        // Stored numerics print without trailing zeros, unlike the two-decimal screen values.
        QCOMPARE(rowsOf("SELECT sub_total, cgst, sgst, igst, grand_total FROM invoices"),
                 QStringList{"1852458.68|259313.64|259313.64|0|2371086"});
        QCOMPARE(rowsOf("SELECT r.name, i.item_name, i.hsn_code, i.uom, i.qty, i.rate, i.amount, "
                        "i.tax_percent FROM invoice_items i JOIN raw_material_items r "
                        "ON r.id = i.item_id ORDER BY i.id"),
                 QStringList({"HEX BOLT|HEX BOLT||Nos|4|150.5|602|18",
                              "WASHER|WASHER||Nos|3|2|6|12",
                              "PIN 'A' %1|PIN 'A' %1|8471|Boxes|1.5|1234567.123|1851850.68|28"}));
        // The new item went into the master with the line's values; the two
        // known ones took the line's code, unit, GST rate and rate.
        QCOMPARE(rowsOf("SELECT name, code, uom, tax_percent, rate FROM raw_material_items "
                        "ORDER BY id"),
                 QStringList({"HEX BOLT||Nos|18|150.5", "WASHER||Nos|12|2",
                              "PIN 'A' %1|8471|Boxes|28|1234567.123"}));
        // 10 - 4 = 6.
        QCOMPARE(stockOf("HEX BOLT"), QString("6"));
        // The NULL stock is taken as zero: 0 - 3 = -3.
        QCOMPARE(stockOf("WASHER"), QString("-3"));
        QCOMPARE(countOf("SELECT count(*) FROM stock"), 2); // the new item has none
        // The immediate UPI payment writes one receipt for the full grand total. It is tied to the
        // invoice with customer_id left NULL, and its reference is built from the fixed clock.
        QCOMPARE(rowsOf("SELECT invoice_id, customer_id, paid_amount, paid_date, mode, reference, "
                        "payment_ref, tds_amount FROM invoice_payments"),
                 QStringList{QString("%1||%2|2026-12-14|UPI||RCPT/26-27/20261214100000|")
                                 .arg(TestDb::scalar("SELECT id FROM invoices").toInt())
                                 .arg(TestDb::scalar("SELECT grand_total FROM invoices").toString())});

        // The form is new again, the list and the customer filter know the invoice.
        QCOMPARE(win.edit("invnoEdit")->text(), QString("INV/26-27/0002"));
        // After a save the form is cleared and proposes the next number.
        QCOMPARE(win.edit("customerNameEdit")->text(), QString());
        // The cleared grid has two rows, and the payment mode falls back to credit.
        QCOMPARE(win.table()->rowCount(), 2);
        QVERIFY(win.radio("credit_radio")->isChecked());
        // The list row shows the date as dd-MM-yyyy and the same grand total text as the form.
        QCOMPARE(win.listRows(), QList<QStringList>({{"INV/26-27/0001", "14-12-2026",
                                                      "O'NEIL %1 TRADERS", shown[4]}}));
        // Index 0 of the customer filter is All Customers, so the first customer sits at index 1.
        QCOMPARE(win.get<QComboBox>("company_combo")->itemText(1), QString("O'NEIL %1 TRADERS"));

        // "Credit" writes no receipt; an emptied number field takes the proposal.
        win.edit("invnoEdit")->clear();
        saveSimple(win, "O'NEIL %1 TRADERS");
        QCOMPARE(countOf("SELECT count(*) FROM invoice_payments"), 1);
        // Saving the same name again reuses the customer row rather than adding one.
        QCOMPARE(countOf("SELECT count(*) FROM customers"), 1);
        QCOMPARE(rowsOf("SELECT invoice_no FROM invoices ORDER BY id"),
                 QStringList({"INV/26-27/0001", "INV/26-27/0002"}));
        // With two invoices saved the next proposal is 0003.
        QCOMPARE(win.edit("invnoEdit")->text(), QString("INV/26-27/0003"));
    }

    void refusalsWriteNothing()
    {
        addStockedItem("BOLT", 10);
        Window win;
        // A row made outside the window takes 0007 in the window's year, so typing 0007 clashes.
        TEST_EXEC("INSERT INTO invoices (invoice_no, fy_id) VALUES ('INV/26-27/0007', :fy)",
                  {{":fy", win.fyId}});
        PromptRecorder prompts;

        // A name of spaces only counts as empty.
        win.edit("customerNameEdit")->setText("   ");
        win.typeLine(0, "BOLT", "1", "10", "18");
        win.click("save_btn");
        QCOMPARE(prompts.dump(), QString("warning Error: Please enter customer name."));

        // A number typed by hand that the year already has.
        prompts.clear();
        win.edit("customerNameEdit")->setText("ACME");
        win.edit("invnoEdit")->setText("INV/26-27/0007");
        win.click("save_btn");
        QCOMPARE(prompts.dump(), QString("warning Error: Invoice number INV/26-27/0007 already exists in "
                                         "this year."));
        // Neither refusal wrote anything; the single invoice is the row inserted above.
        QCOMPARE(countOf("SELECT count(*) FROM invoices"), 1);
        QCOMPARE(countOf("SELECT count(*) FROM customers"), 0);
        QCOMPARE(stockOf("BOLT"), QString("10"));
        QCOMPARE(win.edit("customerNameEdit")->text(), QString("ACME")); // the form is kept

        prompts.clear();
        win.click("update_btn"); // disabled: nothing happens
        // Forcing the buttons on with nothing chosen reaches each handler's own check, and each
        // gives an Error. The disabled click added no prompt, since only two titles are recorded.
        win.w.findChild<QPushButton *>("update_btn")->setEnabled(true);
        win.click("update_btn");
        win.w.findChild<QPushButton *>("delete_btn")->setEnabled(true);
        win.click("delete_btn");
        QCOMPARE(prompts.titles(), QStringList({"Error", "Error"}));
        QCOMPARE(prompts.requests[0].text, QString("No invoice selected to update."));
        QCOMPARE(prompts.requests[1].text, QString("No invoice selected to delete."));
    }

    void aFailureHalfWayLeavesNothing()
    {
        addStockedItem("HEX BOLT", 10);
        // The third line's insert fails, after the header, the first lines and
        // the items were written.
        QVERIFY(QSqlQuery(TestDb::db()).exec(
            "ALTER TABLE invoice_items ADD CONSTRAINT no_broken CHECK (item_name <> 'BROKEN')"));
        Window win;
        PromptRecorder prompts;
        win.edit("customerNameEdit")->setText("ACME");
        win.typeLine(0, "HEX BOLT", "4", "10", "18");
        // FRESH ITEM is new, so the save adds it to the item master before the failing line. The
        // count of 1 below shows that this insert was undone too.
        win.typeLine(1, "FRESH ITEM", "1", "5", "5");
        win.typeLine(2, "BROKEN", "1", "5", "5");
        win.radio("immediate_radio")->setChecked(true);
        win.click("save_btn");

        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, PromptRequest::Warning);
        QCOMPARE(prompts.last().title, QString("Error"));
        // The database error text, which names the constraint, is passed on in the warning.
        QVERIFY2(prompts.last().text.contains("no_broken"), qPrintable(prompts.last().text));
        QCOMPARE(countOf("SELECT count(*) FROM invoices"), 0);
        QCOMPARE(countOf("SELECT count(*) FROM invoice_items"), 0);
        QCOMPARE(countOf("SELECT count(*) FROM invoice_payments"), 0);
        QCOMPARE(countOf("SELECT count(*) FROM customers"), 0);
        QCOMPARE(countOf("SELECT count(*) FROM raw_material_items"), 1);
        QCOMPARE(stockOf("HEX BOLT"), QString("10"));
        // The form stays for a correction.
        QCOMPARE(win.edit("customerNameEdit")->text(), QString("ACME"));
        QCOMPARE(win.itemEdit(2)->text(), QString("BROKEN"));
        // Nothing was saved, so the proposal is still 0001.
        QCOMPARE(win.edit("invnoEdit")->text(), QString("INV/26-27/0001"));
    }

    void proposalAfterADeletedMiddleInvoiceIsTheNextFree()
    {
        Window win;
        PromptRecorder prompts;
        // Three credit saves take 0001 to 0003.
        for (const char *customer : {"A", "B", "C"})
            saveSimple(win, customer);
        // Hard-delete the middle one: the count falls to 2, and 0003, which
        // the third invoice holds, is passed over.
        win.choose("INV/26-27/0002");
        win.click("delete_btn");
        // With two invoices left the count proposes 0003, which the third invoice holds, so the
        // proposal moves on to 0004.
        QCOMPARE(win.edit("invnoEdit")->text(), QString("INV/26-27/0004"));
        prompts.clear();
        saveSimple(win, "D");
        QCOMPARE(prompts.dump(), QString("information Saved: Sales invoice saved successfully."));

        // A number typed ahead is passed over too, once the count reaches it.
        win.edit("invnoEdit")->setText("INV/26-27/0006");
        // E is saved as the typed 0006. With four invoices the next proposal is 0005, which is
        // free.
        saveSimple(win, "E");
        QCOMPARE(win.edit("invnoEdit")->text(), QString("INV/26-27/0005"));
        saveSimple(win, "F");
        // After F takes 0005 there are five invoices; 0006 is taken, so 0007 is proposed.
        QCOMPARE(win.edit("invnoEdit")->text(), QString("INV/26-27/0007"));
        // Ids follow save order, which is why 0006 comes before 0005.
        QCOMPARE(rowsOf("SELECT invoice_no FROM invoices ORDER BY id"),
                 QStringList({"INV/26-27/0001", "INV/26-27/0003", "INV/26-27/0004",
                              "INV/26-27/0006", "INV/26-27/0005"}));
    }

    void numbersAreNeverRepeated()
    {
        Window win;
        PromptRecorder prompts;
        for (const char *customer : {"A", "B", "C"})
            saveSimple(win, customer);

        // Another workstation saves the number this window proposes.
        QCOMPARE(win.edit("invnoEdit")->text(), QString("INV/26-27/0004"));
        // A draft saved straight through the store on the second connection, marked as a proposal,
        // takes the number this window still shows.
        InvoiceStore::InvoiceDraft other;
        other.invoiceNo = "INV/26-27/0004";
        other.numberIsProposal = true;
        other.date = kToday;
        other.customer.name = "E";
        InvoiceStore::SavedInvoice saved;
        QVERIFY(InvoiceStore::saveInvoice(win.fyId, "26-27", other, saved, TestDb::other()));
        QCOMPARE(saved.invoiceNo, QString("INV/26-27/0004"));
        prompts.clear();
        saveSimple(win, "F");
        // A proposed number found taken at save time is not refused the way a typed one is. The
        // save moves on to the next free number and adds a second line to the notice.
        QCOMPARE(prompts.dump(), QString("information Saved: Sales invoice saved successfully.\nInvoice number "
                                         "INV/26-27/0004 is already used in this year; the "
                                         "invoice is saved as INV/26-27/0005."));
        QCOMPARE(rowsOf("SELECT invoice_no FROM invoices ORDER BY id"),
                 QStringList({"INV/26-27/0001", "INV/26-27/0002", "INV/26-27/0003",
                              "INV/26-27/0004", "INV/26-27/0005"}));

        // A caller that does not say whether its number was proposed or typed
        // saves nothing.
        other.numberIsProposal.reset();
        other.invoiceNo = "INV/26-27/0009";
        const DbResult r = InvoiceStore::saveInvoice(win.fyId, "26-27", other, saved);
        // The result converts to false and carries the reason, and the invoice count stays at
        // five.
        QVERIFY(!r);
        QVERIFY2(r.error.contains("proposed or typed"), qPrintable(r.error));
        QCOMPARE(countOf("SELECT count(*) FROM invoices"), 5);
    }

    void updateAndDeleteMoveStockBack()
    {
        addStockedItem("ITEM A", 20);
        addStockedItem("ITEM B", 20);
        Window win;
        PromptRecorder prompts;
        win.edit("customerNameEdit")->setText("ACME");
        win.typeLine(0, "ITEM A", "5", "10", "18");
        win.typeLine(1, "ITEM B", "3", "10", "18");
        win.radio("immediate_radio")->setChecked(true);
        win.click("save_btn");
        // 20 - 5 and 20 - 3.
        QCOMPARE(stockOf("ITEM A"), QString("15"));
        QCOMPARE(stockOf("ITEM B"), QString("17"));
        const QStringList receipt = rowsOf("SELECT * FROM invoice_payments");

        // A 5 and B 3 become A 2 alone.
        win.choose("INV/26-27/0001");
        // A loaded invoice can be updated but not saved again.
        QVERIFY(!win.get<QPushButton>("save_btn")->isEnabled());
        QVERIFY(win.get<QPushButton>("update_btn")->isEnabled());
        // Quantities are shown with three decimals.
        QCOMPARE(win.cell(0, 3), QString("5.000"));
        win.setCell(0, 3, "2");
        // Clearing the item name drops that line from the invoice on update.
        win.itemEdit(1)->clear();
        win.edit("invnoEdit")->setText("TYPED OVER"); // an update keeps the stored number
        win.get<QDateEdit>("invdateEdit")->setDate(QDate(2026, 12, 1));
        prompts.clear();
        win.click("update_btn");
        QCOMPARE(prompts.dump(), QString("information Updated: Sales invoice updated."));
        // Stock moves by the difference: A gets 15 + 5 - 2 = 18, and B gets all 3 back, 17 + 3 =
        // 20.
        QCOMPARE(stockOf("ITEM A"), QString("18"));
        QCOMPARE(stockOf("ITEM B"), QString("20"));
        // 2 x 10 = 20, and 18% of it is 3.6, or 1.8 for each half; 23.6 is rounded to 24. The
        // number stays 0001 although the field said TYPED OVER.
        QCOMPARE(rowsOf("SELECT invoice_no, date, sub_total, cgst, sgst, igst, grand_total "
                        "FROM invoices"),
                 QStringList{"INV/26-27/0001|2026-12-01|20|1.8|1.8|0|24"});
        QCOMPARE(rowsOf("SELECT item_name, qty FROM invoice_items"), QStringList{"ITEM A|2"});
        QCOMPARE(rowsOf("SELECT * FROM invoice_payments"), receipt); // receipts untouched
        QVERIFY(win.get<QPushButton>("save_btn")->isEnabled());
        // After an update the form is new again and proposes 0002.
        QCOMPARE(win.edit("invnoEdit")->text(), QString("INV/26-27/0002"));

        // Delete: No changes nothing; Yes gives the stock back and keeps the
        // receipt as an on-account receipt of the customer.
        win.choose("INV/26-27/0001");
        prompts.clear();
        // The recorder answers the next confirmation with No.
        prompts.answerButton(QMessageBox::No);
        win.click("delete_btn");
        QCOMPARE(prompts.dump(), QString("question Delete: Are you sure you want to delete this invoice?"));
        QCOMPARE(countOf("SELECT count(*) FROM invoices"), 1);
        prompts.clear();
        // This time the delete goes ahead, as the titles Delete then Deleted show.
        win.click("delete_btn");
        QCOMPARE(prompts.titles(), QStringList({"Delete", "Deleted"}));
        QCOMPARE(prompts.last().text, QString("Invoice deleted."));
        QCOMPARE(stockOf("ITEM A"), QString("20"));
        QCOMPARE(stockOf("ITEM B"), QString("20"));
        QCOMPARE(countOf("SELECT count(*) FROM invoices"), 0);
        QCOMPARE(countOf("SELECT count(*) FROM invoice_items"), 0);
        // The receipt of 94 (80 + 14.4 = 94.4, rounded) stays, with invoice_id now NULL and
        // customer_id set to the invoice's customer.
        QCOMPARE(rowsOf("SELECT invoice_id IS NULL, customer_id = (SELECT id FROM customers), "
                        "paid_amount FROM invoice_payments"),
                 QStringList{"true|true|94"});
        QVERIFY(win.listRows().isEmpty());
        // With no invoices left the proposal returns to 0001.
        QCOMPARE(win.edit("invnoEdit")->text(), QString("INV/26-27/0001"));
    }

    void anInvoiceGoneElsewhereCannotBeChanged()
    {
        // Starting from 0 shows that a sale drives stock negative: 0 - 5 = -5.
        addStockedItem("BOLT", 0);
        Window win;
        PromptRecorder prompts;
        saveSimple(win, "ACME", "5");
        QCOMPARE(stockOf("BOLT"), QString("-5"));
        win.choose("INV/26-27/0001");
        // The register flags it deleted on another workstation.
        TEST_EXEC("UPDATE invoices SET is_deleted = TRUE", {}, TestDb::other());
        prompts.clear();
        // The window still holds the loaded invoice, but the store refuses it as deleted and
        // leaves lines and stock alone.
        win.click("update_btn");
        QCOMPARE(prompts.titles(), QStringList{"Error"});
        QVERIFY2(prompts.last().text.contains("cannot be updated"), qPrintable(prompts.last().text));
        win.click("delete_btn");
        // Delete asks for confirmation first, then refuses after the Yes.
        QCOMPARE(prompts.titles(), QStringList({"Error", "Delete", "Error"}));
        QVERIFY2(prompts.last().text.contains("cannot be deleted"), qPrintable(prompts.last().text));
        QCOMPARE(countOf("SELECT count(*) FROM invoice_items"), 1);
        QCOMPARE(stockOf("BOLT"), QString("-5"));

        // Hard-deleted there: the same.
        TEST_EXEC("UPDATE invoices SET is_deleted = FALSE");
        QVERIFY(InvoiceStore::deleteInvoice(TestDb::scalar("SELECT id FROM invoices").toInt(),
                                            TestDb::other()));
        QCOMPARE(stockOf("BOLT"), QString("0"));
        prompts.clear();
        // The update finds no invoice: it neither recreates lines nor moves stock again.
        win.click("update_btn");
        QCOMPARE(prompts.titles(), QStringList{"Error"});
        QCOMPARE(stockOf("BOLT"), QString("0"));
        QCOMPARE(countOf("SELECT count(*) FROM invoice_items"), 0);
    }

    void listShowsTheYearNewestFirst()
    {
        // Two financial years; the window below is opened on fy only.
        const int fy = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        const int otherFy = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
        addCustomer("ACME", "", "Local");
        addCustomer("ZENITH", "", "Local");
        // Inserts an invoice with grand total 118 for an existing customer, bypassing the window.
        const auto add = [](const QString &no, const QString &customer, int year, const QDate &date,
                            bool cancelled, bool deleted) {
            TEST_EXEC("INSERT INTO invoices (invoice_no, customer_id, fy_id, date, grand_total, "
                      "is_cancelled, is_deleted) SELECT :no, id, :fy, :dt, 118, :c, :d "
                      "FROM customers WHERE name = :n",
                      {{":no", no}, {":fy", year}, {":dt", date}, {":c", cancelled},
                       {":d", deleted}, {":n", customer}});
        };
        add("I1", "ACME", fy, QDate(2026, 4, 1), false, false);
        add("I2", "ZENITH", fy, QDate(2026, 4, 15), true, false);
        add("I3", "ACME", fy, QDate(2026, 4, 30), false, false);
        add("I4", "ACME", fy, QDate(2026, 5, 1), false, false);
        add("I5", "ACME", fy, QDate(2026, 4, 10), false, true);
        // I6 has an April date but belongs to the other year.
        add("I6", "ACME", otherFy, QDate(2026, 4, 20), false, false);

        // The window is built directly for year fy, and its list is read straight after
        // construction.
        sales_entry w(fy, "26-27");
        auto *list = w.findChild<QTableWidget *>("sales_inv_list");
        const auto numbers = [list] {
            QStringList texts;
            for (int r = 0; r < list->rowCount(); ++r)
                texts << list->item(r, 0)->text();
            return texts;
        };
        // Newest date first: I4 on 1 May, I3 on 30 Apr, I2 on 15 Apr, I1 on 1 Apr. I5 is flagged
        // deleted and I6 is of the other year, so both are left out.
        QCOMPARE(numbers(), QStringList({"I4", "I3", "I2", "I1"})); // cancelled I2 included
        // Row 2 is I2, with a dd-MM-yyyy date, the customer's name and 118 with two decimals.
        QCOMPARE(list->item(2, 1)->text(), QString("15-04-2026"));
        QCOMPARE(list->item(2, 2)->text(), QString("ZENITH"));
        QCOMPARE(list->item(2, 3)->text(), QString("118.00"));

        auto *combo = w.findChild<QComboBox *>("company_combo");
        QCOMPARE(combo->itemText(0), QString("All Customers"));
        combo->setCurrentIndex(combo->findText("ACME"));
        w.findChild<QDateEdit *>("fromdateEdit")->setDate(QDate(2026, 4, 1));
        w.findChild<QDateEdit *>("todateEdit")->setDate(QDate(2026, 4, 30));
        w.findChild<QPushButton *>("show_btn")->click();
        // For ACME in April, I4 falls in May and I2 belongs to ZENITH. I1 on 1 Apr and I3 on 30
        // Apr sit on the bounds.
        QCOMPARE(numbers(), QStringList({"I3", "I1"})); // both ends included
        combo->setCurrentIndex(0);
        w.findChild<QPushButton *>("show_btn")->click();
        // Going back to all customers with the same dates adds I2.
        QCOMPARE(numbers(), QStringList({"I3", "I2", "I1"}));

        // Reset clears the customer filter and puts the range back to the year's start and today.
        w.findChild<QPushButton *>("reset_btn")->click();
        QCOMPARE(numbers(), QStringList({"I4", "I3", "I2", "I1"}));
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(w.findChild<QDateEdit *>("fromdateEdit")->date(), QDate(2026, 4, 1));
        QCOMPARE(w.findChild<QDateEdit *>("todateEdit")->date(), kToday);
    }

    void loadShowsWhatWasStoredAndUpdateKeepsIt()
    {
        Window win;
        // Mixed-case customer of type Local, invoiced with IGST before its type changed.
        TEST_EXEC("INSERT INTO customers (name, gst_no, address, phone, type) VALUES "
                  "('Mixed Case Co', '29abcde1234f1z5', 'Mill Road', '98200', 'Local')");
        // Master values: code 8483, unit Nos, 18% and rate 100.
        addItem("Gear", "8483", "Nos", 18, 100);
        // 50 in stock, which the update must leave as it is because no quantity changes.
        TEST_EXEC("INSERT INTO stock (item_id, current_stock) SELECT id, 50 FROM raw_material_items");
        const QList<InvoiceStore::InvoiceLine> lines = {
            {"Gear", "8483.10", 1.2345, "Grams", 99.5, 18},
            {"Gear", "", 2, "", 10.5, 7},
        };
        // Totals are computed inter-state, so all tax is IGST: 18% on 122.83 and 7% on 21.
        const GstLine::Totals totals = InvoiceStore::totalsOf(lines, true);
        // The invoice is stored cancelled and with IGST only, although the customer is Local.
        const int id = TestDb::insertId(
            "INSERT INTO invoices (invoice_no, customer_id, fy_id, date, sub_total, cgst, sgst, "
            "igst, grand_total, is_cancelled) SELECT 'INV/26-27/0001', id, :fy, '2026-06-05', "
            ":sub, 0, 0, :ig, :tot, TRUE FROM customers RETURNING id",
            {{":fy", win.fyId}, {":sub", totals.base()}, {":ig", totals.igst()},
             {":tot", totals.net()}});
        // The second line keeps NULL code and unit: the master's show.
        TEST_EXEC("INSERT INTO invoice_items (invoice_id, item_id, item_name, hsn_code, uom, qty, "
                  "rate, amount, tax_percent) SELECT :inv, id, 'Gear', '8483.10', 'Grams', "
                  "1.2345, 99.5, 122.83, 18 FROM raw_material_items",
                  {{":inv", id}});
        TEST_EXEC("INSERT INTO invoice_items (invoice_id, item_id, item_name, qty, rate, amount, "
                  "tax_percent) SELECT :inv, id, 'Gear', 2, 10.50, 21, 7.00 FROM raw_material_items",
                  {{":inv", id}});
        TEST_EXEC("INSERT INTO invoice_payments (invoice_id, paid_amount, payment_ref) "
                  "VALUES (:inv, 100, 'RCPT/26-27/20260605100000')",
                  {{":inv", id}});
        // Taken before loading, to compare against after the update.
        const QStringList before = invoiceSnapshot(id);
        // The rows went in behind the window, so its list is reloaded before choosing.
        win.w.loadSalesList();

        win.choose("INV/26-27/0001", 1); // the date cell loads it as well
        QCOMPARE(win.edit("customerNameEdit")->text(), QString("Mixed Case Co"));
        QCOMPARE(win.edit("gstEdit")->text(), QString("29abcde1234f1z5"));
        QCOMPARE(win.get<QPlainTextEdit>("addressEdit")->toPlainText(), QString("Mill Road"));
        QCOMPARE(win.get<QDateEdit>("invdateEdit")->date(), QDate(2026, 6, 5));
        // The regime comes from the stored IGST rather than from the Local customer type, as in
        // storedRegime.
        QVERIFY(win.radio("igst_radio_btn")->isChecked()); // from the stored taxes
        QCOMPARE(win.table()->rowCount(), 2);
        const auto row = [&win](int r) {
            return QStringList{win.itemEdit(r)->text(), win.cell(r, 2),      win.cell(r, 3),
                               win.combo(r, 4)->currentText(), win.cell(r, 5),
                               win.combo(r, 7)->currentText()};
        };
        // Stored code, unit and quantity show as stored; 1.2345 keeps four decimals, while other
        // quantities are padded to three.
        QCOMPARE(row(0), QStringList({"Gear", "8483.10", "1.2345", "Grams", "99.500", "18"}));
        // The NULL code and unit fall back to the master's 8483 and Nos, and the stored 7% shows
        // although the master has 18.
        QCOMPARE(row(1), QStringList({"Gear", "8483", "2.000", "Nos", "10.500", "7"}));
        QCOMPARE(win.combo(1, 7)->count(), 6);
        // The second line's tax: 21 x 7% = 1.47.
        QCOMPARE(win.computed(1)[3], QString("1.47"));
        // The net is a whole number, shown with .00.
        QCOMPARE(win.edit("netTotalEdit")->text(), QString("%1.00").arg(totals.net()));

        PromptRecorder prompts;
        win.click("update_btn");
        QCOMPARE(prompts.dump(), QString("information Updated: Sales invoice updated."));
        // Index 0 is the header, 1 and 2 are the lines, and 3 is the payment.
        QStringList after = invoiceSnapshot(id);
        // The second line now carries the code and unit it was shown with.
        QCOMPARE(after.size(), before.size());
        // NULL prints as empty, so the second line's "|Gear|||" becomes "|Gear|8483|Nos|".
        QCOMPARE(after[2], QString(before[2]).replace("|Gear|||", "|Gear|8483|Nos|"));
        after[2] = before[2];
        // Everything else is as before: number, date, cancelled flag, totals and the receipt.
        QCOMPARE(after, before);
        QCOMPARE(stockOf("Gear"), QString("50"));
        // The customer keeps the case of its name and its type, and no second customer is made.
        QCOMPARE(rowsOf("SELECT name, type FROM customers"), QStringList{"Mixed Case Co|Local"});
    }
};

KORVANE_TEST(TestInvoiceSave)
#include "tst_invoice_save.moc"
