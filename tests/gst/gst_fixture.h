#pragma once

#include "common/clock.h"
#include "common/money.h"
#include "sales/invoice_store.h"
#include "support/recorders.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QVariant>

// Month documents for the GST return windows, inserted by SQL with the totals
// the invoice store would have stored for their lines.
namespace GstFixture {

// Every test's start: a fresh database, today fixed, and the working year
// 26-27, whose id it returns.
inline int freshYear(const QDate &today)
{
    TestDb::instance().reset();
    Clock::setFixed(QDateTime(today, QTime(9, 0)));
    return TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
}

inline int addCustomer(const QString &name, const QVariant &gstin, const QString &type = "Local")
{
    return TestDb::insertId(
        "INSERT INTO customers (name, gst_no, type) VALUES (:n, :g, :t) RETURNING id",
        {{":n", name}, {":g", gstin}, {":t", type}});
}

// One line: quantity, rate, GST rate in percent; item, HSN code and unit.
struct Line {
    double qty = 1;
    double rate = 0;
    double gst = 0;
    QString item = "ITEM";
    QString hsn = QString();
    QString uom = QString();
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
        lines << InvoiceStore::InvoiceLine{l.item, l.hsn, l.qty, l.uom, l.rate, l.gst};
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
        TestDb::exec("INSERT INTO invoice_items (invoice_id, item_name, hsn_code, uom, qty, rate, "
                     "amount, tax_percent) VALUES (:i, :n, :h, :u, :q, :r, :a, :g)",
                     {{":i", id}, {":n", l.item}, {":h", l.hsn}, {":u", l.uom}, {":q", l.qty},
                      {":r", l.rate}, {":a", Money::round(a.base, 2)}, {":g", l.gst}});
    }
    return id;
}

inline int addSupplier(const QString &name, const QVariant &type)
{
    return TestDb::insertId("INSERT INTO suppliers (company_name, type) VALUES (:n, :t) RETURNING id",
                            {{":n", name}, {":t", type}});
}

struct Bill {
    QString number;
    QDate date;
    QVariant supplierId;
    bool interState = false; // as the supplier's type made the bill
    QList<Line> lines;
    bool deleted = false;
};

// Inserts the purchase bill and its lines into year `fyId`; returns its id.
inline int addBill(int fyId, const Bill &bill)
{
    GstLine::Totals totals;
    for (const Line &l : bill.lines)
        totals.add(GstLine::compute(l.qty, l.rate, l.gst, bill.interState));
    const int id = TestDb::insertId(
        "INSERT INTO purchases (purchase_no, supplier_id, fy_id, date, total_amount, is_deleted) "
        "VALUES (:no, :s, :fy, :d, :tot, :del) RETURNING id",
        {{":no", bill.number}, {":s", bill.supplierId}, {":fy", fyId}, {":d", bill.date},
         {":tot", totals.net()}, {":del", bill.deleted}});
    for (const Line &l : bill.lines)
        TestDb::exec("INSERT INTO purchase_items (purchase_id, qty, rate, amount, tax_percent) "
                     "VALUES (:p, :q, :r, :a, :g)",
                     {{":p", id}, {":q", l.qty}, {":r", l.rate},
                      {":a", Money::round(l.qty * l.rate, 2)}, {":g", l.gst}});
    return id;
}

// A month of documents (May 2026 in year `fyId`) that every return must
// agree on: four invoices that count, Local and IGST, to a registered
// customer and to a walk-in one, and four that do not (cancelled, deleted,
// saved under another year, dated in June). Taxable 4350.00, CGST and SGST
// 136.50 each, IGST 270.00, invoice values 4893.00. The bolt is sold at two
// rates, at 5 % on a Local and on an IGST invoice.
inline void addMayInvoices(int fyId)
{
    const int registered = addCustomer("ACME", "29AAAAA0000A1Z5");
    const int registeredIgst = addCustomer("ZENITH", "27ZZZZZ0000Z1Z5", "IGST");
    const int walkIn = addCustomer("WALK IN", QVariant());
    const int walkInIgst = addCustomer("TRAVELLER", QVariant(), "IGST");
    const int otherYear = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
    const Line bolt18{1, 1000, 18, "BOLT", "7318", "Nos"};
    const Line bolt5{10, 40, 5, "BOLT", "7318", "Nos"};
    addInvoice(fyId, {"INV/26-27/0001", QDate(2026, 5, 2), registered, false, {bolt18, bolt5}});
    addInvoice(fyId, {"INV/26-27/0002", QDate(2026, 5, 9), registeredIgst, true,
                      {{4, 500, 12, "GEAR", "8483", "Nos"}}});
    addInvoice(fyId, {"INV/26-27/0003", QDate(2026, 5, 15), walkIn, false,
                      {{2, 125, 18, "BOLT", "7318", "Nos"}, {2.5, 40, 28, "PAINT", "3208", "Liters"}}});
    addInvoice(fyId, {"INV/26-27/0004", QDate(2026, 5, 31), walkInIgst, true,
                      {{15, 40, 5, "BOLT", "7318", "Nos"}}});
    addInvoice(fyId, {"INV/26-27/0005", QDate(2026, 5, 3), registered, false, {bolt18}, true});
    addInvoice(fyId, {"INV/26-27/0006", QDate(2026, 5, 4), registered, false, {bolt18}, false, true});
    addInvoice(otherYear, {"INV/25-26/0100", QDate(2026, 5, 5), registered, false, {bolt18}});
    addInvoice(fyId, {"INV/26-27/0007", QDate(2026, 6, 1), registered, false, {bolt18}});
}

// The month's bills: a Local supplier's (1000 at 18 %) and an IGST
// supplier's (500 at 12 %), and three that do not count (deleted, another
// year's, June's).
inline void addMayBills(int fyId)
{
    const int local = addSupplier("LOCAL STEEL", "Local");
    const int igst = addSupplier("FAR CASTINGS", "IGST");
    const int otherYear = TestDb::addYear("24-25", QDate(2024, 4, 1), QDate(2025, 3, 31));
    addBill(fyId, {"B-1", QDate(2026, 5, 6), local, false, {{1, 1000, 18}}});
    addBill(fyId, {"B-2", QDate(2026, 5, 20), igst, true, {{2, 250, 12}}});
    addBill(fyId, {"B-3", QDate(2026, 5, 21), local, false, {{1, 5000, 18}}, true});
    addBill(otherYear, {"B-4", QDate(2026, 5, 22), local, false, {{1, 5000, 18}}});
    addBill(fyId, {"B-5", QDate(2026, 6, 1), igst, true, {{1, 5000, 12}}});
}

// Chooses a month and year in a return window's lists.
inline void choose(QWidget *window, int month, int year)
{
    auto *months = window->findChild<QComboBox *>("month_combo");
    months->setCurrentIndex(months->findData(month));
    auto *years = window->findChild<QComboBox *>("year_combo");
    years->setCurrentIndex(years->findData(year));
}

// Chooses a month and year in a summary window and presses Show.
inline void show(QWidget *window, int month, int year)
{
    choose(window, month, year);
    window->findChild<QPushButton *>("show_btn")->click();
}

inline void click(QWidget *window, const char *button)
{
    window->findChild<QPushButton *>(button)->click();
}

// Shows May 2026, then chooses June without showing it, and exports to
// `path` through `button`: every output must still be May's.
inline void exportMayAfterChoosingJune(QWidget *window, const char *button,
                                       PromptRecorder &prompts, const QString &path)
{
    show(window, 5, 2026);
    choose(window, 6, 2026);
    prompts.answerText(path);
    click(window, button);
}

// A table row's texts, "<none>" for a cell without an item.
inline QStringList rowTexts(QTableWidget *table, int row)
{
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
        cells << (table->item(row, c) ? table->item(row, c)->text() : QString("<none>"));
    return cells;
}

inline QJsonObject parse(const char *json) { return QJsonDocument::fromJson(json).object(); }

// The object a return file holds; empty when the file cannot be read.
inline QJsonObject readJson(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                          : QJsonObject();
}

} // namespace GstFixture

// Compares two JSON objects, showing both on failure.
#define COMPARE_JSON(actual, expected)                                                             \
    QVERIFY2((actual) == (expected),                                                               \
             qPrintable("\nactual:   " + QJsonDocument(actual).toJson(QJsonDocument::Compact) +    \
                        "\nexpected: " + QJsonDocument(expected).toJson(QJsonDocument::Compact)))
