#pragma once

#include "support/testdb.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <optional>

// Drives a document entry window through its object names: its fields, its
// line table (built on LineTable: an item line edit and combos as cell
// widgets) and the list of saved documents beside it. A test folder's window
// derives from it, points `root` at the window and adds what its document
// has of its own:
//
//   struct Window : EntryDriver {
//       sales_entry w{fyId, "26-27"};
//       Window() : EntryDriver("invoice_table", "sales_inv_list") { open(w); }
//   };
struct EntryDriver {
    EntryDriver(const char *tableName, const char *listName, int itemColumn = 1)
        : tableName(tableName), listName(listName), itemColumn(itemColumn)
    {
    }

    const char *tableName;
    const char *listName;
    int itemColumn;
    QWidget *root = nullptr;

    // Shows the window and waits until it is active.
    void open(QWidget &window)
    {
        root = &window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    template <typename T> T *get(const char *name) const
    {
        T *child = root->findChild<T *>(name);
        if (!child)
            qFatal("no widget %s", name);
        return child;
    }
    QLineEdit *edit(const char *name) const { return get<QLineEdit>(name); }
    QRadioButton *radio(const char *name) const { return get<QRadioButton>(name); }
    void click(const char *button) const { get<QPushButton>(button)->click(); }
    // The texts of these line edits.
    QStringList texts(std::initializer_list<const char *> names) const
    {
        QStringList texts;
        for (const char *name : names)
            texts << edit(name)->text();
        return texts;
    }

    QTableWidget *table() const { return get<QTableWidget>(tableName); }
    QTableWidget *list() const { return get<QTableWidget>(listName); }
    QLineEdit *itemEdit(int row) const
    {
        return qobject_cast<QLineEdit *>(table()->cellWidget(row, itemColumn));
    }
    QComboBox *combo(int row, int col) const
    {
        return qobject_cast<QComboBox *>(table()->cellWidget(row, col));
    }
    QString cell(int row, int col) const
    {
        const QTableWidgetItem *item = table()->item(row, col);
        return item ? item->text() : QString();
    }
    QStringList cells(int row, std::initializer_list<int> columns) const
    {
        QStringList texts;
        for (int col : columns)
            texts << cell(row, col);
        return texts;
    }
    void setCell(int row, int col, const QString &text)
    {
        table()->setItem(row, col, new QTableWidgetItem(text));
    }

    // The 13-column GST line table of the tax invoice and the purchase bill
    // and its totals fields. The computed cells: base, CGST, SGST, IGST, tax,
    // line total.
    QStringList computed(int row) const { return cells(row, {6, 8, 9, 10, 11, 12}); }
    // Base, CGST, SGST, IGST, net.
    QStringList totals() const
    {
        return texts({"base_AmountEdit", "cgstEdit", "sgstEdit", "igstEdit", "netTotalEdit"});
    }
    // A line typed by hand: name, quantity, rate, GST rate; rows are added
    // with Return on the last one.
    void typeLine(int row, const QString &name, const QString &qty, const QString &rate,
                  const QString &gst)
    {
        while (table()->rowCount() <= row) {
            table()->setCurrentCell(table()->rowCount() - 1, 0);
            QTest::keyClick(table(), Qt::Key_Return);
        }
        itemEdit(row)->setText(name);
        setCell(row, 3, qty);
        setCell(row, 5, rate);
        combo(row, 7)->setCurrentText(gst);
    }

    // The texts of the document list, row by row, column by column.
    QList<QStringList> listRows() const
    {
        QList<QStringList> rows;
        for (int r = 0; r < list()->rowCount(); ++r) {
            QStringList texts;
            for (int c = 0; c < list()->columnCount(); ++c)
                texts << list()->item(r, c)->text();
            rows << texts;
        }
        return rows;
    }
    // Clicks a cell of the document list's row whose first cell shows `number`.
    void choose(const QString &number, int column = 0) const
    {
        for (int r = 0; r < list()->rowCount(); ++r)
            if (list()->item(r, 0)->text() == number) {
                const QRect cell = list()->visualRect(list()->model()->index(r, column));
                QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cell.center());
                return;
            }
        QFAIL(qPrintable("not listed: " + number));
    }
};

// Types into a field with a completer and picks `choice` from its pop-up.
inline void pick(QLineEdit *edit, const QString &typed, const QString &choice)
{
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    QAbstractItemView *popup = edit->completer()->popup();
    QTRY_VERIFY(popup->isVisible());
    const QAbstractItemModel *model = popup->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex index = model->index(r, 0);
        if (index.data().toString() == choice) {
            popup->setCurrentIndex(index);
            QTest::keyClick(popup, Qt::Key_Return);
            return;
        }
    }
    QFAIL(qPrintable("not offered: " + choice));
}

// Gives a line edit the focus, then ends its editing as the user does:
// Return in it, or leaving it for `next`.
inline void endEditing(QLineEdit *edit, bool byReturn, QWidget *next)
{
    edit->setFocus();
    if (byReturn)
        QTest::keyClick(edit, Qt::Key_Return);
    else
        next->setFocus();
}

// The rows of a test of a line's item cell: right after the document was
// loaded or the item picked, its editing ended by Return or by leaving it.
inline void itemCellEndings_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("byReturn");
    QTest::newRow("loaded, Return") << true << true;
    QTest::newRow("loaded, left") << true << false;
    QTest::newRow("picked, Return") << false << true;
    QTest::newRow("picked, left") << false << false;
}

// A test of row 0's item cell, on the rows of itemCellEndings_data, with the
// items of ItemFixture::addBoltAndNut.
struct ItemCellCase {
    // Loads a document whose first line is HEX BOLT with values of its own.
    std::function<void()> load;
    // After HEX BOLT is picked: types over what the pick filled.
    std::function<void()> typeOver;
    // What the line shows of what a fill may write.
    std::function<QStringList()> shown;
    // What it shows once NUT is typed over the name; none: nothing changes.
    std::optional<QStringList> nut;
};

// Return in the item cell, or leaving it, keeps what the loaded or picked
// line shows; typing NUT over the name and ending the same way shows `nut`.
inline void checkItemCellEndings(const EntryDriver &win, const ItemCellCase &test)
{
    QFETCH(bool, loaded);
    QFETCH(bool, byReturn);
    if (loaded) {
        test.load();
    } else {
        pick(win.itemEdit(0), "hex", "HEX BOLT");
        test.typeOver();
    }
    const QStringList held = test.shown();
    endEditing(win.itemEdit(0), byReturn, win.table());
    QCOMPARE(test.shown(), held);

    win.itemEdit(0)->setText("NUT");
    endEditing(win.itemEdit(0), byReturn, win.table());
    QCOMPARE(test.shown(), test.nut.value_or(held));
}

// Item master fixtures for the document tests.
namespace ItemFixture {

inline void addItem(const QString &name, const QString &code, const QString &uom, double tax,
                    double rate)
{
    TEST_EXEC("INSERT INTO raw_material_items (name, code, uom, tax_percent, rate) "
              "VALUES (:n, :c, :u, :t, :r)",
              {{":n", name}, {":c", code}, {":u", uom}, {":t", tax}, {":r", rate}});
}

// The items of the tests of a line's item cell: HEX BOLT (7318, Kgs, GST 18,
// rate 45) and NUT (7319, Boxes, GST 12, rate 3).
inline void addBoltAndNut()
{
    addItem("HEX BOLT", "7318", "Kgs", 18, 45);
    addItem("NUT", "7319", "Boxes", 12, 3);
}

// An item with a stock row; a null `stock` leaves current_stock NULL.
inline void addStockedItem(const QString &name, const QVariant &stock)
{
    addItem(name, "7318", "Nos", 18, 10);
    TEST_EXEC("INSERT INTO stock (item_id, min_stock, current_stock) "
              "SELECT id, 0, :s FROM raw_material_items WHERE name = :n",
              {{":s", stock}, {":n", name}});
}

// The item's current stock as text ("" for NULL, no row or no item).
inline QString stockOf(const QString &name)
{
    return TestDb::scalar("SELECT trim_scale(s.current_stock)::text FROM stock s "
                          "JOIN raw_material_items r ON r.id = s.item_id WHERE r.name = :n",
                          {{":n", name}})
        .toString();
}

} // namespace ItemFixture
