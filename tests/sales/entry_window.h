#pragma once

#include "sales/sales_entry.h"
#include "support/entry_driver.h"
#include "support/testdb.h"

// Drives the tax-invoice entry window through its object names.
namespace EntryTest {

using namespace ItemFixture;

inline const QDate kToday(2026, 12, 14);

// The invoice entry window on the year 26-27, shown and active.
struct Window : EntryDriver {
    int fyId = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
    sales_entry w{fyId, "26-27"};

    Window() : EntryDriver("invoice_table", "sales_inv_list") { open(w); }

    // The computed cells: base, CGST, SGST, IGST, tax, line total.
    QStringList computed(int row) const { return cells(row, {6, 8, 9, 10, 11, 12}); }
    // Base, CGST, SGST, IGST, net.
    QStringList totals() const
    {
        return texts({"base_AmountEdit", "cgstEdit", "sgstEdit", "igstEdit", "netTotalEdit"});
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
};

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
