// Times the item master and the customer master (open, and a refill as
// Reset, Edit Cancel, Update and each search keystroke do) and the invoice
// entry window (open, and the refill of the year's invoice list), each
// beside the bare fetch of its rows. Run through scripts/bench, which starts
// a throwaway server.
#include "app/mainwindow.h"
#include "bench_support.h"
#include "common/clock.h"
#include "masters/customer_store.h"
#include "masters/item_store.h"
#include "masters/master_customer_master.h"
#include "masters/master_item_master.h"
#include "sales/invoice_store.h"
#include "sales/sales_entry.h"
#include "support/testdb.h"

#include <QApplication>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <cstdio>
#include <memory>

namespace {
// Items with units and GST rates from the lists (a few outside them, as
// old data has), customers, and a year of invoices spread over them.
DbResult generate(int items, int customers, int invoices, int fyId)
{
    // The item, customer and invoice inserts share one transaction, committed only if all three
    // succeed.
    TransactionGuard guard;
    if (!guard.started())
        return DbResult::failure(guard.startError());
    QSqlQuery q;
    // The code is '7318' followed by g % 100, so g = 205 gives '73185'. Units cycle over six
    // entries, and rates over five, from g % 6 and g % 5. For example, g = 6 gives 'Nos' at 5 %.
    q.prepare(QStringLiteral(
        "INSERT INTO raw_material_items (name, code, uom, rate, tax_percent) "
        "SELECT 'Item ' || lpad(g::text, 6, '0'), '7318' || (g % 100), "
        "(ARRAY['Nos', 'Kgs', 'Meters', 'Pieces', 'Litres', 'kgs'])[1 + g % 6], "
        "round((random() * 5000)::numeric, 2), (ARRAY[0, 5, 12, 18, 28])[1 + g % 5] "
        "FROM generate_series(1, :n) g"));
    q.bindValue(QStringLiteral(":n"), items);
    if (DbResult r = execQuery(q); !r)
        return r;
    // Every fourth customer is 'IGST'. All other fields are filled, so each column of the master
    // has text to show.
    q.prepare(QStringLiteral(
        "INSERT INTO customers (name, address, gst_no, type, phone, email, website, vendor_id) "
        "SELECT 'CUSTOMER ' || lpad(g::text, 5, '0'), g || ' MILL ROAD, PUNE', "
        "'27ABCDE' || lpad(g::text, 4, '0') || 'F1Z5', CASE WHEN g % 4 = 0 THEN 'IGST' ELSE "
        "'Local' END, '98200 ' || g, 'accounts' || g || '@example.in', 'example.in', 'V-' || g "
        "FROM generate_series(1, :n) g"));
    q.bindValue(QStringLiteral(":n"), customers);
    if (DbResult r = execQuery(q); !r)
        return r;
    // Dates run from 2026-04-01 plus g % 365, whose largest offset of 364 reaches 2027-03-31.
    // Every invoice therefore falls in the one year created in main.
    q.prepare(QStringLiteral(
        "INSERT INTO invoices (invoice_no, customer_id, fy_id, date, sub_total, cgst, sgst, igst, "
        "grand_total) "
        "SELECT 'INV/26-27/' || lpad(g::text, 5, '0'), "
        "(SELECT min(id) FROM customers) + g % :c, :fy, DATE '2026-04-01' + (g % 365), "
        "1000, 90, 90, 0, 1180 FROM generate_series(1, :n) g"));
    q.bindValue(QStringLiteral(":c"), customers);
    q.bindValue(QStringLiteral(":fy"), fyId);
    q.bindValue(QStringLiteral(":n"), invoices);
    if (DbResult r = execQuery(q); !r)
        return r;
    return guard.commit();
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    // Every window of the program has the look the launcher installs.
    MainWindow::installLook();
    const QStringList args = app.arguments();
    const int items = argument(args, "--items", 2000);
    const int customers = argument(args, "--customers", 500);
    const int invoices = argument(args, "--list-invoices", 20000);
    const int runs = argument(args, "--runs", 7);
    // The fixed clock is the last day of the 26-27 year, inside the generated data.
    Clock::setFixed(QDateTime(QDate(2027, 3, 31), QTime(10, 0)));

    TestDb::instance();
    const int fy = TestDb::addYear(QStringLiteral("26-27"), QDate(2026, 4, 1), QDate(2027, 3, 31));
    double seconds = 0;
    if (!fillDatabase([&] { return generate(items, customers, invoices, fy); },
                      QStringLiteral("raw_material_items, customers, invoices"), &seconds))
        return 1;
    // Turning off stdout buffering makes each report line appear as soon as its measurement ends.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::printf("data: %d items, %d customers, %d invoices in the year\n", items, customers,
                invoices);

    // Item master.
    report("items: bare fetch", measure(runs, [] {
               QList<ItemStore::Item> rows;
               ItemStore::load(QString(), rows);
           }));
    report("item master: open and show", measure(runs, [] {
               // Every run constructs, shows, paints and destroys a fresh window, so construction
               // is part of the timing.
               master_item_master w;
               w.show();
               QApplication::processEvents();
           }));
    {
        // One window is kept open, and its first paint is flushed before the refill measurements
        // start.
        master_item_master w;
        w.show();
        QApplication::processEvents();
        auto *reset = w.findChild<QPushButton *>(QStringLiteral("reset_btn"));
        report("item master: refill (Reset)", measure(runs, [&] {
                   reset->click();
                   QApplication::processEvents();
               }));
        auto *edit = w.findChild<QPushButton *>(QStringLiteral("edit_btn"));
        auto *cancel = w.findChild<QPushButton *>(QStringLiteral("cancel_btn"));
        // Each run clicks Edit and then Cancel, processing events after each click so both steps'
        // repaints are timed.
        report("item master: Edit, then Edit Cancel", measure(runs, [&] {
                   edit->click();
                   QApplication::processEvents();
                   cancel->click();
                   QApplication::processEvents();
               }));
        // The row count is read after the last timed refill.
        std::printf("  (%d rows listed)\n", w.findChild<QTableWidget *>(QStringLiteral("item_table"))->rowCount());
    }

    // Customer master.
    report("customers: bare fetch", measure(runs, [] {
               QList<Party> rows;
               CustomerStore::load(rows);
           }));
    report("customer master: open and show", measure(runs, [] {
               master_customer_master w;
               w.show();
               QApplication::processEvents();
           }));
    {
        // As with the item master, the window's first load happens before timing, so only the
        // Cancel refill is measured.
        master_customer_master w;
        w.show();
        QApplication::processEvents();
        auto *cancel = w.findChild<QPushButton *>(QStringLiteral("cancel_btn"));
        report("customer master: refill (Edit Cancel)", measure(runs, [&] {
                   cancel->click();
                   QApplication::processEvents();
               }));
    }

    // The year's invoice list.
    report("invoices of the year: bare fetch", measure(runs, [fy] {
               // The returned list is discarded; only the fetch's time counts.
               InvoiceStore::listInvoices(fy);
           }));
    report("invoice entry: open and show", measure(runs, [fy] {
               sales_entry w(fy, QStringLiteral("26-27"));
               w.show();
               QApplication::processEvents();
           }));
    {
        sales_entry w(fy, QStringLiteral("26-27"));
        w.show();
        QApplication::processEvents();
        auto *reset = w.findChild<QPushButton *>(QStringLiteral("reset_btn"));
        report("invoice entry: list refill (Reset)", measure(runs, [&] {
                   reset->click();
                   QApplication::processEvents();
               }));
        auto *list = w.findChild<QTableWidget *>(QStringLiteral("sales_inv_list"));
        // Only column 0 is measured for widening.
        report("invoice entry: the number column widened", measureWidening(runs, list, {0}));
        std::printf("  (%d invoices listed)\n", list->rowCount());
    }
    TestDb::shutdown();
    return 0;
}
