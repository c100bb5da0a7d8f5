/*
 * Drives the purchase order creation window against a test database and a fixed clock, and checks
 * what the form shows, computes and writes. Each slot starts from a reset database with the clock
 * held at 10:00 on kToday, and builds its items, suppliers and older bills with PoFixture helpers.
 * It then opens a Window, which holds the form for a fresh 26-27 year and wraps the cell and
 * widget lookups. Lines go in through typeLine, which types the item name last so the item pick
 * sees the rest of the line. Results are read back from cells, from prompts recorded by
 * PromptRecorder and from rows of purchase_orders and purchase_order_items;
 * twoWorkstationsGetTheirOwnNumbers calls PurchaseOrderStore::createOrder directly over separate
 * connections.
 */
#include "common/clock.h"
#include "common/serieslock.h"
#include "masters/master_item_master.h"
#include "masters/master_supplier_master.h"
#include "po_fixture.h"
#include "purchase/purchase_order_creation.h"
#include "purchase/purchase_order_store.h"
#include "support/entry_driver.h"
#include "support/fit.h"
#include "support/recorders.h"
#include "support/rows_of.h"
#include "support/testregistry.h"
#include "support/workstations.h"

#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace PoFixture;

namespace {
// The order window on the year 26-27, shown and active.
struct Window : EntryDriver {
    // Declared before w, so the year row exists and fyId holds its id when the form is
    // constructed; members initialise in declaration order.
    int fyId = addYear();
    purchase_order_creation w{fyId, "26-27"};

    // The table is looked up by the object name po_table, and open(w) runs before any test body,
    // so every Window starts from the form as opened.
    Window() : EntryDriver("po_table", "po_table") { open(w); }

    QComboBox *suppliers() const { return get<QComboBox>("suppliercombo"); }
    QString rating() const { return get<QLabel>("supplier_rating_lbl")->text(); }
    void chooseSupplier(const QString &name) const
    {
        // findText gives -1 for a name not in the list, which clears the selection instead of
        // choosing a supplier.
        suppliers()->setCurrentIndex(suppliers()->findText(name));
    }
    // A line typed by hand; leaving the name runs the item pick.
    void typeLine(int row, const QString &name, const QString &qty, const QString &rate,
                  const QString &gst)
    {
        // Adds rows until the index exists, so a test can type into row 2 of a form that opens
        // with two rows.
        while (table()->rowCount() <= row)
            w.addNewRow();
        setCell(row, 4, qty);
        setCell(row, 6, rate);
        combo(row, 8)->setCurrentText(gst);
        // The name goes last because its editingFinished runs the item pick, which may overwrite
        // the unit, rate and GST just set; tests then see which of them survive.
        typeName(row, name);
    }
    void typeName(int row, const QString &name)
    {
        itemEdit(row)->setText(name);
        // setText alone does not emit editingFinished, so the signal is raised by hand to get the
        // same handling as leaving the cell.
        emit itemEdit(row)->editingFinished();
    }
    // Base, CGST, SGST, IGST, line total.
    QStringList computed(int row) const { return cells(row, {7, 9, 10, 11, 12}); }
    QString grandTotal() const { return edit("grand_totEdit")->text(); }
    QStringList offered(int row) const
    {
        QStringList names;
        // Reads column 0 of the completer's model, which shows whether the completer was reloaded
        // after the item master closed.
        const QAbstractItemModel *model = itemEdit(row)->completer()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            names << model->index(r, 0).data().toString();
        return names;
    }
};

void addPurchaseRate(int itemId, double rate)
{
    // Each call makes its own bill, numbered B-1 every time, with one line of quantity 1 at the
    // given rate; itemPickFillsStockUnitGstAndLastRate relies on the second call being the bill
    // the pick takes as latest.
    const int bill = TestDb::insertId("INSERT INTO purchases (purchase_no) VALUES ('B-1') RETURNING id");
    TEST_EXEC("INSERT INTO purchase_items (purchase_id, item_id, qty, rate) VALUES (:p, :i, 1, :r)",
              {{":p", bill}, {":i", itemId}, {":r", rate}});
}

PurchaseOrderStore::OrderDraft oneLineDraft(int supplierId)
{
    // Only the supplier varies; dates are kToday and the single line is fixed, for calls into
    // PurchaseOrderStore without a window.
    PurchaseOrderStore::OrderDraft d;
    d.supplierId = supplierId;
    d.date = kToday;
    d.targetDate = kToday;
    d.lines = {{"BOLT", {}, 0, 10, "Nos", 100, 18}};
    return d;
}
} // namespace

class TestPoCreation : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Every slot starts on an empty database and a clock fixed at 10:00 on kToday, so order
        // dates, the default target date and the stored date are predictable.
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    // A null QDateTime releases the fixed clock so it does not outlive the test.
    void cleanup() { Clock::setFixed(QDateTime()); }

    void supplierComboAndRating()
    {
        // The older year gives ACME ratings outside the open year; the expected average holds only
        // if both years count.
        const int older = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
        const int rated = addSupplier("ACME STEELS", "IGST");
        const int unrated = addSupplier("BETA CASTINGS");
        addSupplier("ZETA TOOLS", "Local");
        Window win;
        // Ratings over both years; 0 and NULL are not rated.
        int po = addOrder(order(older, rated, "PO/25-26/0001"));
        // Ratings 5, 5, 4 here and 4, 5, 0 below: the 0 is left out, so 23 over five lines gives
        // 4.6.
        for (int r : {5, 5, 4})
            TEST_EXEC("INSERT INTO purchase_order_items (po_id, rating) VALUES (:p, :r)",
                      {{":p", po}, {":r", r}});
        po = addOrder(order(win.fyId, rated, "PO/26-27/0001"));
        for (int r : {4, 5, 0})
            TEST_EXEC("INSERT INTO purchase_order_items (po_id, rating) VALUES (:p, :r)",
                      {{":p", po}, {":r", r}});
        po = addOrder(order(win.fyId, unrated, "PO/26-27/0002"));
        // BETA's only lines are rated 0 and NULL, which must read as not rated rather than as 0.
        TEST_EXEC("INSERT INTO purchase_order_items (po_id, rating) VALUES (:p, 0), (:p2, NULL)",
                  {{":p", po}, {":p2", po}});

        QComboBox *combo = win.suppliers();
        // Three suppliers plus the placeholder. The placeholder carries -1 as its data, and
        // UserRole + 1 holds each supplier's tax type, empty when none was given.
        QCOMPARE(combo->count(), 4);
        QCOMPARE(combo->itemText(0), QString("-- Select Supplier --"));
        QCOMPARE(combo->itemData(0).toInt(), -1);
        QCOMPARE(combo->itemData(1).toInt(), rated);
        QCOMPARE(combo->itemData(1, Qt::UserRole + 1).toString(), QString("IGST"));
        QCOMPARE(combo->itemData(2, Qt::UserRole + 1).toString(), QString());
        QCOMPARE(win.rating(), QString());

        win.chooseSupplier("ACME STEELS");
        // 4.6 is shown to one decimal and draws four stars.
        QCOMPARE(win.rating(), QString("Supplier Rating: 4.6 ⭐⭐⭐⭐"));
        win.chooseSupplier("BETA CASTINGS");
        QCOMPARE(win.rating(), QString("Supplier Rating: Not rated yet"));
        // Going back to the placeholder empties the rating label.
        combo->setCurrentIndex(0);
        QCOMPARE(win.rating(), QString());
    }

    void itemPickFillsStockUnitGstAndLastRate()
    {
        // Stock 7.5, an older bill at 99 and a later one at 12.5: the pick shows the stock to
        // three decimals and takes 12.5 over the typed 9.
        const int bolt = addItem("BOLT M8", "Kgs", 18);
        TEST_EXEC("INSERT INTO stock (item_id, min_stock, current_stock) VALUES (:i, 0, 7.5)",
                  {{":i", bolt}});
        addPurchaseRate(bolt, 99);   // an older bill
        addPurchaseRate(bolt, 12.5); // the latest
        addItem("NUT M8", "Pieces", 12);
        Window win;

        // Picked from the completer.
        win.setCell(0, 6, "9");
        pick(win.itemEdit(0), "bolt", "BOLT M8");
        QCOMPARE(win.cell(0, 3), QString("7.500"));
        QCOMPARE(win.combo(0, 5)->currentText(), QString("Kgs"));
        QCOMPARE(win.combo(0, 8)->currentText(), QString("18"));
        // The typed 9 is replaced by the last purchase rate, shown to three decimals.
        QCOMPARE(win.cell(0, 6), QString("12.500"));

        // Never bought, no stock row: the typed rate stays.
        win.typeLine(1, "NUT M8", "2", "9", "0");
        QCOMPARE(win.cell(1, 3), QString("0.000"));
        QCOMPARE(win.combo(1, 5)->currentText(), QString("Pieces"));
        QCOMPARE(win.combo(1, 8)->currentText(), QString("12"));
        QCOMPARE(win.cell(1, 6), QString("9"));
        // Base 2 × 9 = 18; 12% GST = 2.16, split 1.08 and 1.08 with no supplier chosen; 18 + 2.16
        // = 20.16.
        QCOMPARE(win.computed(1), QStringList({"18.00", "1.08", "1.08", "0.00", "20.16"}));

        // A name outside the master fills nothing, but the row counts.
        win.typeLine(2, "WIDGET", "1", "5", "5");
        QCOMPARE(win.cell(2, 3), QString("0.000"));
        QCOMPARE(win.combo(2, 5)->currentText(), QString("Nos"));
        QCOMPARE(win.combo(2, 8)->currentText(), QString("5"));
        QCOMPARE(win.cell(2, 6), QString("5"));
        // 5% of 5 is 0.25; each half, 0.125, shows as 0.13, yet the line total is 5 + 0.25 = 5.25,
        // not the sum of the rounded halves.
        QCOMPARE(win.computed(2), QStringList({"5.00", "0.13", "0.13", "0.00", "5.25"}));
    }

    // Return in the item cell, or leaving it, right after a pick keeps the
    // rate and GST rate typed since; another name fills the line.
    void itemCellKeepsWhatTheLineHolds_data()
    {
        QTest::addColumn<bool>("loaded"); // an order is never loaded
        QTest::addColumn<bool>("byReturn");
        QTest::newRow("picked, Return") << false << true;
        QTest::newRow("picked, left") << false << false;
    }
    void itemCellKeepsWhatTheLineHolds()
    {
        addPurchaseRate(addItem("HEX BOLT", "Kgs", 18), 45);
        addPurchaseRate(addItem("NUT", "Boxes", 12), 3);
        Window win;
        // The row first picks HEX BOLT. typeOver then sets the rate to 50 and GST to 28, and shown
        // reads back unit, rate and GST to see whether they stay. nut is what picking NUT must
        // fill: its unit, its last rate 3 to three decimals, and GST 12.
        checkItemCellEndings(
            win, {.load = {},
                  .typeOver =
                      [&win] {
                          win.setCell(0, 6, "50");
                          win.combo(0, 8)->setCurrentText("28");
                      },
                  .shown =
                      [&win] {
                          return QStringList{win.combo(0, 5)->currentText(), win.cell(0, 6),
                                             win.combo(0, 8)->currentText()};
                      },
                  .nut = QStringList{"Boxes", "3.000", "12"}});
    }

    // As built, the first two serial cells are centred and cannot be typed
    // into; Reset and a new line leave plain cells.
    void serialCellsAsBuilt()
    {
        Window win;
        const auto serial = [&win](int row) { return win.table()->item(row, 0); };
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(serial(row)->text(), QString::number(row + 1));
            QCOMPARE(serial(row)->textAlignment(), int(Qt::AlignCenter));
            QVERIFY(!(serial(row)->flags() & Qt::ItemIsEditable));
        }
        win.w.addNewRow(); // the new line is no recalculation of the first two
        QVERIFY(!(serial(1)->flags() & Qt::ItemIsEditable));
        // Reset rebuilds the rows; the rebuilt serials and the added third one are plain editable
        // cells that are not centred.
        win.click("reset_btn");
        win.w.addNewRow();
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(serial(row)->text(), QString::number(row + 1));
            QVERIFY(serial(row)->textAlignment() != int(Qt::AlignCenter));
            QVERIFY(serial(row)->flags() & Qt::ItemIsEditable);
        }
    }

    void taxSplitFollowsTheSupplierType_data()
    {
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QStringList>("split");
        // With a local supplier, 1000 × 18% = 180 is split 90 and 90; with IGST it all goes to
        // IGST. Lower-case igst is not taken as IGST, and a NULL type counts as Local.
        const QStringList local{"1000.00", "90.00", "90.00", "0.00", "1180.00"};
        QTest::newRow("IGST") << QVariant("IGST")
                              << QStringList({"1000.00", "0.00", "0.00", "180.00", "1180.00"});
        QTest::newRow("igst is Local") << QVariant("igst") << local;
        QTest::newRow("NULL is Local") << QVariant() << local;
    }
    void taxSplitFollowsTheSupplierType()
    {
        QFETCH(QVariant, type);
        QFETCH(QStringList, split);
        addSupplier("ACME", type);
        Window win;
        // Typed before the supplier is chosen: choosing one splits them anew.
        win.typeLine(0, "PLATE", "10", "100", "18");
        win.typeLine(1, "ROD", "3", "12.55", "12");
        win.chooseSupplier("ACME");
        QCOMPARE(win.computed(0), split);
        // ROD: 3 × 12.55 = 37.65, and 12% = 4.518 rounds to 4.52, so the line is 42.17 under
        // either split; 1180.00 + 42.17 = 1222.17.
        QCOMPARE(win.computed(1).last(), QString("42.17"));
        QCOMPARE(win.grandTotal(), QString("1222.17")); // paise kept

        // An emptied name takes its row out of the total at once.
        win.typeName(1, " ");
        // A blank name clears all five computed cells of the row and drops its 42.17 from the
        // grand total.
        QCOMPARE(win.computed(1), QStringList(5, QString()));
        QCOMPARE(win.grandTotal(), QString("1180.00"));
    }

    void createWritesTheOrderAndResetsTheForm()
    {
        const int bolt = addItem("BOLT M8", "Kgs", 18);
        TEST_EXEC("INSERT INTO stock (item_id, min_stock, current_stock) VALUES (:i, 0, 7.5)",
                  {{":i", bolt}});
        addPurchaseRate(bolt, 12.5);
        const int acme = addSupplier("ACME", "Local");
        Window win;
        PromptRecorder prompts;

        // The rate is left blank so the pick fills the last rate 12.5, and the GST typed as 0
        // gives way to the item's 18. Base is 10 × 12.5 = 125, with 22.5 of tax split 11.25 each,
        // for a line of 147.5.
        win.typeLine(0, "BOLT M8", "10", "", "0");
        win.setCell(0, 2, "M8 x 40, zinc");
        // Creating without a supplier only warns, and no order row is written.
        win.click("create_po_btn");
        QCOMPARE(prompts.dump(), QString("warning Error: Please select a supplier."));
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM purchase_orders").toInt(), 0);
        prompts.clear();

        win.chooseSupplier("ACME");
        // Leading and trailing blanks are trimmed before saving, as the stored Q-17 and Door
        // delivery show.
        win.edit("po_agnt_qut")->setText("  Q-17 ");
        win.get<QComboBox>("pay_termscombo")->setCurrentText("30 Days");
        win.get<QComboBox>("mopCombo")->setCurrentText("NEFT");
        win.edit("deliveryEdit")->setText(" Door delivery ");
        win.edit("specialEdit")->setText("Handle with care");
        win.get<QDateEdit>("target_dateEdit")->setDate(QDate(2027, 1, 10));
        win.typeLine(1, "NEW PART", "3", "12.55", "12");
        // No item text: skipped, quantity and rate notwithstanding.
        win.typeLine(2, "", "5", "5", "5");
        // 147.50 for BOLT plus 42.17 for NEW PART; the line without an item adds nothing.
        QCOMPARE(win.grandTotal(), QString("189.67"));
        win.click("create_po_btn");

        // The first order of the year gets serial 0001 in the PO/26-27/ series.
        QCOMPARE(prompts.dump(),
                 QString("information Created: Purchase Order PO/26-27/0001 created successfully."));
        QCOMPARE(rowsOf("SELECT po_no, supplier_id, fy_id, date, po_agnt_quote, pay_terms, "
                              "mop, delivery, special, grand_total, target_date, status, "
                              "is_deleted FROM purchase_orders"),
                 QStringList{QString("PO/26-27/0001|%1|%2|2026-12-14|Q-17|30 Days|NEFT|Door "
                                     "delivery|Handle with care|189.67|2027-01-10|Open|false")
                                 .arg(acme)
                                 .arg(win.fyId)});
        // NEW PART is not in the master, so it is stored with no item id, stock 0 and the default
        // unit Nos; received quantity and status stay empty.
        QCOMPARE(rowsOf("SELECT item_id, specification, current_stock, order_qty, uom, rate, "
                              "base_amount, tax_percent, cgst, sgst, igst, line_total, "
                              "received_qty, status FROM purchase_order_items ORDER BY id"),
                 QStringList({QString("%1|M8 x 40, zinc|7.5|10|Kgs|12.5|125|18|11.25|11.25|0|"
                                      "147.5||")
                                  .arg(bolt),
                              "||0|3|Nos|12.55|37.65|12|2.26|2.26|0|42.17||"}));

        // The form is as opened.
        QCOMPARE(win.suppliers()->currentIndex(), 0);
        QCOMPARE(win.rating(), QString());
        QCOMPARE(win.texts({"po_agnt_qut", "deliveryEdit", "specialEdit", "grand_totEdit",
                            "itemSearchEdit"}),
                 QStringList(5, QString()));
        QCOMPARE(win.get<QComboBox>("pay_termscombo")->currentText(), QString("Immediate"));
        QCOMPARE(win.get<QComboBox>("mopCombo")->currentText(), QString("Cash"));
        QCOMPARE(win.get<QDateEdit>("target_dateEdit")->date(), kToday);
        // The table is back to its two starting rows, the first one empty with serial 1 and stock
        // 0.000.
        QCOMPARE(win.table()->rowCount(), 2);
        QCOMPARE(win.itemEdit(0)->text(), QString());
        QCOMPARE(win.cells(0, {0, 2, 3, 4, 6, 12}), QStringList({"1", "", "0.000", "", "", ""}));
    }

    void numbersMovePastTheYearsOrders()
    {
        addSupplier("ACME");
        Window win;
        // Numbers 0001 to 9999 are taken for the year, so the next one is 10000, running past the
        // four-digit width.
        TEST_EXEC("INSERT INTO purchase_orders (po_no, fy_id) SELECT 'PO/26-27/' || "
                  "lpad(g::text, 4, '0'), :fy FROM generate_series(1, 9999) g",
                  {{":fy", win.fyId}});
        PromptRecorder prompts;
        win.chooseSupplier("ACME");
        win.click("create_po_btn");
        QCOMPARE(prompts.dump(),
                 QString("information Created: Purchase Order PO/26-27/10000 created successfully."));
    }

    void twoWorkstationsGetTheirOwnNumbers()
    {
        const int fy = addYear();
        const int acme = addSupplier("ACME");
        // A third workstation holds the series; two more create at once and wait for it.
        TransactionGuard busy(TestDb::other());
        // The lock is taken on a third connection inside busy's transaction. Both creates start
        // while it is held, and each must still get its own number, 0001 and 0002.
        QVERIFY(SeriesLock::take(SeriesLock::Series::PurchaseOrder, fy, TestDb::other()));
        const auto [a, b] = Workstations::twoAtOnce(busy, [fy, acme](QSqlDatabase db) {
            QString number;
            return PurchaseOrderStore::createOrder(fy, "26-27", oneLineDraft(acme), number, db);
        });
        // Each result is true on success and carries an error text otherwise, which is printed if
        // the check fails.
        QVERIFY2(a, qPrintable(a.error));
        QVERIFY2(b, qPrintable(b.error));
        QCOMPARE(rowsOf("SELECT po_no FROM purchase_orders ORDER BY po_no"),
                 QStringList({"PO/26-27/0001", "PO/26-27/0002"}));
    }

    void aRefusedLineLeavesNoOrder()
    {
        addSupplier("ACME");
        Window win;
        // Every line insert fails with this message, so the order header written before it must
        // roll back too.
        QVERIFY(TestDb::refuseInserts("purchase_order_items", "order lines are frozen"));
        PromptRecorder prompts;
        win.chooseSupplier("ACME");
        win.typeLine(0, "PLATE", "10", "100", "18");
        win.click("create_po_btn");
        // One error prompt that carries the database message, and no purchase_orders row.
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().title, QString("Error"));
        QVERIFY2(prompts.last().text.contains("order lines are frozen"), qPrintable(prompts.dump()));
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM purchase_orders").toInt(), 0);
        // The form is kept.
        QCOMPARE(win.suppliers()->currentText(), QString("ACME"));
        QCOMPARE(win.itemEdit(0)->text(), QString("PLATE"));
        // The computed total of 10 × 100 plus 18% is still on screen.
        QCOMPARE(win.grandTotal(), QString("1180.00"));
    }

    void itemSearchWritesTheFirstLine()
    {
        Window win;
        // The search text is trimmed and written into the first line's item cell without running
        // the pick, so the line total in column 12 stays empty.
        win.edit("itemSearchEdit")->setText("  GASKET ");
        QCOMPARE(win.itemEdit(0)->text(), QString("GASKET"));
        QCOMPARE(win.cell(0, 12), QString()); // nothing picked
        // item_reset_btn clears only the search box; the text already in the line stays.
        win.click("item_reset_btn");
        QCOMPARE(win.edit("itemSearchEdit")->text(), QString());
        QCOMPARE(win.itemEdit(0)->text(), QString("GASKET"));
    }

    void mastersOpenInsideTheWindow()
    {
        addItem("BOLT M8");
        addSupplier("ACME");
        Window win;
        // Both rows hold typed text that was never picked, to check that reloading the completer
        // keeps it.
        win.itemEdit(0)->setText("half typed");
        win.itemEdit(1)->setText("BOLT M8");

        win.click("add_item_btn");
        QPointer<master_item_master> items = win.w.findChild<master_item_master *>();
        QVERIFY(items);
        // The item master is a child of the form and is not a window of its own.
        QCOMPARE(items->parentWidget(), &win.w);
        QVERIFY(!items->isWindow());
        QVERIFY(items->isVisible());
        QCOMPARE(items->windowTitle(), QString("Item Master"));
        // An item added while the master is open must be offered once the master closes.
        addItem("GASKET");
        items->findChild<QPushButton *>("close_btn")->click();
        // close_btn destroys the master; QTRY_VERIFY keeps processing events until the QPointer
        // turns null.
        QTRY_VERIFY(items.isNull());
        QCOMPARE(win.itemEdit(0)->text(), QString("half typed"));
        QCOMPARE(win.itemEdit(1)->text(), QString("BOLT M8"));
        QCOMPARE(win.offered(1), QStringList({"BOLT M8", "GASKET"}));

        win.chooseSupplier("ACME");
        win.click("add_supplier_btn");
        QPointer<master_supplier_master> suppliers = win.w.findChild<master_supplier_master *>();
        QVERIFY(suppliers);
        QCOMPARE(suppliers->windowTitle(), QString("Supplier Master"));
        addSupplier("BETA");
        suppliers->findChild<QPushButton *>("close_btn")->click();
        QTRY_VERIFY(suppliers.isNull());
        // Closing the supplier master reloads the combo with the placeholder, ACME and the new
        // BETA, and puts the selection back on the placeholder even though ACME was chosen.
        QCOMPARE(win.suppliers()->count(), 3);
        QCOMPARE(win.suppliers()->itemText(2), QString("BETA"));
        QCOMPARE(win.suppliers()->currentIndex(), 0);
    }

    // A master covers the order form where it is shown: grabbed over the
    // form, its area looks just as with the form's own widgets hidden.
    void mastersCoverTheForm_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("item master") << "add_item_btn";
        QTest::newRow("supplier master") << "add_supplier_btn";
    }
    void mastersCoverTheForm()
    {
        QFETCH(QString, button);
        addItem("BOLT M8");
        addSupplier("ACME");
        Fit::ProgramLook look;
        Window win;
        win.click(qPrintable(button));
        QWidget *master = button == "add_item_btn"
                              ? static_cast<QWidget *>(win.w.findChild<master_item_master *>())
                              : win.w.findChild<master_supplier_master *>();
        QVERIFY(master);
        master->setFocus(); // where it stays while the form's widgets are hidden
        QCoreApplication::processEvents();
        // The part of the master that lies inside the form; it must be over 400 pixels high so the
        // comparison covers a real area.
        const QRect area = master->geometry() & win.w.rect();
        QVERIFY(area.height() > 400);
        const QImage over = win.w.grab(area).toImage();
        // Only direct children other than the master are hidden. If the master fully covers them,
        // the two grabs match pixel for pixel.
        for (QWidget *child : win.w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child != master)
                child->hide();
        QCoreApplication::processEvents();
        QCOMPARE(over, win.w.grab(area).toImage());
    }

    void closingWithMastersOpen()
    {
        const int fy = addYear();
        // Built without Window so it can delete itself on close; the QPointer alive turns null
        // once it is gone.
        auto *w = new purchase_order_creation(fy, "26-27");
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<purchase_order_creation> alive(w);
        w->show();
        w->findChild<QPushButton *>("add_item_btn")->click();
        w->findChild<QPushButton *>("add_supplier_btn")->click();
        QPointer<QWidget> items = w->findChild<master_item_master *>();
        QPointer<QWidget> suppliers = w->findChild<master_supplier_master *>();
        w->findChild<QPushButton *>("close_btn")->click();
        // Deleting the form on close takes both open masters with it, so neither outlives the
        // form.
        QTRY_VERIFY(alive.isNull());
        QVERIFY(items.isNull());
        QVERIFY(suppliers.isNull());
    }
};

KORVANE_TEST(TestPoCreation)
#include "tst_po_creation.moc"
