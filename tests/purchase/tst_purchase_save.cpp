/*
 * Tests how purchase bills are saved, updated and deleted, both through the bill window and
 * through PurchaseStore called directly. A save writes suppliers, purchases, purchase_items,
 * raw_material_items and stock. Refusals and a failure part way through leave all of them as they
 * were. An update moves stock by the change in each item, and a delete lowers it. Bills saved or
 * updated from other connections at once wait on row locks and move stock as the sums require.
 * Each test resets the database and fixes the clock in init, and rowsOf and stockOf read rows back
 * joined with '|'.
 */
#include "bill_window.h"
#include "common/clock.h"
#include "purchase/purchase_store.h"
#include "support/recorders.h"
#include "support/rows_of.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "support/workstations.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>

using namespace BillTest;

namespace {
// A one-line bill for this supplier, saved through the window.
void saveSimple(Window &win, const QString &supplier, const QString &number,
                const QString &item = "BOLT", const QString &qty = "1")
{
    // The line is typed with rate 10 and GST 18, and the number and supplier are taken as given,
    // so blank ones reach the window's checks.
    win.edit("supplierNameEdit")->setText(supplier);
    win.edit("invnoEdit")->setText(number);
    win.typeLine(0, item, qty, "10", "18");
    win.click("save_btn");
}

// The draft builds a bill numbered S-1, dated kToday, for ACME, so PurchaseStore can be called
// without the window; only the lines differ between callers.
PurchaseStore::BillDraft draft(const QList<PurchaseStore::BillLine> &lines)
{
    PurchaseStore::BillDraft d;
    d.purchaseNo = QStringLiteral("S-1");
    d.date = kToday;
    d.supplier = {QStringLiteral("ACME"), {}, {}, {}, {}, {}, QStringLiteral("Local")};
    d.lines = lines;
    return d;
}

int countOf(const QString &sql) { return TestDb::scalar(sql).toInt(); }
} // namespace

class TestPurchaseSave : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void saveWritesTheBillMastersAndStock()
    {
        addStockedItem("HEX BOLT", 10);
        addStockedItem("WASHER", QVariant()); // a stock row holding NULL
        addSupplier("O'NEIL STEELS", "OLD GSTIN", "Local");
        Window win;
        PromptRecorder prompts;

        // Quotes and %1 in the texts check that values are stored as typed and not spliced into
        // the SQL or substituted. The surrounding spaces must be trimmed before the number is
        // saved.
        win.edit("invnoEdit")->setText(" O'BRIEN/%1/77 ");
        win.edit("supplierNameEdit")->setText("O'NEIL STEELS");
        win.edit("gstEdit")->setText("27abcde1234f1z5");
        win.address()->setPlainText("NEW ROAD\nPUNE");
        win.edit("phoneEdit")->clear();
        win.edit("emailEdit")->setText("bills@example.in");
        win.edit("vendorEdit")->setText("V-2");
        win.radio("igst_radio_btn")->setChecked(true);
        win.typeLine(0, "HEX BOLT", "4", "150.5", "18");
        win.setCell(0, 2, "9999"); // a known item keeps its code
        win.combo(0, 4)->setCurrentText("Kgs");
        win.typeLine(1, "WASHER", "3", "2", "12");
        win.typeLine(2, "PIN 'A' %1", "1.5", "1234567.123", "28");
        win.setCell(2, 2, "8471");
        win.combo(2, 4)->setCurrentText("Boxes");
        // Worked totals: the lines come to 602 + 6 + 1851850.68 = 1852458.68. With IGST chosen,
        // the pairs show 0.00, and the tax is 108.36 + 0.72 + 518518.19 = 518627.27. The sum
        // 2371085.95 appears as 2371086.00 and is stored as 2371086.
        const QStringList shown = win.totals();
        QCOMPARE(shown, QStringList({"1852458.68", "0.00", "0.00", "518627.27", "2371086.00"}));
        win.click("save_btn");

        QCOMPARE(prompts.dump(), QString("information Saved: Purchase entry saved successfully."));
        QCOMPARE(rowsOf("SELECT company_name, gst_no, address, phone, email, vendor_id, "
                              "type, website FROM suppliers"),
                 QStringList{"O'NEIL STEELS|27abcde1234f1z5|NEW ROAD\nPUNE||bills@example.in|V-2|"
                             "IGST|www.example.in"});
        QCOMPARE(rowsOf("SELECT p.purchase_no, s.company_name, p.fy_id = :fy, p.date, "
                              "p.total_amount FROM purchases p JOIN suppliers s "
                              "ON s.id = p.supplier_id",
                              {{":fy", win.fyId}}),
                 QStringList{"O'BRIEN/%1/77|O'NEIL STEELS|true|2026-12-14|2371086"});
        // Each amount is qty times rate to the paisa. For example, 1.5 × 1234567.123 =
        // 1851850.6845 is stored as 1851850.68.
        QCOMPARE(rowsOf("SELECT r.name, i.qty, i.rate, i.amount, i.tax_percent "
                              "FROM purchase_items i JOIN raw_material_items r ON r.id = i.item_id "
                              "ORDER BY i.id"),
                 QStringList({"HEX BOLT|4|150.5|602|18", "WASHER|3|2|6|12",
                              "PIN 'A' %1|1.5|1234567.123|1851850.68|28"}));
        // The known items take the bill's unit and rate, and HEX BOLT keeps 7318 though 9999 was
        // typed. The unknown PIN is created with the typed code, unit, rate and tax.
        QCOMPARE(rowsOf("SELECT name, code, uom, rate, tax_percent FROM raw_material_items "
                              "ORDER BY id"),
                 QStringList({"HEX BOLT|7318|Kgs|150.5|18", "WASHER|7318|Nos|2|12",
                              "PIN 'A' %1|8471|Boxes|1234567.123|28"}));
        // Stock rises by each line's quantity. A stock row holding NULL counts as 0, so WASHER
        // becomes 3, and PIN gets a new stock row of 1.5 with min_stock 0.
        QCOMPARE(stockOf("HEX BOLT"), QString("14"));
        QCOMPARE(stockOf("WASHER"), QString("3"));
        QCOMPARE(stockOf("PIN 'A' %1"), QString("1.5"));
        QCOMPARE(rowsOf("SELECT min_stock FROM stock s JOIN raw_material_items r "
                              "ON r.id = s.item_id WHERE r.name = 'PIN ''A'' %1'"),
                 QStringList{"0"});

        // A new bill on the form; the list and the completers know the saved one.
        QCOMPARE(win.texts({"invnoEdit", "supplierNameEdit", "netTotalEdit"}),
                 QStringList({"", "", ""}));
        // After the save the form is reset to a new bill: empty fields, two blank lines and the
        // local radio button checked again.
        QCOMPARE(win.table()->rowCount(), 2);
        QVERIFY(win.radio("local_radio_btn")->isChecked());
        QCOMPARE(win.listRows(), QList<QStringList>({{"O'BRIEN/%1/77", "14-12-2026",
                                                      "O'NEIL STEELS", "2371086.00"}}));
        QCOMPARE(win.edit("gstEdit")->completer()->model()->index(0, 0).data().toString(),
                 QString("27abcde1234f1z5"));

        // The same number again is a second bill; a new supplier reaches the filter.
        prompts.clear();
        saveSimple(win, "ZENITH", "O'BRIEN/%1/77");
        QCOMPARE(prompts.dump(), QString("information Saved: Purchase entry saved successfully."));
        QCOMPARE(countOf("SELECT count(*) FROM purchases WHERE purchase_no = 'O''BRIEN/%1/77'"), 2);
        // ZENITH is created as Local, and O'NEIL STEELS is now IGST, so only one supplier is
        // Local.
        QCOMPARE(countOf("SELECT count(*) FROM suppliers WHERE type = 'Local'"), 1);
        auto *filter = win.get<QComboBox>("company_combo");
        // The filter's first entry is not a supplier, so the two suppliers sit at indexes 1 and 2,
        // with the new one last.
        QCOMPARE(filter->count(), 3);
        QCOMPARE(filter->itemText(2), QString("ZENITH"));
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        // Text of spaces only counts as empty, so each row is refused with its own warning.
        QTest::newRow("no supplier") << "   " << "S-1" << "Please enter supplier name.";
        QTest::newRow("no number") << "ACME" << "  " << "Please enter invoice number.";
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, supplier);
        QFETCH(QString, number);
        QFETCH(QString, message);
        addStockedItem("BOLT", 10);
        Window win;
        PromptRecorder prompts;
        // Nothing is written, not even the supplier, and the stock stays 10; the typed form
        // remains for the user to complete.
        saveSimple(win, supplier, number);
        QCOMPARE(prompts.dump(), "warning Error: " + message);
        QCOMPARE(countOf("SELECT count(*) FROM purchases"), 0);
        QCOMPARE(countOf("SELECT count(*) FROM suppliers"), 0);
        QCOMPARE(stockOf("BOLT"), QString("10"));
        QCOMPARE(win.itemEdit(0)->text(), QString("BOLT")); // the form is kept

        // Nothing loaded: Update and Delete only warn.
        prompts.clear();
        // No bill has been loaded into the form, so each button only warns.
        win.click("update_btn");
        win.click("delete_btn");
        QCOMPARE(prompts.dump(), QString("warning Error: No invoice selected to update.\n"
                                         "warning Error: No invoice selected to delete."));
    }

    void aFailureHalfWayLeavesNothing()
    {
        addStockedItem("HEX BOLT", 10);
        // The constraint lets the first two lines through and rejects the third, so the failure
        // comes after stock was raised and a new item written in the same save.
        QVERIFY(TestDb::ddl("ALTER TABLE purchase_items ADD CONSTRAINT no_13 CHECK (rate <> 13)"));
        Window win;
        PromptRecorder prompts;
        win.edit("supplierNameEdit")->setText("ACME");
        win.edit("invnoEdit")->setText("S-1");
        win.typeLine(0, "HEX BOLT", "4", "10", "18");
        win.typeLine(1, "FRESH ITEM", "1", "5", "5");
        win.typeLine(2, "BROKEN", "1", "13", "5");
        win.click("save_btn");

        // Only the error box appears, with the database's text naming the constraint.
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().title, QString("Error"));
        QVERIFY2(prompts.last().text.contains("no_13"), qPrintable(prompts.last().text));
        // The whole save is undone. Only HEX BOLT's own stock row remains, and FRESH ITEM is not
        // kept as an item.
        for (const char *table : {"purchases", "purchase_items", "suppliers", "stock"})
            QCOMPARE(countOf(QString("SELECT count(*) FROM %1").arg(table)),
                     QString(table) == "stock" ? 1 : 0);
        QCOMPARE(rowsOf("SELECT name, rate FROM raw_material_items"),
                 QStringList{"HEX BOLT|10"});
        QCOMPARE(stockOf("HEX BOLT"), QString("10"));
        QCOMPARE(win.itemEdit(2)->text(), QString("BROKEN"));
        QCOMPARE(win.edit("supplierNameEdit")->text(), QString("ACME"));
    }

    void updateMovesStockByTheChange()
    {
        for (const char *item : {"ITEM A", "ITEM B", "ITEM C"})
            addStockedItem(item, 20);
        Window win;
        PromptRecorder prompts;
        win.edit("supplierNameEdit")->setText("ACME");
        win.edit("invnoEdit")->setText("S-1");
        // After this save the stock is A 25 (20 + 5) and B 23 (20 + 3).
        win.typeLine(0, "ITEM A", "5", "10", "18");
        win.typeLine(1, "ITEM B", "3", "10", "18");
        win.click("save_btn");
        QCOMPARE(stockOf("ITEM A"), QString("25"));
        QCOMPARE(stockOf("ITEM B"), QString("23"));
        const QStringList payments = rowsOf("SELECT * FROM purchase_payments");

        // A 5 and B 3 become C 2 alone, under a new number and date.
        win.choose("S-1");
        // The loaded bill's first line is reused for ITEM C with quantity 2.
        win.itemEdit(0)->setText("ITEM C");
        win.setCell(0, 3, "2");
        win.itemEdit(1)->clear();
        // Emitting editingFinished makes the window handle the cleared name as the user's leaving
        // the cell would, so the second line drops out.
        emit win.itemEdit(1)->editingFinished();
        win.edit("invnoEdit")->setText("O'B %1");
        win.get<QDateEdit>("invdateEdit")->setDate(QDate(2026, 12, 1));
        prompts.clear();
        win.click("update_btn");
        QCOMPARE(prompts.dump(), QString("information Updated: Purchase entry updated."));
        // Each item moves by its change: A is 25 − 5 = 20, B is 23 − 3 = 20 and C is 20 + 2 = 22.
        // The total 24 is 2 × 10 = 20 plus 18 %, 23.6 before rounding to 24.
        QCOMPARE(stockOf("ITEM A"), QString("20"));
        QCOMPARE(stockOf("ITEM B"), QString("20"));
        QCOMPARE(stockOf("ITEM C"), QString("22"));
        QCOMPARE(rowsOf("SELECT purchase_no, date, total_amount FROM purchases"),
                 QStringList{"O'B %1|2026-12-01|24"});
        QCOMPARE(rowsOf("SELECT r.name, i.qty FROM purchase_items i "
                              "JOIN raw_material_items r ON r.id = i.item_id"),
                 QStringList{"ITEM C|2"});
        // Updating leaves the bill's payments untouched.
        QCOMPARE(rowsOf("SELECT * FROM purchase_payments"), payments);
        QCOMPARE(win.listRows(), QList<QStringList>({{"O'B %1", "01-12-2026", "ACME", "24.00"}}));
        QVERIFY(win.get<QPushButton>("save_btn")->isEnabled());

        // Loaded and updated unchanged: nothing moves.
        const QStringList stock = rowsOf("SELECT item_id, current_stock FROM stock ORDER BY 1");
        // The bill is reloaded and updated with nothing changed, so every item's change is zero
        // and no stock moves.
        win.choose("O'B %1");
        win.click("update_btn");
        QCOMPARE(rowsOf("SELECT item_id, current_stock FROM stock ORDER BY 1"), stock);
        QCOMPARE(rowsOf("SELECT purchase_no, date, total_amount FROM purchases"),
                 QStringList{"O'B %1|2026-12-01|24"});
    }

    void deleteLowersStockAndKeepsThePayments()
    {
        addStockedItem("STOCKED", 10);
        addItem("UNSTOCKED", "1", "Nos", 0, 1);
        Window win;
        const int supplier = addSupplier("ACME", "", "Local");
        const int bill = addBill("S-9", supplier, win.fyId, QDate(2026, 6, 5), 100);
        addLine(bill, "STOCKED", "4", "10", "0");
        addLine(bill, "UNSTOCKED", "2.5", "10", "0");
        addLine(bill, QVariant(), "7", "1", "0"); // no item: no stock to move
        TEST_EXEC("INSERT INTO purchase_payments (purchase_id, paid_amount, payment_ref) "
                  "VALUES (:b, 60, 'PAY/1')",
                  {{":b", bill}});
        // The bill was written straight to the database after the window was built, so the list is
        // reloaded before it can be chosen.
        win.w.loadPurchaseList();
        PromptRecorder prompts;

        win.choose("S-9");
        // Answering No to the confirmation keeps the bill and all three lines.
        prompts.answerButton(QMessageBox::No);
        win.click("delete_btn");
        QCOMPARE(prompts.dump(), QString("question Delete: Are you sure you want to delete this "
                                         "purchase entry?"));
        QCOMPARE(countOf("SELECT count(*) FROM purchase_items"), 3);

        // A line without item forbids the update, not the delete.
        prompts.clear();
        // The line without an item stops the update before anything is written.
        win.click("update_btn");
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().title, QString("Error"));
        QVERIFY2(prompts.last().text.contains("lines without an item"), qPrintable(prompts.dump()));
        QCOMPARE(countOf("SELECT count(*) FROM purchase_items"), 3);
        QCOMPARE(stockOf("STOCKED"), QString("10"));

        prompts.clear();
        // This delete goes through after its confirmation box.
        win.click("delete_btn");
        QCOMPARE(prompts.titles(), QStringList({"Delete", "Deleted"}));
        QCOMPARE(prompts.last().text, QString("Purchase entry deleted."));
        QCOMPARE(stockOf("STOCKED"), QString("6"));
        // UNSTOCKED had no stock row, so lowering it by 2.5 leaves −2.5 in its stock. The line
        // without an item moves no stock.
        QCOMPARE(stockOf("UNSTOCKED"), QString("-2.5"));
        QCOMPARE(countOf("SELECT count(*) FROM purchases"), 0);
        QCOMPARE(countOf("SELECT count(*) FROM purchase_items"), 0);
        // The payment outlives the bill: its purchase_id reads empty, while it still names the
        // bill's supplier and its 60 paid.
        QCOMPARE(rowsOf("SELECT purchase_id, supplier_id = :s, paid_amount "
                              "FROM purchase_payments",
                              {{":s", supplier}}),
                 QStringList{"|true|60"});
        QVERIFY(win.listRows().isEmpty());
        QCOMPARE(win.edit("invnoEdit")->text(), QString());
    }

    void aBillGoneElsewhereCannotBeChanged()
    {
        addStockedItem("BOLT", 0);
        Window win;
        PromptRecorder prompts;
        saveSimple(win, "ACME", "S-1", "BOLT", "5");
        win.choose("S-1");
        // Another connection deletes the bill still loaded in the window, and that delete already
        // takes BOLT's 5 back to 0.
        QVERIFY(PurchaseStore::deleteBill(TestDb::scalar("SELECT id FROM purchases").toInt(),
                                          TestDb::other()));
        QCOMPARE(stockOf("BOLT"), QString("0"));

        prompts.clear();
        win.click("update_btn");
        win.click("delete_btn");
        // The update fails at once. The delete asks first and then fails. The stock stays 0, so it
        // is not lowered a second time, and no rows come back.
        QCOMPARE(prompts.titles(), QStringList({"Error", "Delete", "Error"}));
        QVERIFY2(prompts.requests[0].text.contains("cannot be updated"), qPrintable(prompts.dump()));
        QVERIFY2(prompts.requests[2].text.contains("cannot be deleted"), qPrintable(prompts.dump()));
        QCOMPARE(stockOf("BOLT"), QString("0"));
        QCOMPARE(countOf("SELECT count(*) FROM purchase_items"), 0);
        QCOMPARE(countOf("SELECT count(*) FROM purchases"), 0);
    }

    void updatesAtOnceMoveStockAsOneUpdate()
    {
        for (const char *item : {"ITEM A", "ITEM B"})
            addStockedItem(item, 20);
        TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        const int fy = TestDb::scalar("SELECT id FROM financial_years").toInt();
        PurchaseStore::SavedBill saved;
        // After this save the stock is A 25 and B 23, matching what both workstations load below.
        QVERIFY(PurchaseStore::saveBill(fy, draft({{"ITEM A", "", 5, "Nos", 10, 18},
                                                   {"ITEM B", "", 3, "Nos", 10, 18}}),
                                        saved));
        const int id = saved.id;

        // Two workstations loaded the bill (A 5, B 3) and both make it A 2,
        // while a third is still updating it.
        TransactionGuard busy(TestDb::other());
        // Behind runs each started call on its own connection while the other connection's
        // transaction holds the bill's row with FOR UPDATE, so both calls wait on that lock.
        Workstations::Behind both(busy);
        QVERIFY(TestDb::exec("SELECT 1 FROM purchases WHERE id = :id FOR UPDATE", {{":id", id}},
                             TestDb::other()));
        const PurchaseStore::BillDraft d = draft({{"ITEM A", "", 2, "Nos", 10, 18}});
        auto update = [id, d](QSqlDatabase db) {
            PurchaseStore::SavedBill out;
            return PurchaseStore::updateBill(id, d, out, db);
        };
        // Both workstations send the same draft, A 2 in place of A 5 and B 3.
        both.start(update);
        both.start(update);
        QTRY_COMPARE_WITH_TIMEOUT(Workstations::waitingForLocks(), 2, 10000);
        const QList<DbResult> results = both.results();
        QVERIFY(results.at(0));
        QVERIFY(results.at(1));
        // One update brings A from 25 to 25 − 5 + 2 = 22 and B from 23 to 20. The second update
        // then finds A 2 already stored and moves nothing, so the result is that of a single
        // update, with one line left.
        QCOMPARE(stockOf("ITEM A"), QString("22"));
        QCOMPARE(stockOf("ITEM B"), QString("20"));
        QCOMPARE(countOf("SELECT count(*) FROM purchase_items"), 1);
    }

    void savesAtOnceBothCount()
    {
        addItem("FRESH", "1", "Nos", 0, 1);
        TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        const int fy = TestDb::scalar("SELECT id FROM financial_years").toInt();

        // Another workstation is creating the item's stock row; two more
        // bills of the item wait for it and then add to it.
        TransactionGuard busy(TestDb::other());
        Workstations::Behind both(busy);
        // The other connection inserts FRESH's stock row at 5 without committing, so both saves
        // must wait until it finishes.
        QVERIFY(TestDb::exec("INSERT INTO stock (item_id, min_stock, current_stock) "
                             "SELECT id, 0, 5 FROM raw_material_items",
                             {}, TestDb::other()));
        auto save = [fy](double qty) {
            return [fy, qty](QSqlDatabase db) {
                PurchaseStore::SavedBill out;
                return PurchaseStore::saveBill(fy, draft({{"FRESH", "", qty, "Nos", 1, 0}}), out, db);
            };
        };
        both.start(save(1.25));
        both.start(save(2));
        QTRY_COMPARE_WITH_TIMEOUT(Workstations::waitingForLocks(), 2, 10000);
        // Committing releases the waiting saves, which then add to the committed row instead of
        // each creating their own.
        QVERIFY(busy.commit());
        const QList<DbResult> results = both.results();
        const DbResult a = results.at(0);
        const DbResult b = results.at(1);
        QVERIFY2(a, qPrintable(a.error));
        QVERIFY2(b, qPrintable(b.error));
        // Both quantities are counted: 5 + 1.25 + 2 = 8.25, in a single stock row.
        QCOMPARE(stockOf("FRESH"), QString("8.25"));
        QCOMPARE(countOf("SELECT count(*) FROM stock"), 1);
    }
};

KORVANE_TEST(TestPurchaseSave)
#include "tst_purchase_save.moc"
