#pragma once

#include "common/money.h"
#include "sales/invoice_store.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

// Month documents for the GST return windows, inserted by SQL with the totals
// the invoice store would have stored for their lines.
namespace GstFixture {

inline int addCustomer(const QString &name, const QVariant &gstin, const QString &type = "Local")
{
    return TestDb::insertId(
        "INSERT INTO customers (name, gst_no, type) VALUES (:n, :g, :t) RETURNING id",
        {{":n", name}, {":g", gstin}, {":t", type}});
}

// One line: quantity, rate, GST rate in percent.
struct Line {
    double qty = 1;
    double rate = 0;
    double gst = 0;
};

struct Invoice {
    QString number;
    QDate date;
    QVariant customerId; // NULL for none
    bool interState = false;
    QList<Line> lines;
    bool cancelled = false;
    bool deleted = false;
};

// Inserts the invoice and its lines into year `fyId`; returns its id.
inline int addInvoice(int fyId, const Invoice &invoice)
{
    QList<InvoiceStore::InvoiceLine> lines;
    for (const Line &l : invoice.lines)
        lines << InvoiceStore::InvoiceLine{"ITEM", "", l.qty, "Nos", l.rate, l.gst};
    const GstLine::Totals totals = InvoiceStore::totalsOf(lines, invoice.interState);
    const int id = TestDb::insertId(
        "INSERT INTO invoices (invoice_no, customer_id, fy_id, date, sub_total, cgst, sgst, igst, "
        "grand_total, is_cancelled, is_deleted) VALUES (:no, :c, :fy, :d, :sub, :cg, :sg, :ig, "
        ":tot, :x, :del) RETURNING id",
        {{":no", invoice.number}, {":c", invoice.customerId}, {":fy", fyId}, {":d", invoice.date},
         {":sub", totals.base()}, {":cg", totals.cgst()}, {":sg", totals.sgst()},
         {":ig", totals.igst()}, {":tot", totals.net()}, {":x", invoice.cancelled},
         {":del", invoice.deleted}});
    for (const Line &l : invoice.lines) {
        const GstLine::Amounts a = GstLine::compute(l.qty, l.rate, l.gst, invoice.interState);
        TestDb::exec("INSERT INTO invoice_items (invoice_id, item_name, qty, rate, amount, "
                     "tax_percent) VALUES (:i, 'ITEM', :q, :r, :a, :g)",
                     {{":i", id}, {":q", l.qty}, {":r", l.rate}, {":a", Money::round(a.base, 2)}, {":g", l.gst}});
    }
    return id;
}

// Chooses a month and year in a return window's lists.
inline void choose(QWidget *window, int month, int year)
{
    auto *months = window->findChild<QComboBox *>("month_combo");
    months->setCurrentIndex(months->findData(month));
    auto *years = window->findChild<QComboBox *>("year_combo");
    years->setCurrentIndex(years->findData(year));
}

inline QJsonObject parse(const char *json) { return QJsonDocument::fromJson(json).object(); }

} // namespace GstFixture

// Compares two JSON objects, showing both on failure.
#define COMPARE_JSON(actual, expected)                                                             \
    QVERIFY2((actual) == (expected),                                                               \
             qPrintable("\nactual:   " + QJsonDocument(actual).toJson(QJsonDocument::Compact) +    \
                        "\nexpected: " + QJsonDocument(expected).toJson(QJsonDocument::Compact)))
