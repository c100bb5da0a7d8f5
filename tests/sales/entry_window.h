#pragma once

#include "sales/sales_entry.h"
#include "support/testdb.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

// Drives the tax-invoice entry window through its object names.
namespace EntryTest {

inline const QDate kToday(2026, 12, 14);

// The invoice entry window on the year 26-27, shown and active.
struct Window {
    int fyId = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
    sales_entry w{fyId, "26-27"};

    Window()
    {
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    template <typename T> T *get(const char *name) const
    {
        T *child = w.findChild<T *>(name);
        if (!child)
            qFatal("no widget %s", name);
        return child;
    }
    QLineEdit *edit(const char *name) const { return get<QLineEdit>(name); }
    QRadioButton *radio(const char *name) const { return get<QRadioButton>(name); }
    void click(const char *button) const { get<QPushButton>(button)->click(); }
    QTableWidget *table() const { return get<QTableWidget>("invoice_table"); }
    QTableWidget *list() const { return get<QTableWidget>("sales_inv_list"); }
    QLineEdit *itemEdit(int row) const
    {
        return qobject_cast<QLineEdit *>(table()->cellWidget(row, 1));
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
    // The computed cells: base, CGST, SGST, IGST, tax, line total.
    QStringList computed(int row) const
    {
        QStringList texts;
        for (int col : {6, 8, 9, 10, 11, 12})
            texts << cell(row, col);
        return texts;
    }
    // Base, CGST, SGST, IGST, net.
    QStringList totals() const
    {
        QStringList texts;
        for (const char *name : {"base_AmountEdit", "cgstEdit", "sgstEdit", "igstEdit", "netTotalEdit"})
            texts << edit(name)->text();
        return texts;
    }
    void setCell(int row, int col, const QString &text)
    {
        table()->setItem(row, col, new QTableWidgetItem(text));
    }
    // A line typed by hand: name, quantity, rate, GST rate.
    void typeLine(int row, const QString &name, const QString &qty, const QString &rate,
                  const QString &gst)
    {
        while (table()->rowCount() <= row)
            w.addNewRow();
        itemEdit(row)->setText(name);
        setCell(row, 3, qty);
        setCell(row, 5, rate);
        combo(row, 7)->setCurrentText(gst);
    }
    // The texts of the invoice list, row by row, column by column.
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
    // Clicks a cell of the invoice list's row that shows this number.
    void choose(const QString &invoiceNo, int column = 0) const
    {
        for (int r = 0; r < list()->rowCount(); ++r)
            if (list()->item(r, 0)->text() == invoiceNo) {
                const QRect cell = list()->visualRect(list()->model()->index(r, column));
                QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cell.center());
                return;
            }
        QFAIL(qPrintable("not listed: " + invoiceNo));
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

inline void addItem(const QString &name, const QString &code, const QString &uom, double tax,
                    double rate)
{
    TEST_EXEC("INSERT INTO raw_material_items (name, code, uom, tax_percent, rate) "
              "VALUES (:n, :c, :u, :t, :r)",
              {{":n", name}, {":c", code}, {":u", uom}, {":t", tax}, {":r", rate}});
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

inline void addCustomer(const QString &name, const QString &gst, const QString &type)
{
    TEST_EXEC("INSERT INTO customers (name, gst_no, address, phone, email, vendor_id, type) "
              "VALUES (:n, :g, :a, :p, :e, :v, :t)",
              {{":n", name}, {":g", gst}, {":a", "12 MILL ROAD\nPUNE"}, {":p", "98200 11111"},
               {":e", "accounts@example.in"}, {":v", "V-77"}, {":t", type}});
}

// The first column of the first row of a fixed query, as an integer.
inline int countOf(const char *sql) { return TestDb::scalar(QString::fromLatin1(sql)).toInt(); }

} // namespace EntryTest
