#pragma once

#include "common/clock.h"
#include "outsource/outsource_job_order.h"
#include "support/entry_driver.h"
#include "support/testdb.h"

#include <QDateEdit>
#include <QTextEdit>

// Drives the delivery challan window through its object names, with the
// fixtures its tests insert by SQL.
namespace ChallanTest {

using namespace ItemFixture;

inline const QDate kToday(2026, 12, 14);

// Columns of the line table.
enum Column { Serial = 0, Item = 1, Qty = 2, Unit = 3, Rate = 4, Value = 5 };

inline int addYear() { return TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31)); }

// A test's start: a fresh database, the clock at kToday, and the year 26-27.
inline int freshYear()
{
    TestDb::instance().reset();
    Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    return addYear();
}

// The challan window on a year, shown and active, as the outsourcing window
// opens it (no parent).
struct Window : EntryDriver {
    int fyId;
    outsource_job_order w;

    explicit Window(int fyId, const QString &fyLabel = "26-27")
        : EntryDriver("dc_table", "dc_list"), fyId(fyId), w(fyId, fyLabel)
    {
        open(w);
    }

    QDateEdit *date(const char *name) const { return get<QDateEdit>(name); }
    QTextEdit *address() const { return get<QTextEdit>("addressEdit"); }
    bool enabled(const char *button) const { return get<QPushButton>(button)->isEnabled(); }
    // Which of Save, Update, Delete and Print are enabled, e.g. "Save".
    QString buttons() const
    {
        QStringList on;
        for (const char *b : {"save_btn", "update_btn", "delete_btn", "print_btn"})
            if (enabled(b))
                on << get<QPushButton>(b)->text();
        return on.join(' ');
    }
    // A line typed by hand; the table grows as it does for the user.
    void typeLine(int row, const QString &name, const QString &qty, const QString &rate)
    {
        while (table()->rowCount() <= row)
            w.addNewRow();
        itemEdit(row)->setText(name);
        setCell(row, Qty, qty);
        setCell(row, Rate, rate);
    }
    // The supplier block as the form shows it: name, GSTIN, address, phone, vendor id.
    QStringList supplier() const
    {
        return {edit("supplierNameEdit")->text(), edit("gstEdit")->text(),
                address()->toPlainText(), edit("phoneEdit")->text(), edit("vendorEdit")->text()};
    }
    // The selection of the list: its current row, or -1.
    int currentListRow() const { return list()->currentRow(); }
};

inline int addSupplier(const QString &name, const QString &gst = QString(),
                       const QString &address = QString(), const QString &phone = QString(),
                       const QString &vendor = QString())
{
    return TestDb::insertId("INSERT INTO suppliers (company_name, gst_no, address, phone, "
                            "vendor_id) VALUES (:n, :g, :a, :p, :v) RETURNING id",
                            {{"n", name}, {"g", gst}, {"a", address}, {"p", phone},
                             {"v", vendor}});
}

// A challan of the year, as the window saves one: material value 0, the
// target 10 days on, no process.
inline int addChallan(int fyId, const QString &no, const QDate &date, int supplierId,
                      const QString &status = "Open", bool deleted = false)
{
    return TestDb::insertId(
        "INSERT INTO outsource_dc (dc_no, date, supplier_id, fy_id, status, material_value, "
        "target_date, process, is_deleted) VALUES (:no, :d, :s, :fy, :st, 0, :td, '', :x) "
        "RETURNING id",
        {{"no", no}, {"d", date}, {"s", supplierId}, {"fy", fyId}, {"st", status},
         {"td", date.addDays(10)}, {"x", deleted}});
}

inline int addLine(int dcId, const QString &item, double qty, const QString &uom, double rate)
{
    return TestDb::insertId(
        "INSERT INTO outsource_dc_items (dc_id, item_name, uom, issued_qty, balance_qty, rate, "
        "amount) VALUES (:dc, :i, :u, :q, :q, :r, :a) RETURNING id",
        {{"dc", dcId}, {"i", item}, {"u", uom}, {"q", qty}, {"r", rate}, {"a", qty * rate}});
}

} // namespace ChallanTest
