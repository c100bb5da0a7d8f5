#pragma once

#include "support/testdb.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Challans, goods receipts and payments of the outsourcing module, inserted
// by SQL into the year 26-27 (April 2026 to March 2027) or the year before.
// Target and supplier-invoice dates are given in days from the server's
// date, as the dashboard's alert tables measure them.
struct JobFixture {
    int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
    int otherYear = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
    int numbers = 0;

    // A typed NULL for the optional columns.
    static QVariant none() { return QVariant(QMetaType(QMetaType::Int)); }

    static int supplier(const QString &name)
    {
        return TestDb::insertId("INSERT INTO suppliers (company_name) VALUES (:n) RETURNING id",
                                {{"n", name}});
    }

    struct Challan {
        QString no = {}; // empty: the next "JW/n"
        int supplier = 0;
        QDate date = QDate(2026, 5, 1);
        QVariant value = 0;
        QString status = "Open";
        QVariant dueInDays = none(); // days from the server's date; NULL: no target date
        bool deleted = false;
        int fy = 0;                  // 0: the fixture's year
    };
    int challan(const Challan &c)
    {
        return TestDb::insertId(
            "INSERT INTO outsource_dc (dc_no, date, supplier_id, fy_id, status, material_value, "
            "target_date, is_deleted) VALUES (:no, :d, :s, :fy, :st, :v, "
            "CURRENT_DATE + CAST(:due AS integer), :x) RETURNING id",
            {{"no", c.no.isEmpty() ? QString("JW/%1").arg(++numbers) : c.no},
             {"d", c.date}, {"s", c.supplier}, {"fy", c.fy ? c.fy : year}, {"st", c.status},
             {"v", c.value}, {"due", c.dueInDays}, {"x", c.deleted}});
    }

    struct Receipt {
        int supplier = 0;
        QDate date = QDate(2026, 5, 10);
        QVariant amount = 0;
        QVariant invoiceAgeDays = none(); // supplier invoice dated this many days back
        QVariant rating = 3;
        bool deleted = false;
        int fy = 0;
    };
    int receipt(const Receipt &r)
    {
        return TestDb::insertId(
            "INSERT INTO outsource_grn (grn_no, date, supplier_id, fy_id, supplier_rating, status, "
            "supplier_invoice_amount, supplier_invoice_date, is_deleted) VALUES (:no, :d, :s, :fy, "
            ":r, 'Full', :a, CURRENT_DATE - CAST(:age AS integer), :x) RETURNING id",
            {{"no", QString("GRN/%1").arg(++numbers)}, {"d", r.date}, {"s", r.supplier},
             {"fy", r.fy ? r.fy : year}, {"r", r.rating}, {"a", r.amount},
             {"age", r.invoiceAgeDays}, {"x", r.deleted}});
    }

    // A payment pointing to a receipt, or on account when `grn` is NULL.
    static bool pay(const QVariant &grn, int supplierId, const QVariant &amount)
    {
        return TestDb::exec("INSERT INTO outsource_payments (grn_id, supplier_id, paid_amount, "
                            "tds_amount, net_amount) VALUES (:g, :s, :p, 0, :p)",
                            {{"g", grn}, {"s", supplierId}, {"p", amount}});
    }
};
