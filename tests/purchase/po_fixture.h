/*
 * Inserts suppliers, items, purchase orders and order lines into the test database with fixed
 * filler values, each helper returning the new row's id. order() builds an Order with year,
 * supplier and number set and the other fields at their defaults. Callers may change those fields
 * before passing it to addOrder(). addLine() computes the base, the CGST and SGST halves and the
 * line total in C++, and the database rounds them. Ids from addYear, addSupplier, addItem and
 * addOrder feed the later calls.
 */
#pragma once

#include "support/testdb.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Suppliers, purchase orders and their lines, inserted as the order window
// stores them.
namespace PoFixture {

inline const QDate kToday(2026, 12, 14);

// The working year 26-27.
inline int addYear() { return TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31)); }

// A null `type` leaves the supplier's type NULL.
inline int addSupplier(const QString &name, const QVariant &type = QVariant())
{
    // Every supplier gets the same address, phone and GST number; only name and type vary.
    return TestDb::insertId("INSERT INTO suppliers (company_name, type, address, phone, gst_no) "
                            "VALUES (:n, :t, 'Plot 9, MIDC', '020-4444', '27AAAAA0000A1Z5') "
                            "RETURNING id",
                            {{":n", name}, {":t", type}});
}

struct Order {
    int fyId = 0;
    int supplierId = 0;
    QString number;
    QDate date = kToday;
    // targetDate and status are QVariants so that a test can bind an empty QVariant to either of
    // them.
    QVariant targetDate = QDate(2027, 1, 10);
    QVariant status = QStringLiteral("Open");
    double grandTotal = 0;
    QString special;
};

inline Order order(int fyId, int supplierId, const QString &number)
{
    Order o;
    o.fyId = fyId;
    o.supplierId = supplierId;
    o.number = number;
    return o;
}

inline int addOrder(const Order &o)
{
    // Quote, payment terms, mode of payment and delivery are the same fixed strings for every
    // order.
    return TestDb::insertId(
        "INSERT INTO purchase_orders (po_no, supplier_id, fy_id, date, po_agnt_quote, pay_terms, "
        "mop, delivery, special, grand_total, target_date, status) VALUES (:no, :s, :fy, :d, "
        "'Q-17', '30 Days', 'NEFT', 'Door delivery', :sp, :gt, :td, :st) RETURNING id",
        {{":no", o.number}, {":s", o.supplierId}, {":fy", o.fyId}, {":d", o.date},
         {":sp", o.special}, {":gt", o.grandTotal}, {":td", o.targetDate}, {":st", o.status}});
}

// An order line of a Local supplier, its amounts computed as the window does
// them; a null `itemId` is a line without an item of the master.
inline int addLine(int orderId, const QVariant &itemId, double qty, const QString &uom,
                   double rate, double gst, const QString &specification = QString())
{
    // CGST and SGST each take half the GST; for example qty 10, rate 50 and gst 18 give a base of
    // 500, a half of 500*18/200 = 45 and a total of 500 + 90 = 590.
    const double base = qty * rate;
    const double half = base * gst / 200.0;
    // Amounts are rounded to 2 places in SQL, while the total is summed from the unrounded halves;
    // current_stock and igst are stored as 0.
    return TestDb::insertId(
        "INSERT INTO purchase_order_items (po_id, item_id, specification, current_stock, "
        "order_qty, uom, rate, base_amount, tax_percent, cgst, sgst, igst, line_total) VALUES "
        "(:po, :i, :sp, 0, :q, :u, :r, round(CAST(:b AS numeric), 2), :g, "
        "round(CAST(:cg AS numeric), 2), round(CAST(:sg AS numeric), 2), 0, "
        "round(CAST(:t AS numeric), 2)) RETURNING id",
        {{":po", orderId}, {":i", itemId}, {":sp", specification}, {":q", qty}, {":u", uom},
         {":r", rate}, {":b", base}, {":g", gst}, {":cg", half}, {":sg", half}, {":t", base + 2 * half}});
}

inline int addItem(const QString &name, const QString &uom = QStringLiteral("Nos"),
                   double gst = 18)
{
    // Returns the new item's id, which can be passed as the itemId of addLine.
    return TestDb::insertId("INSERT INTO raw_material_items (name, uom, tax_percent) "
                            "VALUES (:n, :u, :g) RETURNING id",
                            {{":n", name}, {":u", uom}, {":g", gst}});
}

} // namespace PoFixture
