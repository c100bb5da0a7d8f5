/*
 * Fills one financial year of outsourced job work in a single transaction: suppliers, then
 * challans spread over the year, then goods receipts for three challans in four, then payments for
 * two receipts in three, and finally payments on account. Each step selects the rows inserted
 * before it, so the statements must run in this order. fillOutsourceYear adds the year, runs the
 * generator through fillDatabase and gives back the year's id, or 0 on failure.
 */
#include "outsource_data.h"

#include "bench_support.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QVariant>

DbResult generateOutsourceData(int fyId, const OutsourceData &data)
{
    TransactionGuard guard;
    if (!guard.started())
        return DbResult::failure(guard.startError());
    QSqlQuery q;
    // Seeding random() makes the material values repeat from one benchmark run to the next.
    DbResult result = execStatement(q, QStringLiteral("SELECT setseed(0.26)"));
    if (!result)
        return result;
    if (!(result = run(q, QStringLiteral("INSERT INTO suppliers (company_name) "
                                         "SELECT 'Job Worker ' || g FROM generate_series(1, :n) g"),
                       {{":n", data.suppliers}})))
        return result;
    // Challan g is dated start + g % 365 and goes to supplier min(id) + g % suppliers. Its status
    // comes from the array at 1 + g % 5, so g = 3 gives Closed and g = 4 gives Cancelled. Every
    // 50th challan is deleted, and every 7th has no target date; the others fall from 60 days
    // before the server's current date to 29 days after it.
    if (!(result = run(q, QStringLiteral(
              "INSERT INTO outsource_dc (dc_no, date, supplier_id, fy_id, status, material_value, "
              " target_date, is_deleted) "
              "SELECT 'DC/' || lpad(g::text, 6, '0'), CAST(:start AS date) + (g % 365), "
              " (SELECT min(id) FROM suppliers) + (g % :suppliers), :fy, "
              " (ARRAY['Open', 'Partial', 'Closed', 'Closed', 'Cancelled'])[1 + g % 5], "
              " round((500 + random() * 50000)::numeric, 2), "
              " CASE WHEN g % 7 = 0 THEN NULL ELSE CURRENT_DATE + (g % 90) - 60 END, g % 50 = 0 "
              "FROM generate_series(1, :n) g"),
                       {{":start", data.start},
                        {":suppliers", data.suppliers},
                        {":fy", fyId},
                        {":n", data.challans}})))
        return result;
    // Only challans whose id % 4 is not 0 get a receipt, dated a week after the challan. The
    // rating is 1 + id % 5, the invoice amount is a tenth of the material value, every 9th invoice
    // date is NULL, and every 40th receipt is deleted.
    if (!(result = run(q, QStringLiteral(
              "INSERT INTO outsource_grn (grn_no, date, dc_id, supplier_id, fy_id, supplier_rating, "
              " status, supplier_invoice_no, supplier_invoice_date, supplier_invoice_amount, "
              " is_deleted) "
              "SELECT 'GRN/' || dc.id, dc.date + 7, dc.id, dc.supplier_id, dc.fy_id, 1 + dc.id % 5, "
              " 'Full', 'SI' || dc.id, CASE WHEN dc.id % 9 = 0 THEN NULL "
              "  ELSE CURRENT_DATE - (dc.id % 120) END, "
              " round((dc.material_value / 10)::numeric, 2), dc.id % 40 = 0 "
              "FROM outsource_dc dc WHERE dc.fy_id = :fy AND dc.id % 4 <> 0"),
                       {{":fy", fyId}})))
        return result;
    // Receipts whose id % 3 is not 0 are paid 20 days after the receipt: in full for even ids and
    // a third for odd ids.
    if (!(result = run(q, QStringLiteral(
              "INSERT INTO outsource_payments (grn_id, supplier_id, paid_amount, tds_amount, "
              " net_amount, paid_date, mode, payment_ref) "
              "SELECT g.id, g.supplier_id, "
              " CASE WHEN g.id % 2 = 0 THEN g.supplier_invoice_amount "
              "  ELSE round((g.supplier_invoice_amount / 3)::numeric, 2) END, 0, 0, "
              " g.date + 20, 'NEFT', 'OPAY/' || g.id "
              "FROM outsource_grn g WHERE g.fy_id = :fy AND g.id % 3 <> 0"),
                       {{":fy", fyId}})))
        return result;
    // Payments not tied to a receipt number challans / 20: 9,365 receipts need 12,486 challans,
    // which gives 624.
    if (!(result = run(q, QStringLiteral(
              "INSERT INTO outsource_payments (grn_id, supplier_id, paid_amount, tds_amount, "
              " net_amount, paid_date, mode, payment_ref) "
              "SELECT NULL, (SELECT min(id) FROM suppliers) + (g % :suppliers), 1000, 0, 1000, "
              " CAST(:start AS date) + (g % 365), 'Cash', 'OUTPAY' || g "
              "FROM generate_series(1, :n) g"),
                       {{":suppliers", data.suppliers},
                        {":start", data.start},
                        {":n", data.challans / 20}})))
        return result;
    return guard.commit();
}

int fillOutsourceYear(const OutsourceData &data, double *seconds)
{
    TestDb::instance();
    // The year runs from start to the day before the same date a year later: 1 April 2025 to 31
    // March 2026.
    const int fy = TestDb::addYear(QStringLiteral("25-26"), data.start,
                                   data.start.addYears(1).addDays(-1));
    const bool filled =
        fillDatabase([&] { return generateOutsourceData(fy, data); },
                     QStringLiteral("suppliers, outsource_dc, outsource_grn, outsource_payments"),
                     seconds);
    // 0 marks failure for callers, which exit when they see it.
    return filled ? fy : 0;
}
