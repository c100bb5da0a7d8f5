#pragma once

#include "purchase/purchase_entry.h"
#include "support/entry_driver.h"
#include "support/testdb.h"

#include <QTextEdit>

// Drives the purchase bill window through its object names.
namespace BillTest {

using namespace ItemFixture;

inline const QDate kToday(2026, 12, 14);

// The purchase bill window on the year 26-27, shown and active.
struct Window : EntryDriver {
    int fyId = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
    Purchase_Entry w{fyId, "26-27"};

    Window() : EntryDriver("invoice_table", "purchase_inv_list") { open(w); }

    QTextEdit *address() const { return get<QTextEdit>("addressEdit"); }
    // A row as the form shows it: name, code, quantity, unit, rate, GST rate.
    QStringList row(int r) const
    {
        return {itemEdit(r)->text(), cell(r, 2), cell(r, 3), combo(r, 4)->currentText(),
                cell(r, 5), combo(r, 7)->currentText()};
    }
};

inline int addSupplier(const QString &name, const QString &gst, const QVariant &type)
{
    return TestDb::insertId("INSERT INTO suppliers (company_name, gst_no, address, phone, email, "
                            "vendor_id, type, website) VALUES (:n, :g, :a, :p, :e, :v, :t, "
                            "'www.example.in') RETURNING id",
                            {{":n", name}, {":g", gst}, {":a", "7 DOCK ROAD\nMUMBAI"},
                             {":p", "98200 22222"}, {":e", "sales@example.in"}, {":v", "S-9"},
                             {":t", type}});
}

// A stored bill (no lines) of a year, for a supplier id or none (a null id).
inline int addBill(const QString &no, const QVariant &supplierId, int fyId, const QDate &date,
                   double total, bool deleted = false)
{
    return TestDb::insertId("INSERT INTO purchases (purchase_no, supplier_id, fy_id, date, "
                            "total_amount, is_deleted) VALUES (:no, :s, :fy, :dt, :t, :d) "
                            "RETURNING id",
                            {{":no", no}, {":s", supplierId}, {":fy", fyId}, {":dt", date},
                             {":t", total}, {":d", deleted}});
}

// A stored line of a bill; a null item leaves item_id NULL.
inline void addLine(int billId, const QVariant &item, const QString &qty, const QString &rate,
                    const QString &tax)
{
    TEST_EXEC("INSERT INTO purchase_items (purchase_id, item_id, qty, rate, amount, tax_percent) "
              "SELECT :b, (SELECT id FROM raw_material_items WHERE name = :i), CAST(:q AS numeric), "
              "CAST(:r AS numeric), ROUND(CAST(:q AS numeric) * CAST(:r AS numeric), 2), "
              "CAST(:t AS numeric)",
              {{":b", billId}, {":i", item}, {":q", qty}, {":r", rate}, {":t", tax}});
}

} // namespace BillTest
