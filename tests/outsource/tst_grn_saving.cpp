/*
 * Drives the window through saving, updating and deleting receipts. After each step it checks
 * every table a save touches: the receipt and its items, the challan lines' received and balance,
 * the challan status and stock. init rebuilds the database, fixes the clock, and makes a fresh
 * Fixture with one supplier and one item holding 500 in stock; cleanup frees it. The helpers
 * return single values as text, with trim_scale stripping trailing zeros. The slots cover refusals
 * that must write nothing, receipts that must not be deleted, unusual quantities and stock rows,
 * and failures part-way that must undo every earlier write.
 */
#include "common/clock.h"
#include "grn_window.h"
#include "support/recorders.h"
#include "support/rows_of.h"
#include "support/testregistry.h"

#include <QTest>

using namespace GrnTest;

namespace {
QString stock(int itemId)
{
    // COALESCE turns a NULL stock into the text NULL, so it is told apart from 0.
    return TestDb::scalar("SELECT COALESCE(trim_scale(current_stock)::text, 'NULL') FROM stock "
                          "WHERE item_id = :i",
                          {{"i", itemId}})
        .toString();
}
// A challan line's received and balance quantities: "80/20".
QString line(int lineId)
{
    return TestDb::scalar("SELECT trim_scale(received_qty) || '/' || trim_scale(balance_qty) "
                          "FROM outsource_dc_items WHERE id = :l",
                          {{"l", lineId}})
        .toString();
}
QString status(int dcId)
{
    return TestDb::scalar("SELECT status FROM outsource_dc WHERE id = :d", {{"d", dcId}}).toString();
}
int count(const QString &table)
{
    // The table name is joined into the SQL as text, so callers may pass a WHERE clause with it,
    // as receiptsOfEveryKind does.
    return TestDb::scalar("SELECT COUNT(*) FROM " + table).toInt();
}
// The question a delete asks before anything else happens.
const QString kDeleteQuestion =
    "Are you sure you want to delete this GRN?\nThis will reverse the received quantities.";
const QString kPaid = "This GRN has payments linked to it.\nPlease delete the payments first.";
} // namespace

// Saving, updating and deleting receipts through the window.
class TestGrnSaving : public QObject {
    Q_OBJECT

    Fixture *f = nullptr;
    int supplier = 0;
    int item = 0;

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
        // Deleting a null pointer does nothing, so the first init is covered as well.
        delete f;
        f = new Fixture;
        supplier = Fixture::supplier("ALPHA PLATING");
        item = Fixture::item("BRACKET", 500);
    }
    void cleanup()
    {
        Clock::setFixed(QDateTime());
        delete f;
        f = nullptr;
    }

    // Follows one challan line of 100 through two receipts and a delete, checking every table
    // after each step.
    void workedExample()
    {
        const int dc = f->challan(supplier);
        const int l = Fixture::line(dc, item, "BRACKET", 100);
        Window w(f->year);
        PromptRecorder prompts;

        // The receipt is Full because 100 − 80 − 20 = 0. The challan line only counts received
        // against issued, giving 80/20, so the challan stays Partial. Stock rises by the 80
        // received only, from 500 to 580.
        w.receive(dc, {{"80", "20"}});
        QCOMPARE(prompts.dump(), QString("information Saved: GRN GRN/26-27/0001 saved successfully."));
        QCOMPARE(rowsOf("SELECT grn_no, status, supplier_id, trim_scale(supplier_invoice_amount) "
                        "FROM outsource_grn"),
                 QStringList({QString("GRN/26-27/0001|Full|%1|0").arg(supplier)}));
        QCOMPARE(rowsOf("SELECT dc_item_id, item_id, item_name, uom, trim_scale(issued_qty), "
                        "trim_scale(received_qty), trim_scale(rejected_qty) FROM "
                        "outsource_grn_items"),
                 QStringList({QString("%1|%2|BRACKET|Nos|100|80|20").arg(l).arg(item)}));
        QCOMPARE(line(l), QString("80/20"));
        QCOMPARE(stock(item), QString("580"));
        QCOMPARE(status(dc), QString("Partial"));
        // The form is empty again with the next number.
        QCOMPARE(w.number(), QString("GRN/26-27/0002"));
        QCOMPARE(w.dcs()->currentIndex(), 0);
        QCOMPARE(w.list()->rowCount(), 1);

        w.chooseDc(dc);
        // Choosing the challan again shows 80 as earlier received and 20 as the balance.
        QCOMPARE(w.cell(0, 3), QString("80.000 blue"));
        QCOMPARE(w.cell(0, 6), QString("20.000 red"));
        // 20 more brings the line to 100/0 and stock to 600, and with nothing left open the
        // challan closes.
        w.receive(dc, {{"20", "0"}});
        QCOMPARE(rowsOf("SELECT status FROM outsource_grn WHERE grn_no = 'GRN/26-27/0002'"),
                 QStringList({"Full"}));
        QCOMPARE(line(l), QString("100/0"));
        QCOMPARE(stock(item), QString("600"));
        QCOMPARE(status(dc), QString("Closed"));

        prompts.clear();
        // Deleting 0001 reverses its 80. The line goes back to 20/80, stock from 600 to 520, and
        // the challan to Partial. The receipt row stays with is_deleted true, but its item row is
        // removed, leaving one.
        w.pickFromList(w.listRow("GRN/26-27/0001"));
        w.click("delete_btn");
        QCOMPARE(prompts.dump(), "question Delete: " + kDeleteQuestion
                                     + "\ninformation Deleted: GRN deleted successfully.");
        QCOMPARE(line(l), QString("20/80"));
        QCOMPARE(stock(item), QString("520"));
        QCOMPARE(status(dc), QString("Partial"));
        QCOMPARE(rowsOf("SELECT grn_no, is_deleted FROM outsource_grn ORDER BY grn_no"),
                 QStringList({"GRN/26-27/0001|true", "GRN/26-27/0002|false"}));
        QCOMPARE(count("outsource_grn_items"), 1);
        // The list shows only 0002, and the number moves on to 0003 because the deleted receipt
        // still counts.
        QCOMPARE(w.list()->rowCount(), 1);
        QCOMPARE(w.number(), QString("GRN/26-27/0003"));
        QVERIFY(!w.enabled("delete_btn"));
    }

    // Tries each refusal in turn: no challan, no quantity on any line, a negative rejected, then
    // Update and Delete with no receipt picked. None of them may write.
    void refusalsWriteNothing()
    {
        const int dc = f->challan(supplier);
        Fixture::line(dc, item, "BRACKET", 100);
        Fixture::line(dc, 0, "PLATE", 10);
        Window w(f->year);
        PromptRecorder prompts;

        w.click("save_btn");
        w.chooseDc(dc);
        // Only row 1 is set, and to 0, so no line has a quantity.
        w.type(1, 4, "0");
        w.click("save_btn");
        w.type(0, 4, "5");
        // Row 1's −2 is reported as Row 2 with the item's name, even though row 0 holds a valid 5.
        w.type(1, 5, "-2");
        w.click("save_btn");
        // Called directly because Update and Delete are disabled until a receipt is picked.
        w.w->onUpdate();
        w.w->onDelete();
        QCOMPARE(prompts.dump(),
                 QString("warning Error: Please select a DC.\n"
                         "warning Error: Please enter received or rejected quantity for at least "
                         "one item.\n"
                         "warning Error: Row 2 (PLATE): quantities cannot be negative.\n"
                         "warning Error: Please select a GRN to update.\n"
                         "warning Error: Please select a GRN to delete."));
        QCOMPARE(count("outsource_grn"), 0);
        QCOMPARE(stock(item), QString("500"));
        QCOMPARE(status(dc), QString("Open"));
    }

    // The receipt must stay when the question is answered No, when payments cannot be read, and
    // when payments exist.
    void paidOrUnconfirmedReceiptStays()
    {
        const int dc = f->challan(supplier);
        const int l = Fixture::line(dc, item, "BRACKET", 100);
        Window w(f->year);
        PromptRecorder prompts;
        w.receive(dc, {{"80", "0"}});
        const int grn = TestDb::scalar("SELECT id FROM outsource_grn").toInt();

        prompts.clear();
        // The recorder answers the question with No, so only the question is recorded.
        prompts.answerButton(QMessageBox::No);
        w.pickFromList(0);
        w.click("delete_btn");
        QCOMPARE(prompts.dump(), "question Delete: " + kDeleteQuestion);

        // Payments that cannot be read refuse the delete.
        QVERIFY(TestDb::ddl("ALTER TABLE outsource_payments RENAME TO payments_away"));
        prompts.clear();
        w.click("delete_btn");
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().title, QString("Error"));
        // The name is restored so the next check reads payments again.
        QVERIFY(TestDb::ddl("ALTER TABLE payments_away RENAME TO outsource_payments"));

        TEST_EXEC("INSERT INTO outsource_payments (grn_id, supplier_id, paid_amount) "
                  "VALUES (:g, :s, 100)",
                  {{"g", grn}, {"s", supplier}});
        prompts.clear();
        w.click("delete_btn");
        QCOMPARE(prompts.dump(), "warning Cannot Delete: " + kPaid);

        // After all three attempts, the receipt, its item row, the line's 80/20 and the stock of
        // 580 are unchanged.
        QCOMPARE(rowsOf("SELECT is_deleted FROM outsource_grn"), QStringList({"false"}));
        QCOMPARE(count("outsource_grn_items"), 1);
        QCOMPARE(line(l), QString("80/20"));
        QCOMPARE(stock(item), QString("580"));
    }

    // Covers a rejected-only receipt, over-receipt on a challan marked Cancelled, an item that
    // gets no stock row, and an item whose stock is NULL.
    void receiptsOfEveryKind()
    {
        const int noStockItem = Fixture::item("SPRING", 0, true);
        const int nullStockItem = Fixture::item("WASHER", QVariant());
        // Rejected only: nothing received, the challan still moves to Partial.
        const int open = f->challan(supplier);
        const int l1 = Fixture::line(open, item, "BRACKET", 100);
        // Over-receipt of a challan cancelled by hand.
        const int cancelled = f->challan(supplier, "Cancelled");
        const int l2 = Fixture::line(cancelled, noStockItem, "SPRING", 100);
        const int l3 = Fixture::line(cancelled, nullStockItem, "WASHER", 50);

        Window w(f->year);
        PromptRecorder prompts;
        // 0 received and 20 rejected leave 80 open, so the receipt is Partial. The line stays
        // 0/100 and stock does not move, yet the challan leaves Open for Partial.
        w.receive(open, {{"0", "20"}});
        QCOMPARE(rowsOf("SELECT status FROM outsource_grn"), QStringList({"Partial"}));
        QCOMPARE(line(l1), QString("0/100"));
        QCOMPARE(stock(item), QString("500"));
        QCOMPARE(status(open), QString("Partial"));

        w.chooseDc(cancelled);
        // Surrounding spaces are trimmed on save, while the apostrophe and %1 are stored exactly
        // as typed.
        w.set("quality_edit", "  Operator's 100%1 finish  ");
        w.set("supplier_inv_edit", " JW/77 ");
        w.set("supplier_inv_amount_edit", "2500.75");
        // A typed number replaces the proposed one.
        w.set("grn_no_edit", "GRN/OWN/1");
        // Index 4 is stored as rating 5.
        w.get<QComboBox>("rating_combo")->setCurrentIndex(4);
        w.type(0, 4, "120");
        w.type(1, 4, "50");
        w.click("save_btn");
        QCOMPARE(prompts.last().text, QString("GRN GRN/OWN/1 saved successfully."));
        QCOMPARE(rowsOf("SELECT grn_no, status, quality_remarks, supplier_rating, "
                        "supplier_invoice_no, trim_scale(supplier_invoice_amount) FROM "
                        "outsource_grn WHERE dc_id = :d",
                        {{":d", cancelled}}),
                 QStringList({"GRN/OWN/1|Full|Operator's 100%1 finish|5|JW/77|2500.75"}));
        QCOMPARE(line(l2), QString("120/-20"));
        QCOMPARE(line(l3), QString("50/0"));
        QCOMPARE(status(cancelled), QString("Closed"));
        // The item made with the third argument true gets no stock row from the receipt, while the
        // NULL stock becomes 50.
        QCOMPARE(count("stock WHERE item_id = " + QString::number(noStockItem)), 0);
        QCOMPARE(stock(nullStockItem), QString("50"));

        // Deleting it takes the NULL-stock item back to 0.
        w.pickFromList(w.listRow("GRN/OWN/1"));
        // The delete takes the 50 back out, bringing the NULL-stock item to 0, and the
        // over-received line returns to 0/100.
        w.click("delete_btn");
        QCOMPARE(stock(nullStockItem), QString("0"));
        QCOMPARE(line(l2), QString("0/100"));
    }

    // Delete takes only positive received quantities out of stock: BRACKET stays at 500 despite
    // its −3, and PLATE goes from 510 to 500.
    void deleteTakesOnlyReceivedGoodsOutOfStock()
    {
        // A receipt written by other software, one of its lines at -3.
        const int plate = Fixture::item("PLATE", 510);
        const int dc = f->challan(supplier);
        const int l1 = Fixture::line(dc, item, "BRACKET", 100, -3);
        const int l2 = Fixture::line(dc, plate, "PLATE", 100, 10);
        const int grn = f->receipt("GRN/26-27/0001", kToday, dc, supplier);
        TEST_EXEC("INSERT INTO outsource_grn_items (grn_id, dc_item_id, item_id, item_name, "
                  "received_qty, rejected_qty) SELECT :g, id, item_id, item_name, received_qty, 0 "
                  "FROM outsource_dc_items WHERE dc_id = :d",
                  {{"g", grn}, {"d", dc}});
        Window w(f->year);
        PromptRecorder prompts;
        w.pickFromList(0);
        w.click("delete_btn");
        QCOMPARE(prompts.last().title, QString("Deleted"));
        QCOMPARE(stock(item), QString("500"));
        QCOMPARE(stock(plate), QString("500"));
        // The challan lines get every line's quantity back, the negative one too.
        QCOMPARE(line(l1), QString("0/100"));
        QCOMPARE(line(l2), QString("0/100"));
    }

    // A typed number already stored in the year is refused before anything is written.
    void typedNumberUsedInTheYearIsRefused()
    {
        const int dc = f->challan(supplier);
        Fixture::line(dc, item, "BRACKET", 100);
        f->receipt("GRN/26-27/0007", kToday, dc, supplier);
        Window w(f->year);
        PromptRecorder prompts;
        w.chooseDc(dc);
        w.set("grn_no_edit", "GRN/26-27/0007");
        w.type(0, 4, "10");
        w.click("save_btn");
        QCOMPARE(prompts.dump(),
                 QString("warning Error: GRN number GRN/26-27/0007 already exists in this year."));
        QCOMPARE(count("outsource_grn"), 1);
        QCOMPARE(stock(item), QString("500"));
    }

    // Update rewrites only remarks, rating, invoice number, invoice date and invoice amount; the
    // typed number and date leave the stored row as it was.
    void updateRewritesItsFiveColumnsOnly()
    {
        const int dc = f->challan(supplier);
        Fixture::line(dc, item, "BRACKET", 100);
        Window w(f->year);
        PromptRecorder prompts;
        w.receive(dc, {{"40", "0"}});
        const QString before =
            rowsOf("SELECT grn_no, date, dc_id, supplier_id, status FROM outsource_grn").join(';');

        w.pickFromList(0);
        w.set("grn_no_edit", "CHANGED");
        w.get<QDateEdit>("grn_date_edit")->setDate(QDate(2026, 5, 5));
        w.set("quality_edit", " Scratches ");
        w.set("supplier_inv_edit", "INV'9");
        w.get<QDateEdit>("supplier_inv_date_edit")->setDate(QDate(2026, 12, 10));
        // An empty amount is stored as 0, and the remarks lose their surrounding spaces.
        w.set("supplier_inv_amount_edit", "");
        // Index 0 is stored as rating 1.
        w.get<QComboBox>("rating_combo")->setCurrentIndex(0);
        prompts.clear();
        w.click("update_btn");
        QCOMPARE(prompts.dump(), QString("information Updated: GRN updated successfully."));
        QCOMPARE(rowsOf("SELECT grn_no, date, dc_id, supplier_id, status FROM outsource_grn")
                     .join(';'),
                 before);
        QCOMPARE(rowsOf("SELECT quality_remarks, supplier_rating, supplier_invoice_no, "
                        "supplier_invoice_date, trim_scale(supplier_invoice_amount) FROM "
                        "outsource_grn"),
                 QStringList({"Scratches|1|INV'9|2026-12-10|0"}));
        QVERIFY(w.enabled("update_btn")); // stays in view mode
        // Stock stays at 540 because Update does not touch quantities.
        QCOMPARE(stock(item), QString("540"));
    }

    // Two lines with the same item and name are booked by line id: 30 of 30 and 60 of 70, so stock
    // is 500 + 90 = 590.
    void twoLinesOfOneNameBothBooked()
    {
        const int dc = f->challan(supplier);
        const int a = Fixture::line(dc, item, "BRACKET", 30);
        const int b = Fixture::line(dc, item, "BRACKET", 70);
        Window w(f->year);
        PromptRecorder prompts;
        w.receive(dc, {{"30", "0"}, {"60", "0"}});
        QCOMPARE(line(a), QString("30/0"));
        QCOMPARE(line(b), QString("60/10"));
        QCOMPARE(stock(item), QString("590"));
        QCOMPARE(rowsOf("SELECT dc_item_id FROM outsource_grn_items ORDER BY dc_item_id"),
                 QStringList({QString::number(a), QString::number(b)}));
    }

    // Failures injected at the last write of a save, and then of a delete, must undo every earlier
    // write of that step.
    void failureHalfWayLeavesEveryRow()
    {
        const int dc = f->challan(supplier);
        const int l = Fixture::line(dc, item, "BRACKET", 100);
        Window w(f->year);
        PromptRecorder prompts;
        w.receive(dc, {{"50", "0"}});
        QCOMPARE(line(l), QString("50/50"));

        // The challan's status is the last write of a save.
        QVERIFY(TestDb::refuseWrites("outsource_dc", "UPDATE", "status refused"));
        prompts.clear();
        w.receive(dc, {{"10", "0"}});
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().title, QString("Error"));
        QVERIFY2(prompts.last().text.contains("status refused"), qPrintable(prompts.dump()));
        // Still one receipt, one item row, 50/50 and stock of 550, so the second receipt's earlier
        // writes were rolled back.
        QCOMPARE(count("outsource_grn"), 1);
        QCOMPARE(count("outsource_grn_items"), 1);
        QCOMPARE(line(l), QString("50/50"));
        QCOMPARE(stock(item), QString("550"));
        // The grid keeps its row so the user can try again.
        QCOMPARE(w.grid()->rowCount(), 1); // the form keeps what was typed

        // The receipt's flag is written after its reversal.
        QVERIFY(TestDb::ddl("DROP TRIGGER refuse ON outsource_dc"));
        // The condition NEW.is_deleted aims the refusal at the flag write, which comes after the
        // reversal has run.
        QVERIFY(TestDb::refuseWrites("outsource_grn", "UPDATE", "flag refused", "NEW.is_deleted"));
        prompts.clear();
        w.pickFromList(0);
        w.click("delete_btn");
        QVERIFY2(prompts.last().text.contains("flag refused"), qPrintable(prompts.dump()));
        QCOMPARE(prompts.countOf("Deleted"), 0);
        // The reversal is undone with the flag: line, stock and challan status are as they were
        // before the delete.
        QCOMPARE(rowsOf("SELECT is_deleted FROM outsource_grn"), QStringList({"false"}));
        QCOMPARE(count("outsource_grn_items"), 1);
        QCOMPARE(line(l), QString("50/50"));
        QCOMPARE(stock(item), QString("550"));
        QCOMPARE(status(dc), QString("Partial"));
    }
};

KORVANE_TEST(TestGrnSaving)
#include "tst_grn_saving.moc"
