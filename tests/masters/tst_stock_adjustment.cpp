/*
 * Drives the Inventory_stock_adjustment window against a fresh test database for each test. It
 * loads items with their stock rows, creating any missing row, and shades a current stock below
 * its minimum. It switches into an edit mode and writes back only edited figures whose stored
 * value has not moved since the load. It refuses figures that are no number, drops typed figures
 * on cancel, and exports the shown list to a workbook. Rows are written in item-id order while
 * another workstation and an invoice contend for the same stock rows. Each test starts from init's
 * reset, and cleanup frees a clock fixed by a test.
 */
#include "common/clock.h"
#include "common/colours.h"
#include "grid_helpers.h"
#include "masters/inventory_stock_adjustment.h"
#include "sales/invoice_store.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "support/workstations.h"
#include "support/xlsx_reader.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>

using namespace GridTest;

namespace {
// The item gets no stock row; the window is expected to add one when it opens.
int addItem(const QString &name, const QString &uom = "Nos")
{
    return TestDb::insertId("INSERT INTO raw_material_items (name, uom) VALUES (:n, :u) RETURNING id",
                            {{"n", name}, {"u", uom}});
}

// An item with its stock row; returns the item id.
int addStocked(const QString &name, const QVariant &min, const QVariant &current,
               const QString &uom = "Nos")
{
    const int item = addItem(name, uom);
    // last_updated is pinned to an old day so that stored() can tell whether an update rewrote the
    // row.
    TestDb::exec("INSERT INTO stock (item_id, min_stock, current_stock, last_updated) "
                 "VALUES (:i, :m, :c, '2020-01-01')",
                 {{"i", item}, {"m", min}, {"c", current}});
    return item;
}

// "min|current|last_updated is old" as stored.
QString stored(int item)
{
    // A NULL is printed as <null>. For example, addStocked("Bolt", 10, 10) untouched reads
    // "10|10|old", and after an edit of its minimum to 5 it reads "5|10|new".
    return TestDb::scalar("SELECT concat_ws('|', coalesce(min_stock::text, '<null>'), "
                          "coalesce(current_stock::text, '<null>'), "
                          "CASE WHEN last_updated = '2020-01-01' THEN 'old' ELSE 'new' END) "
                          "FROM stock WHERE item_id = :i",
                          {{"i", item}})
        .toString();
}

bool shaded(QTableWidget *t, int row, int column)
{
    // Any background brush counts as shading. The item must exist at that cell.
    return t->item(row, column)->background().style() != Qt::NoBrush;
}
} // namespace

class TestStockAdjustment : public QObject {
    Q_OBJECT

private slots:
    void init() { TestDb::instance().reset(); }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void opensWithMissingRowsAndBelowMinimumCells()
    {
        // Washer has no stock row, so opening the window must create one with zero figures and a
        // timestamp.
        const int washer = addItem("Washer", "Pieces"); // no stock row yet
        addStocked("Bolt", 10, 10);
        addStocked("Nut", 5, -2);
        addStocked("Gasket", 2.5, QVariant());
        addStocked("Rivet", QVariant(), -1); // a NULL minimum counts as 0, above -1
        Inventory_stock_adjustment w;
        auto *t = table(&w, "stock_table");

        // concat_ws prints the boolean as t.
        QCOMPARE(TestDb::scalar("SELECT concat_ws('|', min_stock, current_stock, last_updated IS NOT NULL) "
                                "FROM stock WHERE item_id = :i", {{"i", washer}}).toString(),
                 QString("0|0|t"));
        QCOMPARE(t->columnCount(), 5);
        QCOMPARE(t->horizontalHeaderItem(3)->text(), QString("Current Stock"));
        QCOMPARE(column(t, 0), QStringList({"1", "2", "3", "4", "5"}));
        // Rows are ordered by item name, not by id or insertion order.
        QCOMPARE(column(t, 1), QStringList({"Bolt", "Gasket", "Nut", "Rivet", "Washer"}));
        // Figures are shown with three decimals, and a NULL minimum or current stock is shown as
        // 0.000.
        QCOMPARE(column(t, 2), QStringList({"10.000", "2.500", "5.000", "0.000", "0.000"}));
        QCOMPARE(column(t, 3), QStringList({"10.000", "0.000", "-2.000", "-1.000", "0.000"}));
        QCOMPARE(column(t, 4), QStringList({"Nos", "Nos", "Nos", "Nos", "Pieces"}));
        // The name cell carries the stock row's id, not the item's id, in Qt::UserRole.
        QCOMPARE(t->item(4, 1)->data(Qt::UserRole).toInt(),
                 TestDb::scalar("SELECT id FROM stock WHERE item_id = :i", {{"i", washer}}).toInt());

        // Only the current-stock cell of an item below its minimum is shaded.
        for (int r = 0; r < t->rowCount(); ++r) {
            // Rows 1 to 3 are Gasket (0 below 2.5), Nut (-2 below 5) and Rivet (-1 below 0).
            // Bolt's 10 equals its minimum and Washer's 0 equals its own, so neither is below.
            const bool below = r >= 1 && r <= 3;
            QCOMPARE(shaded(t, r, 3), below);
            for (int c : {0, 1, 2, 4})
                QVERIFY(!shaded(t, r, c));
        }
        QCOMPARE(t->item(2, 3)->background().color(), StatusColour::BelowMinimum);

        // Read mode: nothing editable; Edit opens the two figures only, adds no row.
        auto *label = w.findChild<QLabel *>("edit_mode_lbl");
        QVERIFY(label->isHidden());
        for (int c = 0; c < 5; ++c)
            QVERIFY(!editable(t, 0, c));
        click(&w, "edit_btn");
        QCOMPARE(t->rowCount(), 5);
        QVERIFY(!label->isHidden());
        QVERIFY(editable(t, 0, 2) && editable(t, 0, 3));
        QVERIFY(!editable(t, 0, 0) && !editable(t, 0, 1) && !editable(t, 0, 4));

        // A search reloads in read mode; serial numbers start again at 1.
        auto *search = w.findChild<QLineEdit *>("search_itemEdit");
        // The search is trimmed and matched case-insensitively. Bolt, Gasket, Nut and Rivet
        // contain a t, and Washer does not.
        search->setText(" T ");
        QCOMPARE(column(t, 1), QStringList({"Bolt", "Gasket", "Nut", "Rivet"}));
        QCOMPARE(column(t, 0), QStringList({"1", "2", "3", "4"}));
        QVERIFY(label->isHidden() && !editable(t, 0, 2));
        // A quote is searched as plain text and simply finds nothing.
        search->setText("o'ring");
        QCOMPARE(t->rowCount(), 0);
        // Reset clears the search and reloads every item.
        click(&w, "reset_btn");
        QCOMPARE(search->text(), QString());
        QCOMPARE(t->rowCount(), 5);
    }

    void updateWritesOnlyEditedFiguresWhileUnchanged()
    {
        const int bolt = addStocked("Bolt", 10, 10);
        const int nut = addStocked("Nut", 5, 8);
        const int pin = addStocked("Pin", 1.23456, 7);
        const int rod = addStocked("Rod", 4, 4);
        Inventory_stock_adjustment w;
        w.show();
        auto *t = table(&w, "stock_table");
        PromptRecorder prompts;

        // Meanwhile a sale on another workstation moves two stocks.
        TEST_EXEC("UPDATE stock SET current_stock = current_stock - 3 WHERE item_id IN (:a, :b)",
                  {{"a", bolt}, {"b", nut}}, TestDb::other());

        click(&w, "edit_btn");
        // Bolt: minimum only, so the sale does not block it; the largest figure taken.
        typeInto(t, 0, 2, "1000000000");
        setCell(t, 1, 3, " 20.5 ");    // Nut: its stock moved since the load
        setCell(t, 2, 3, "7.000");     // Pin: typed as shown, so not changed
        setCell(t, 3, 3, "-1");        // Rod: below its minimum now
        click(&w, "update_btn_2");

        // There are two prompts: one success for the two written items (Bolt and Rod) and one
        // error naming Nut, whose current stock moved under it.
        QCOMPARE(prompts.count(), 2);
        QCOMPARE(prompts.requests.at(0).title, QString("Updated"));
        QCOMPARE(prompts.requests.at(0).text, QString("2 item(s) stock updated."));
        QCOMPARE(prompts.requests.at(1).title, QString("Error"));
        QVERIFY2(prompts.requests.at(1).text.contains("Nut: changed since the list was loaded"),
                 qPrintable(prompts.dump()));
        // Bolt gets the new minimum and keeps the sale's 7. Nut keeps 5 from the sale and drops
        // the typed 20.5. Pin's minimum keeps its full 1.23456 because a figure typed exactly as
        // shown counts as unchanged. Rod gets -1.
        QCOMPARE(stored(bolt), QString("1000000000|7|new"));
        QCOMPARE(stored(nut), QString("5|5|old"));
        QCOMPARE(stored(pin), QString("1.23456|7|old"));
        QCOMPARE(stored(rod), QString("4|-1|new"));

        // The reload shows the stored figures, shades Bolt and Rod, and is back in read mode.
        QCOMPARE(column(t, 3), QStringList({"7.000", "5.000", "7.000", "-1.000"}));
        QVERIFY(shaded(t, 0, 3) && !shaded(t, 1, 3) && !shaded(t, 2, 3) && shaded(t, 3, 3));
        QVERIFY(!editable(t, 0, 2));
        QVERIFY(w.findChild<QLabel *>("edit_mode_lbl")->isHidden());

        // Update with nothing edited writes nothing and says nothing.
        prompts.clear();
        click(&w, "update_btn_2");
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(stored(pin), QString("1.23456|7|old"));
    }

    // Figures that are no number, empty ones included, or too large to
    // compute with.
    void figureThatIsNoNumberIsRefused_data()
    {
        // 1000000000 is accepted in the update test above, so -1000000000.001 lies just past the
        // magnitude allowed.
        QTest::addColumn<QString>("typed");
        QTest::newRow("decimal comma") << "2,5";
        QTest::newRow("grouped") << "2,500";
        QTest::newRow("empty") << "";
        QTest::newRow("word") << "ten";
        QTest::newRow("nan") << "nan";
        QTest::newRow("inf") << "inf";
        QTest::newRow("1e20") << "1e20";
        QTest::newRow("30 digits") << "123456789012345678901234567890";
        QTest::newRow("past the bound, negative") << "-1000000000.001";
    }

    void figureThatIsNoNumberIsRefused()
    {
        QFETCH(QString, typed);
        const int bolt = addStocked("Bolt", 10, 10);
        const int nut = addStocked("Nut", 5, 8);
        Inventory_stock_adjustment w;
        auto *t = table(&w, "stock_table");
        PromptRecorder prompts;
        click(&w, "edit_btn");
        // Bolt gets a valid change and Nut an invalid one, so one bad figure must keep the valid
        // one from being written too.
        setCell(t, 0, 3, "15");
        setCell(t, 1, 2, typed);
        click(&w, "update_btn_2");

        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().title, QString("Error"));
        // The error names the item, the column and the typed text in quotes, so an empty figure
        // shows as "".
        QVERIFY2(prompts.last().text.contains("Nut — Min Stock: \"" + typed + "\""),
                 qPrintable(prompts.dump()));
        QCOMPARE(stored(bolt), QString("10|10|old"));
        QCOMPARE(stored(nut), QString("5|8|old"));
        // The typed figures stay for correcting.
        QCOMPARE(cell(t, 0, 3), QString("15"));
        QVERIFY(editable(t, 1, 2));
    }

    void cancelDropsTypedFigures()
    {
        const int bolt = addStocked("Bolt", 10, 10);
        Inventory_stock_adjustment w;
        auto *t = table(&w, "stock_table");
        click(&w, "edit_btn");
        setCell(t, 0, 3, "99");
        click(&w, "editcancel_btn");
        // Cancel shows the loaded figure again, leaves edit mode and writes nothing.
        QCOMPARE(cell(t, 0, 3), QString("10.000"));
        QVERIFY(!editable(t, 0, 3));
        QVERIFY(w.findChild<QLabel *>("edit_mode_lbl")->isHidden());
        QCOMPARE(stored(bolt), QString("10|10|old"));
    }

    void stockListWorkbook()
    {
        // The fixed day appears in the sheet as "Date: 09-03-2026".
        Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(11, 0)));
        TEST_EXEC("UPDATE company_settings SET company_name = 'Vasant Metals' WHERE id = 1");
        addStocked("Bolt", 10, 10);
        addStocked("Nut", 5, -2, "Kgs");
        addStocked("Pin", 1, 3);
        // Zinc has no stock row until the window creates one with zero figures.
        addItem("Zinc"); // no stock row until the window opens
        Inventory_stock_adjustment w;
        w.show();
        auto *t = table(&w, "stock_table");
        // The export takes only the rows the search leaves. Bolt has no n in its name, so it drops
        // out.
        w.findChild<QLineEdit *>("search_itemEdit")->setText("n");
        QCOMPARE(column(t, 1), QStringList({"Nut", "Pin", "Zinc"}));
        click(&w, "edit_btn");
        // An invalid figure is not refused on export; it is written as 0.
        setCell(t, 1, 2, "abc");   // exported as 0
        typeInto(t, 2, 3, "4.25"); // unsaved, still in its editor

        QTemporaryDir dir;
        const QString path = dir.filePath("stock.xlsx");
        PromptRecorder prompts;
        DesktopRecorder desktop;
        // The recorded save dialog is answered with the path. Request 0 is that dialog, with no
        // proposed name, and request 1 is the success message.
        prompts.answerText(path);
        click(&w, "print_state_btn");
        QCOMPARE(prompts.requests.at(0).initialText, QString());
        QCOMPARE(prompts.requests.at(1).text, "Stock report exported successfully to:\n" + path);
        QCOMPARE(desktop.opened, QStringList({path}));

        XlsxSheet sheet;
        QCOMPARE(sheet.load(path), QString());
        // Three title rows are merged across the five columns. Row 4 stays empty, the header is on
        // row 5 and the data starts on row 6.
        QCOMPARE(sheet.merges(), QStringList({"A1:E1", "A2:E2", "A3:E3"}));
        QCOMPARE(sheet.cell("A1").text, QString("Stock Report"));
        QVERIFY(sheet.cell("A1").style.bold);
        QCOMPARE(sheet.cell("A1").style.size, 14.0);
        QCOMPARE(sheet.cell("A2").text, QString("Vasant Metals"));
        QVERIFY(sheet.cell("A2").style.bold);
        QCOMPARE(sheet.cell("A3").text, QString("Date: 09-03-2026"));
        QVERIFY(!sheet.cell("A4").exists);
        QCOMPARE(sheet.row(5, 5), QStringList({"SL No", "Item Description", "Min Stock",
                                                "Current Stock", "UOM"}));
        QCOMPARE(sheet.cell("C5").style.fill, QString("#d0d0d0"));
        // Figures are written as plain numbers ("5", "-2") and carry a thousands format with three
        // decimals.
        QCOMPARE(sheet.row(6, 5), QStringList({"1", "Nut", "5", "-2", "Kgs"}));
        QCOMPARE(sheet.row(7, 5), QStringList({"2", "Pin", "0", "3", "Nos"}));
        // Zinc's current stock is the 4.25 still in its editor, and its minimum, which was never
        // edited, is 0.
        QCOMPARE(sheet.row(8, 5), QStringList({"3", "Zinc", "0", "4.25", "Nos"}));
        // Serial numbers are stored as numbers and names as strings.
        QVERIFY(sheet.cell("A6").isNumber && sheet.cell("B6").isString);
        QCOMPARE(sheet.cell("A6").style.numberFormat, QString());
        QVERIFY(sheet.cell("A6").style.thinBorder);

        // Only the current stock below its minimum is filled.
        QCOMPARE(sheet.cell("D6").style.fill, QString("#ffcccc"));
        QCOMPARE(sheet.cell("D6").style.numberFormat, QString("#,##0.000"));
        QCOMPARE(sheet.cell("C6").style.fill, QString());
        QCOMPARE(sheet.cell("D7").style.fill, QString());
        QCOMPARE(sheet.cell("D8").style.numberFormat, QString("#,##0.000"));
        // One empty row separates the data from the note on row 10, which ends the sheet.
        QVERIFY(!sheet.cell("A9").exists);
        QCOMPARE(sheet.cell("A10").text,
                 QString("* Red highlighted rows indicate stock below minimum level"));
        QCOMPARE(sheet.lastRow(), 10);
        QCOMPARE(QList<double>({sheet.width(1), sheet.width(2), sheet.width(3), sheet.width(4),
                                sheet.width(5)}),
                 QList<double>({8, 30, 15, 15, 10}));
    }

    void emptyOrCancelledStockList()
    {
        Inventory_stock_adjustment w;
        PromptRecorder prompts;
        DesktopRecorder desktop;
        // With no rows, Export warns and opens no save dialog.
        click(&w, "print_state_btn");
        QCOMPARE(prompts.dump(), QString("warning Export: No data to export."));

        addStocked("Bolt", 1, 1);
        // Reset reloads, so the newly added Bolt is listed and the export goes ahead to its
        // dialog.
        click(&w, "reset_btn");
        prompts.clear();
        // No answer is recorded, so the save dialog returns nothing; no message follows and no
        // file is opened.
        click(&w, "print_state_btn"); // the dialog is cancelled
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().title, QString("Save Excel"));
        QVERIFY(desktop.opened.isEmpty());
    }

    void stockRowsAreWrittenInItemOrder()
    {
        // Zinc Plate has the smaller item id, Bolt comes first by name.
        const int zinc = addStocked("Zinc Plate", 0, 100);
        // Inserting Zinc Plate first gives it the smaller item id.
        const int bolt = addStocked("Bolt", 0, 100);
        // The year is needed only by the invoice saved below.
        const int fy = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        Inventory_stock_adjustment w;
        auto *t = table(&w, "stock_table");
        PromptRecorder prompts;
        click(&w, "edit_btn");
        // Rows are found by name, because the grid's name order differs from the id order.
        setCell(t, int(column(t, 1).indexOf("Bolt")), 2, "5");
        setCell(t, int(column(t, 1).indexOf("Zinc Plate")), 2, "7");

        // A third workstation holds Bolt's row until this window and an
        // invoice on both items both wait; the invoice starts once this
        // window waits. Rows written in name order (Bolt, then Zinc Plate)
        // would then deadlock with the invoice, which locks in item order.
        std::promise<void> held;
        // This workstation locks Bolt's stock row. It releases the lock only once two other
        // sessions wait for locks, or after 10 seconds, so both contenders are queued before it
        // commits.
        auto blocker = Workstations::run([bolt, &held](QSqlDatabase db) {
            TransactionGuard tx(db);
            TestDb::exec("SELECT 1 FROM stock WHERE item_id = :i FOR UPDATE", {{":i", bolt}}, db);
            held.set_value();
            QDeadlineTimer deadline(10000);
            while (Workstations::waitingForLocks(db) < 2 && !deadline.hasExpired())
                QThread::msleep(20);
            return tx.commit();
        });
        // The window and the invoice start only after Bolt is locked, so both meet that lock.
        held.get_future().wait();
        // The invoice starts once one session, this window, is waiting. Its lines list Zinc Plate
        // then Bolt, and it takes 4 of Zinc Plate and 3 of Bolt.
        auto invoice = Workstations::run([fy](QSqlDatabase db) {
            QDeadlineTimer deadline(10000);
            while (Workstations::waitingForLocks(db) < 1 && !deadline.hasExpired())
                QThread::msleep(20);
            InvoiceStore::InvoiceDraft d;
            d.invoiceNo = QStringLiteral("INV/26-27/0001");
            d.numberIsProposal = true;
            d.date = QDate(2026, 12, 14);
            d.customer = {QStringLiteral("ACME"), {}, {}, {}, {}, {}, QStringLiteral("Local")};
            d.lines = {{"Zinc Plate", "", 4, "Nos", 10, 18}, {"Bolt", "", 3, "Nos", 10, 18}};
            InvoiceStore::SavedInvoice saved;
            return InvoiceStore::saveInvoice(fy, QStringLiteral("26-27"), d, saved, db);
        });
        // Writing in item order, the window locks Zinc Plate and then waits on Bolt. The invoice
        // then waits on Zinc Plate, which makes two waiters, so the blocker commits and both
        // finish in turn.
        click(&w, "update_btn_2");

        const DbResult held1 = blocker.get();
        const DbResult saved = invoice.get();
        // Both background transactions must succeed; a deadlock would fail one of them.
        QVERIFY2(held1, qPrintable(held1.error));
        QVERIFY2(saved, qPrintable(saved.error));
        QCOMPARE(prompts.dump(), QString("information Updated: 2 item(s) stock updated."));
        // Only the minimums were edited, so the invoice's reductions stand: Zinc Plate 100 - 4 =
        // 96 and Bolt 100 - 3 = 97.
        QCOMPARE(stored(zinc), QString("7|96|new"));
        QCOMPARE(stored(bolt), QString("5|97|new"));
    }
};

KORVANE_TEST(TestStockAdjustment)
#include "tst_stock_adjustment.moc"
