/*
 * Drives the item master, and for the text-fit check also the customer, supplier and stock
 * adjustment windows, against the reset test database. Items are seeded with an optional code,
 * unit, rate and tax. stored() reads an item back as one code|uom|rate|tax text with <null> for
 * NULL, so a single comparison covers a whole row. The tests cover searching, combos built only as
 * rows scroll into view, and Return adding rows. They also cover loading and saving units and
 * rates outside the combo lists, refusing a rate that is no number, and reporting an item changed
 * on another connection.
 */
#include "grid_helpers.h"
#include "masters/inventory_stock_adjustment.h"
#include "masters/master_customer_master.h"
#include "masters/master_item_master.h"
#include "masters/master_supplier_master.h"
#include "support/fit.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QLineEdit>
#include <QTest>
#include <memory>

using namespace GridTest;

namespace {
// Code defaults to a null QVariant, so items seeded without one store NULL there.
int addItem(const QString &name, const QVariant &uom, const QVariant &rate, const QVariant &tax,
            const QVariant &code = QVariant())
{
    return TestDb::insertId("INSERT INTO raw_material_items (name, code, uom, rate, tax_percent) "
                            "VALUES (:n, :c, :u, :r, :t) RETURNING id",
                            {{"n", name}, {"c", code}, {"u", uom}, {"r", rate}, {"t", tax}});
}

// "code|uom|rate|tax" as stored, numbers as the database writes them.
QString stored(int id)
{
    // rate::text gives the database's own number text, for example 12.3456, not the two-decimal
    // text the grid shows.
    return TestDb::scalar("SELECT concat_ws('|', coalesce(code, '<null>'), coalesce(uom, '<null>'), "
                          "coalesce(rate::text, '<null>'), coalesce(tax_percent::text, '<null>')) "
                          "FROM raw_material_items WHERE id = :id",
                          {{"id", id}})
        .toString();
}

// Returns null while no combo has been set on that cell yet.
QComboBox *combo(QTableWidget *t, int row, int column)
{
    return qobject_cast<QComboBox *>(t->cellWidget(row, column));
}
} // namespace

class TestItemMaster : public QObject {
    Q_OBJECT

private slots:
    void init() { TestDb::instance().reset(); }

    void searchByNameAndReset()
    {
        // A search for bolt should match three names regardless of case: Bolt M8, BOLT M10 and
        // anchor bolt.
        for (const char *name : {"Nut M8", "Bolt M8", "BOLT M10", "anchor bolt", "Washer"})
            addItem(name, "Nos", 1, 18);
        master_item_master w;
        auto *t = table(&w, "item_table");
        auto *search = w.findChild<QLineEdit *>("searchLineEdit");
        QVERIFY(w.findChild<QWidget *>("delete_btn")->isHidden());
        QCOMPARE(t->rowCount(), 5);

        // Edit mode adds a blank row; the search that follows must drop it and return to read
        // mode.
        click(&w, "edit_btn"); // a search leaves edit mode and drops the blank row
        search->setText("bolt");
        QCOMPARE(column(t, 0).size(), 3);
        QVERIFY(column(t, 0).contains("Bolt M8") && column(t, 0).contains("BOLT M10") &&
                column(t, 0).contains("anchor bolt"));
        QCOMPARE(label(&w, "editActive_lbl"), QString());
        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Search text is trimmed, a blank search shows every item and a search with no match shows
        // none.
        search->setText("  bolt ");
        QCOMPARE(t->rowCount(), 3);
        search->setText("   ");
        QCOMPARE(t->rowCount(), 5);
        search->setText("zzz");
        QCOMPARE(t->rowCount(), 0);

        // Reset clears the search box and reloads all five items.
        click(&w, "reset_btn");
        QCOMPARE(search->text(), QString());
        QCOMPARE(t->rowCount(), 5);
    }

    void textsFitTheMasters_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *name : {"item", "customer", "supplier", "stock"})
            QTest::newRow(name) << name;
    }
    void textsFitTheMasters()
    {
        QFETCH(QString, window);
        Fit::ProgramLook look;
        // A long name, an eight-digit code and a large rate are seeded so the widest texts are the
        // ones measured.
        addItem("Hex Bolt M8 x 40 Zinc Plated", "Nos", 123456.75, 18, "73181500");
        std::unique_ptr<QWidget> w;
        if (window == "item")
            w = std::make_unique<master_item_master>();
        else if (window == "customer")
            w = std::make_unique<master_customer_master>();
        else if (window == "supplier")
            w = std::make_unique<master_supplier_master>();
        else
            w = std::make_unique<Inventory_stock_adjustment>();
        w->show();
        // Checked in edit mode, where the blank row and enabled combos are present as well.
        click(w.get(), "edit_btn");
        const QStringList unfit = Fit::window(w.get());
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join('\n')));
        if (window == "item") { // the rate column shows the whole rate
            auto *t = table(w.get(), "item_table");
            // The rate 123456.75 must be narrower than column 3 so it is not cut off.
            QVERIFY(t->fontMetrics().horizontalAdvance(cell(t, 0, 3)) < t->columnWidth(3));
        }
    }

    void rowsFarDownGetTheirCombosWhenShown()
    {
        // Ninety items named Item 000 to Item 089; only the last has unit kgs and tax 28, so its
        // combo values cannot be mistaken for a default.
        for (int i = 0; i < 90; ++i)
            addItem(QString("Item %1").arg(i, 3, 10, QChar('0')), i == 89 ? "kgs" : "Nos", 1,
                    i == 89 ? 28 : 18);
        master_item_master w;
        // Sized so row 89 starts out of view and therefore has no combo yet.
        w.resize(900, 500);
        w.show();
        auto *t = table(&w, "item_table");
        QVERIFY(combo(t, 0, 2));
        QVERIFY(!combo(t, 89, 2));
        QCOMPARE(cell(t, 89, 2), QString("kgs")); // kept in the cell meanwhile
        t->scrollToBottom();
        // QTRY_VERIFY lets the event loop run until the combo for the newly shown row has been
        // built.
        QTRY_VERIFY(combo(t, 89, 2));
        QCOMPARE(combo(t, 89, 2)->currentText(), QString("kgs"));
        QCOMPARE(combo(t, 89, 4)->currentText(), QString("28"));
        // Combos are disabled in read mode and enabled by the edit click.
        QVERIFY(!combo(t, 89, 2)->isEnabled());

        PromptRecorder prompts;
        click(&w, "edit_btn");
        QVERIFY(combo(t, 89, 2)->isEnabled());
        // A value chosen in a combo built late is still picked up by Update.
        choose(t, 89, 2, "Meters");
        click(&w, "update_btn");
        QCOMPARE(prompts.dump(), QString("information Updated: 1 item(s) updated."));
        QCOMPARE(TestDb::scalar("SELECT uom FROM raw_material_items WHERE name = 'Item 089'")
                     .toString(),
                 QString("Meters"));
    }

    void returnOnLastRowAppendsRow()
    {
        addItem("Bolt", "Nos", 5, 18);
        addItem("Nut", "Nos", 2, 18);
        master_item_master w;
        auto *t = table(&w, "item_table");
        click(&w, "edit_btn");
        // Edit mode adds row 2 with defaults: unit Nos, rate 0.00, tax 0, and an enabled unit
        // combo.
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(cell(t, 2, 2), QString("Nos"));
        QCOMPARE(cell(t, 2, 3), QString("0.00"));
        QCOMPARE(cell(t, 2, 4), QString("0"));
        QVERIFY(combo(t, 2, 2)->isEnabled());

        // Return on the last row appends a row and moves to its name column; Enter does the same.
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(t->rowCount(), 4);
        QCOMPARE(t->currentRow(), 3);
        QCOMPARE(t->currentColumn(), 0);
        QTest::keyClick(t, Qt::Key_Enter);
        QCOMPARE(t->rowCount(), 5);

        // Return on a row that is not the last adds nothing.
        t->setCurrentCell(0, 1);
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(t->rowCount(), 5);
    }

    void unitsAndRatesLoadAndSave()
    {
        // Kgs and kgs are seeded as different units; tax text 18.0 shows as 18, rate 12.3456 shows
        // 12.35, and the bare item shows an empty unit and tax with rate 0.00.
        const int kgs = addItem("Copper Wire", "Kgs", 410, "18.0");
        const int odd = addItem("Gasket", "kgs", 12.3456, 3, "8484");
        const int bare = addItem("Spring", QVariant(), QVariant(), QVariant());
        master_item_master w;
        auto *t = table(&w, "item_table");
        PromptRecorder prompts;

        // Stored values outside the lists are kept in that row's combo.
        QCOMPARE(column(t, 0), QStringList({"Copper Wire", "Gasket", "Spring"}));
        QCOMPARE(column(t, 2), QStringList({"Kgs", "kgs", ""}));
        QCOMPARE(column(t, 3), QStringList({"410.00", "12.35", "0.00"}));
        QCOMPARE(column(t, 4), QStringList({"18", "3", ""}));
        // 17 against 18 entries: the unit kgs is not in the list and is added to its own row's
        // combo only.
        QCOMPARE(combo(t, 0, 2)->count(), 17);
        QCOMPARE(combo(t, 1, 2)->count(), 18);
        QCOMPARE(combo(t, 0, 4)->count(), 5);
        QVERIFY(!combo(t, 0, 2)->isEnabled() && !combo(t, 0, 4)->isEnabled());

        click(&w, "edit_btn");
        QVERIFY(combo(t, 0, 2)->isEnabled() && combo(t, 1, 4)->isEnabled());
        choose(t, 0, 2, "Meters");
        choose(t, 0, 4, "12");
        setCell(t, 1, 1, "8484.10"); // code edited; the rate cell left alone
        setCell(t, 3, 0, "Washer");
        choose(t, 3, 2, "Pieces");
        setCell(t, 3, 3, " 2.5 ");
        choose(t, 3, 4, "5");
        click(&w, "update_btn");

        // Three written: Copper Wire's unit and tax, Gasket's code, and the new Washer; Spring was
        // untouched and keeps all NULLs.
        QCOMPARE(prompts.dump(), QString("information Updated: 3 item(s) updated."));
        QCOMPARE(stored(kgs), QString("<null>|Meters|410|12"));
        // Gasket's rate stays 12.3456 because its unchanged shown text 12.35 is not written back.
        QCOMPARE(stored(odd), QString("8484.10|kgs|12.3456|3"));
        QCOMPARE(stored(bare), QString("<null>|<null>|<null>|<null>"));
        const int washer = TestDb::scalar("SELECT id FROM raw_material_items WHERE name = 'Washer'").toInt();
        // Washer's unset code is stored as empty text and its rate trimmed to 2.5.
        QCOMPARE(stored(washer), QString("|Pieces|2.5|5"));
        QCOMPARE(t->rowCount(), 4);
        QVERIFY(!combo(t, 3, 2)->isEnabled());
        // Saving items creates no rows in stock.
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM stock").toInt(), 0);

        // A rate typed as no number is refused, as the stock adjustment
        // refuses its figures: nothing is written, the grid stays in edit mode.
        click(&w, "edit_btn");
        setCell(t, 1, 3, "12,5");
        setCell(t, 0, 1, "7408");
        prompts.clear();
        click(&w, "update_btn");
        // The warning names the item, the column and the typed text, and Copper Wire's valid code
        // change is held back as well.
        QCOMPARE(prompts.dump(), QString("warning Error: Gasket — Rate: \"12,5\" is not a number.\n"
                                         "Nothing was saved."));
        QCOMPARE(stored(odd), QString("8484.10|kgs|12.3456|3"));
        QCOMPARE(stored(kgs), QString("<null>|Meters|410|12"));
        QCOMPARE(label(&w, "editActive_lbl").isEmpty(), false);
        // The refused text stays in the cell so it can be corrected.
        QCOMPARE(cell(t, 1, 3), QString("12,5"));

        setCell(t, 1, 3, "12.5");
        prompts.clear();
        click(&w, "update_btn");
        // Once corrected, both pending changes write together: two items.
        QCOMPARE(prompts.dump(), QString("information Updated: 2 item(s) updated."));
        QCOMPARE(stored(odd), QString("8484.10|kgs|12.5|3"));
        QCOMPARE(stored(kgs), QString("7408|Meters|410|12"));
    }

    void itemChangedElsewhereIsReported()
    {
        const int bolt = addItem("Bolt", "Nos", 5, 18);
        const int nut = addItem("Nut", "Nos", 2, 18);
        master_item_master w;
        auto *t = table(&w, "item_table");
        PromptRecorder prompts;

        // A purchase bill saved meanwhile on another workstation writes the rate back.
        TEST_EXEC("UPDATE raw_material_items SET rate = 5.75 WHERE id = :id", {{"id", bolt}},
                  TestDb::other());
        click(&w, "edit_btn");
        // Both rows get the same code, but Bolt's loaded rate 5 no longer matches the stored 5.75.
        setCell(t, 0, 1, "7318");
        setCell(t, 1, 1, "7318");
        click(&w, "update_btn");

        QCOMPARE(prompts.count(), 2);
        QCOMPARE(prompts.requests.at(0).text, QString("1 item(s) updated."));
        QVERIFY2(prompts.requests.at(1).text.contains("Bolt: changed since the list was loaded"),
                 qPrintable(prompts.dump()));
        // Bolt keeps the other connection's rate 5.75 and its NULL code, while Nut's code is
        // saved.
        QCOMPARE(stored(bolt), QString("<null>|Nos|5.75|18"));
        QCOMPARE(stored(nut), QString("7318|Nos|2|18"));
    }
};

KORVANE_TEST(TestItemMaster)
#include "tst_item_master.moc"
