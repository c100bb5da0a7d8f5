/*
 * Builds the purchase benchmark's data inside one transaction, then wraps it in a fresh test year.
 * generatePurchaseData seeds the server's random generator and inserts suppliers and items from
 * generate_series. It then inserts the bills and their lines in a single statement. Each failed
 * step returns its DbResult without reaching commit. fillPurchaseYear adds the year first, so its
 * id can be bound into every bill.
 */
#include "purchase_data.h"

#include "bench_support.h"
#include "support/testdb.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariant>

DbResult generatePurchaseData(int fyId, const PurchaseData &data)
{
    TransactionGuard guard;
    if (!guard.started())
        return DbResult::failure(guard.startError());
    QSqlQuery q;
    // A fixed seed makes random() give the same quantities and rates on every run, so timings
    // compare like with like.
    DbResult result = execStatement(q, QStringLiteral("SELECT setseed(0.17)"));
    if (!result)
        return result;
    // GST numbers are built from the serial g in a fixed pattern: g = 7 gives 07ABCDE0007F1Z5.
    // Every fourth supplier is IGST and the rest are Local.
    q.prepare(QStringLiteral(
        "INSERT INTO suppliers (company_name, gst_no, type) "
        "SELECT 'Supplier ' || g, lpad(g::text, 2, '0') || 'ABCDE' || lpad(g::text, 4, '0') || 'F1Z5', "
        " CASE WHEN g % 4 = 0 THEN 'IGST' ELSE 'Local' END FROM generate_series(1, :n) g"));
    q.bindValue(QStringLiteral(":n"), data.suppliers);
    if (!(result = execQuery(q)))
        return result;
    q.prepare(QStringLiteral(
        "INSERT INTO raw_material_items (name, code, uom, rate, tax_percent) "
        "SELECT 'Item ' || g, (7000 + g % 900)::text, 'Nos', 10, (ARRAY[0, 5, 12, 18, 28])[1 + g % 5] "
        "FROM generate_series(1, :n) g"));
    q.bindValue(QStringLiteral(":n"), data.items);
    if (!(result = execQuery(q)))
        return result;
    // The CTE hands each new bill id straight to the line insert. A bill's supplier is the
    // smallest supplier id plus g mod :suppliers, and items are chosen the same way. A line whose
    // bill id plus k divides by 97 gets a NULL item; for example, bill 95 with k = 2 gives 97. The
    // tax rate is entry 1 + (id + k) mod 5 of the array, so a remainder of 3 gives 18.
    q.prepare(QStringLiteral(
        "WITH bills AS ("
        " INSERT INTO purchases (purchase_no, supplier_id, fy_id, date, total_amount, is_deleted)"
        " SELECT 'SB/' || g, (SELECT min(id) FROM suppliers) + (g % :suppliers), :fy,"
        "  DATE '2025-04-01' + (g % 365), 1000, g % 40 = 0"
        " FROM generate_series(1, :bills) g RETURNING id) "
        "INSERT INTO purchase_items (purchase_id, item_id, qty, rate, amount, tax_percent) "
        "SELECT b.id, CASE WHEN (b.id + k) % 97 = 0 THEN NULL"
        "  ELSE (SELECT min(id) FROM raw_material_items) + ((b.id * 7 + k) % :items) END,"
        " q.qty, q.rate, round(q.qty * q.rate, 2), (ARRAY[0, 5, 12, 18, 28])[1 + (b.id + k) % 5] "
        "FROM bills b CROSS JOIN generate_series(1, :lines) k "
        "CROSS JOIN LATERAL (SELECT round((1 + random() * 49)::numeric, 3) AS qty,"
        " round((10 + random() * 990)::numeric, 2) AS rate) q"));
    q.bindValue(QStringLiteral(":suppliers"), data.suppliers);
    // Binding the new year's id puts every bill into it.
    q.bindValue(QStringLiteral(":fy"), fyId);
    q.bindValue(QStringLiteral(":bills"), data.bills);
    q.bindValue(QStringLiteral(":items"), data.items);
    q.bindValue(QStringLiteral(":lines"), data.linesPerBill);
    if (!(result = execQuery(q)))
        return result;
    return guard.commit();
}

int fillPurchaseYear(const PurchaseData &data, double *seconds)
{
    TestDb::instance();
    // The year must exist before generating, since generatePurchaseData needs its id.
    const int fy = TestDb::addYear(QStringLiteral("25-26"), QDate(2025, 4, 1), QDate(2026, 3, 31));
    // The lambda captures fy by reference so generating uses the year just added. The second
    // argument names the tables that the generated rows fill.
    const bool filled =
        fillDatabase([&] { return generatePurchaseData(fy, data); },
                     QStringLiteral("suppliers, raw_material_items, purchases, purchase_items"),
                     seconds);
    // A failed fill returns 0, which is never a real year id to callers.
    return filled ? fy : 0;
}
