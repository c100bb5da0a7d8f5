/*
 * Test support for the goods-received note, in two parts. Fixture creates the year 26-27 when
 * constructed, then inserts suppliers, stocked items, challans with their lines, and receipts into
 * it by SQL. Window opens outsource_grn through its static open() and reaches its children by
 * object name. A test builds its Fixture rows before the Window, so the form loads them when it
 * opens; it then drives the form with chooseDc, type, receive and click, and reads results back
 * through grid, list, cell and column. The Window deletes the form when it goes, unless the form
 * is already gone.
 */
#pragma once

#include "outsource/outsource_grn.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

// Challans, receipts and stock for the goods-received note, inserted as the
// challan window and the payments would leave them, and the window driven
// through its object names.
namespace GrnTest {

inline const QDate kToday(2026, 12, 14);

struct Fixture {
    // The year is inserted when the Fixture is built. Every receipt uses it, and so does every
    // challan not given another year.
    int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
    // Counts this fixture's challans for their numbers: the third gets "DC/26-27/0003",
    // zero-padded to four digits.
    int dcCount = 0;

    static int supplier(const QString &name)
    {
        return TestDb::insertId("INSERT INTO suppliers (company_name) VALUES (:n) RETURNING id",
                                {{"n", name}});
    }
    // An item of the master with a stock row; a null stock leaves current_stock
    // NULL, noStock no row at all.
    static int item(const QString &name, const QVariant &stock, bool noStock = false)
    {
        const int id = TestDb::insertId(
            "INSERT INTO raw_material_items (name, uom) VALUES (:n, 'Nos') RETURNING id",
            {{"n", name}});
        if (!noStock)
            TestDb::exec("INSERT INTO stock (item_id, current_stock) VALUES (:i, :s)",
                         {{"i", id}, {"s", stock}});
        return id;
    }
    // An fy of 0 means the fixture's year. Date, target date and process are the same for every
    // challan.
    int challan(int supplierId, const QString &status = "Open", int fy = 0, bool deleted = false)
    {
        return TestDb::insertId(
            "INSERT INTO outsource_dc (dc_no, date, supplier_id, fy_id, status, target_date, "
            "process, is_deleted) VALUES (:no, '2026-11-01', :s, :fy, :st, '2026-12-20', "
            "'Zinc plating', :x) RETURNING id",
            {{"no", QString("DC/26-27/%1").arg(++dcCount, 4, 10, QChar('0'))},
             {"s", supplierId}, {"fy", fy ? fy : year}, {"st", status}, {"x", deleted}});
    }
    // An itemId of 0 or less binds a typed int NULL as item_id. When no balance is given it is
    // issued minus received: issued 10 and received 4 give 6. A null received converts to 0 in
    // that sum.
    static int line(int dcId, int itemId, const QString &name, double issued,
                    const QVariant &received = 0, const QVariant &balance = QVariant())
    {
        return TestDb::insertId(
            "INSERT INTO outsource_dc_items (dc_id, item_id, item_name, uom, issued_qty, "
            "received_qty, balance_qty) VALUES (:dc, :i, :n, 'Nos', :q, :r, :b) RETURNING id",
            {{"dc", dcId}, {"i", itemId > 0 ? QVariant(itemId) : QVariant(QMetaType::fromType<int>())},
             {"n", name}, {"q", issued}, {"r", received},
             {"b", balance.isValid() ? balance : QVariant(issued - received.toDouble())}});
    }
    // A null rating is bound as a typed int NULL. Status and supplier invoice number are always
    // 'Full' and 'INV-1'.
    int receipt(const QString &no, const QDate &date, int dcId, int supplierId,
                const QVariant &rating = 3, bool deleted = false) const
    {
        return TestDb::insertId(
            "INSERT INTO outsource_grn (grn_no, date, dc_id, supplier_id, fy_id, "
            "supplier_rating, status, supplier_invoice_no, is_deleted) VALUES (:no, :d, :dc, :s, "
            ":fy, :r, 'Full', 'INV-1', :x) RETURNING id",
            {{"no", no}, {"d", date}, {"dc", dcId}, {"s", supplierId}, {"fy", year},
             {"r", rating.isNull() ? QVariant(QMetaType::fromType<int>()) : rating},
             {"x", deleted}});
    }
};

// The window as the outsourcing window opens it.
struct Window {
    // The QPointer clears itself if the form is deleted elsewhere; the destructor then deletes a
    // null pointer, which does nothing.
    QPointer<outsource_grn> w;

    explicit Window(int fyId) : w(outsource_grn::open(fyId, "26-27")) {}
    ~Window() { delete w.data(); }

    // qFatal stops the run at once on an unknown name, instead of a later null dereference that
    // gives no hint.
    template <typename T> T *get(const char *name) const
    {
        T *child = w->findChild<T *>(name);
        if (!child)
            qFatal("no widget %s", name);
        return child;
    }
    QTableWidget *grid() const { return get<QTableWidget>("grn_table"); }
    QTableWidget *list() const { return get<QTableWidget>("grn_list"); }
    QComboBox *dcs() const { return get<QComboBox>("dc_combo"); }
    QString number() const { return get<QLineEdit>("grn_no_edit")->text(); }
    QString label(const char *name) const { return get<QLabel>(name)->text(); }
    void set(const char *edit, const QString &text) const { get<QLineEdit>(edit)->setText(text); }
    void click(const char *button) const { get<QPushButton>(button)->click(); }
    bool enabled(const char *button) const { return get<QPushButton>(button)->isEnabled(); }
    // findData gives -1 for a challan the combo does not hold, and index -1 clears the selection.
    void chooseDc(int dcId) const { dcs()->setCurrentIndex(dcs()->findData(dcId)); }
    // Types into a grid cell as the user does: the cell's text changes.
    void type(int row, int column, const QString &text) const
    {
        // Changes the text of the item already in the cell, so the table emits its change signals
        // as after a user edit.
        grid()->item(row, column)->setText(text);
    }
    // A row's received and rejected quantities typed in, then Save.
    void receive(int dcId, const QList<std::pair<QString, QString>> &quantities) const
    {
        // Row r takes the pair at index r: received goes in column 4 and rejected in column 5.
        // Save is clicked once, after all rows are filled.
        chooseDc(dcId);
        for (int r = 0; r < quantities.size(); ++r) {
            type(r, 4, quantities[r].first);
            type(r, 5, quantities[r].second);
        }
        click("save_btn");
    }
    // Emits cellClicked on column 0 directly, as a click on that row of the list would.
    void pickFromList(int row) const { emit list()->cellClicked(row, 0); }
    // Matches the note number exactly against column 0; returns -1 when it is not listed.
    int listRow(const QString &grnNo) const
    {
        for (int r = 0; r < list()->rowCount(); ++r)
            if (list()->item(r, 0)->text() == grnNo)
                return r;
        return -1;
    }
    QStringList column(QTableWidget *t, int c) const
    {
        QStringList texts;
        for (int r = 0; r < t->rowCount(); ++r)
            texts << (t->item(r, c) ? t->item(r, c)->text() : "<none>");
        return texts;
    }
    // A grid cell's text and colour: "0.000 green", "25.000 Nos default".
    QString cell(int row, int c) const
    {
        const QTableWidgetItem *item = grid()->item(row, c);
        if (!item)
            return "<none>";
        QString colour = "default";
        // A NoBrush foreground means no colour was set, so it reads "default". Four known colours
        // get names; any other falls back to its "#rrggbb" name.
        if (item->foreground().style() != Qt::NoBrush) {
            const QColor k = item->foreground().color();
            colour = k == QColor(0, 150, 0)     ? "green"
                     : k == QColor(200, 0, 0)   ? "red"
                     : k == QColor(150, 150, 150) ? "grey"
                     : k == QColor(0, 100, 200) ? "blue"
                                                : k.name();
        }
        return item->text() + ' ' + colour;
    }
    bool editable(int row, int c) const
    {
        // Reads only the editable flag of an existing item.
        return grid()->item(row, c)->flags().testFlag(Qt::ItemIsEditable);
    }
};

} // namespace GrnTest
