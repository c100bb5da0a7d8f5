/*
 * Computes the outsourcing dashboard's figures for one financial year with six SQL statements, and
 * formats the alert lists as table rows. load runs the statements one after another on a single
 * QSqlQuery, each through run, which calls prepare to bind the year (and, for the cards, the month
 * bounds) and then executes the statement. A failed statement leaves its part of Figures at its
 * default: no cards, twelve zeros, or an empty list, and the later statements still run. The row
 * functions only format values: dates, day counts, ratings out of 5 and rupee amounts.
 */
#include "outsource/outsource_dashboard.h"

#include "common/dashboard_parts.h"
#include "common/format.h"

#include <QVariant>

namespace OutsourceDashboard {

namespace {

// The month cards compare with the month's first day and the next month's:
// the same as matching month and year, and the date index can serve it.
const QString kCards = QStringLiteral(R"(
SELECT
  (SELECT COUNT(*) FROM outsource_dc
   WHERE fy_id = :fy AND is_deleted = FALSE AND date >= :month_start AND date < :next_month),
  (SELECT COUNT(*) FROM outsource_grn
   WHERE fy_id = :fy AND is_deleted = FALSE AND date >= :month_start AND date < :next_month),
  (SELECT COUNT(*) FROM outsource_dc
   WHERE fy_id = :fy AND is_deleted = FALSE AND status IN ('Open', 'Partial')),
  (SELECT COALESCE(SUM(supplier_invoice_amount), 0) FROM outsource_grn
   WHERE fy_id = :fy AND is_deleted = FALSE)
  - (SELECT COALESCE(SUM(op.paid_amount), 0)
     FROM outsource_payments op JOIN outsource_grn og ON og.id = op.grn_id
     WHERE og.fy_id = :fy))");

// Only the calendar month counts: the year's challans are already chosen by fy_id.
const QString kMonthlyValue = QStringLiteral(
    "SELECT EXTRACT(MONTH FROM date)::int, COALESCE(SUM(material_value), 0) "
    "FROM outsource_dc WHERE fy_id = :fy AND is_deleted = FALSE AND date IS NOT NULL "
    "GROUP BY 1");

// Every status counts, cancelled challans too; suppliers are grouped by name.
const QString kTopSuppliers = QStringLiteral(
    "SELECT s.company_name, COALESCE(SUM(dc.material_value), 0) AS total "
    "FROM outsource_dc dc JOIN suppliers s ON s.id = dc.supplier_id "
    "WHERE dc.fy_id = :fy AND dc.is_deleted = FALSE "
    "GROUP BY s.company_name ORDER BY total DESC, s.company_name LIMIT 5");

// The database counts days overdue as CURRENT_DATE minus the target date, so a challan due
// yesterday shows 1. Equal ages fall back to DC number, which keeps the order stable across
// reloads.
const QString kOverdue = QStringLiteral(
    "SELECT dc.dc_no, s.company_name, dc.target_date, CURRENT_DATE - dc.target_date AS days "
    "FROM outsource_dc dc JOIN suppliers s ON s.id = dc.supplier_id "
    "WHERE dc.fy_id = :fy AND dc.is_deleted = FALSE AND dc.status IN ('Open', 'Partial') "
    "AND dc.target_date < CURRENT_DATE "
    "ORDER BY days DESC, dc.dc_no LIMIT 10");

// Receipts without a rating play no part in the average.
const QString kLowRated = QStringLiteral(
    "SELECT s.company_name, AVG(g.supplier_rating) AS avg_rating, COUNT(g.id) "
    "FROM outsource_grn g JOIN suppliers s ON s.id = g.supplier_id "
    "WHERE g.fy_id = :fy AND g.is_deleted = FALSE "
    "GROUP BY s.company_name HAVING AVG(g.supplier_rating) < 3 "
    "ORDER BY avg_rating ASC, s.company_name LIMIT 5");

// Each old receipt counts once, less the payments that point to it: the
// receipts and those payments (negative) are summed per supplier in one
// pass. A supplier settled to the paisa is not pending.
const QString kUnpaid = QStringLiteral(R"(
SELECT s.company_name, SUM(x.amount) AS pending, MAX(x.age) AS age
FROM (
    SELECT g.supplier_id, COALESCE(g.supplier_invoice_amount, 0) AS amount,
           CURRENT_DATE - g.supplier_invoice_date AS age
    FROM outsource_grn g
    WHERE g.fy_id = :fy AND g.is_deleted = FALSE
      AND g.supplier_invoice_date < CURRENT_DATE - 30
    UNION ALL
    SELECT g.supplier_id, -COALESCE(op.paid_amount, 0), NULL
    FROM outsource_payments op JOIN outsource_grn g ON g.id = op.grn_id
    WHERE g.fy_id = :fy AND g.is_deleted = FALSE
      AND g.supplier_invoice_date < CURRENT_DATE - 30) x
JOIN suppliers s ON s.id = x.supplier_id
GROUP BY s.company_name
HAVING ROUND(SUM(x.amount), 2) > 0
ORDER BY age DESC, s.company_name LIMIT 5)");

// Maps each statement to its SQL text. The switch covers every enumerator, so the trailing return
// only answers a value outside the enum.
const QString &sqlOf(Statement which)
{
    switch (which) {
    case Statement::Cards: return kCards;
    case Statement::MonthlyValue: return kMonthlyValue;
    case Statement::TopSuppliers: return kTopSuppliers;
    case Statement::Overdue: return kOverdue;
    case Statement::LowRated: return kLowRated;
    case Statement::Unpaid: return kUnpaid;
    }
    return kCards;
}

// Runs one statement; false when it failed.
bool run(QSqlQuery &q, Statement which, int fyId, const QDate &today)
{
    // Short-circuits: a statement that cannot be prepared is never executed, and the caller sees
    // both failures as the same false.
    return prepare(q, which, fyId, today) && q.exec();
}

QString days(int count) { return QStringLiteral("%1 days").arg(count); }

} // namespace

bool prepare(QSqlQuery &q, Statement which, int fyId, const QDate &today)
{
    if (!q.prepare(sqlOf(which)))
        return false;
    // Every statement uses :fy, but only the cards statement has the month placeholders, so those
    // are bound for it alone.
    q.bindValue(QStringLiteral(":fy"), fyId);
    if (which == Statement::Cards) {
        // For any day in March, monthStart is 1 March and the upper bound is 1 April; addMonths
        // carries December over to January of the next year.
        const QDate monthStart(today.year(), today.month(), 1);
        q.bindValue(QStringLiteral(":month_start"), monthStart);
        q.bindValue(QStringLiteral(":next_month"), monthStart.addMonths(1));
    }
    return true;
}

Figures load(int fyId, const QDate &today)
{
    Figures figures;
    // One query object is reused for all six statements, each prepared anew by run.
    QSqlQuery q;
    // Only the first row is read, because the card statement is a single SELECT of four scalar
    // subqueries and yields one row.
    if (run(q, Statement::Cards, fyId, today) && q.next())
        figures.cards = Cards{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                              q.value(3).toDouble()};

    // Set to twelve zeros before the query, so months without challans, or a failed statement,
    // still give a full year.
    figures.monthlyValue = QList<double>(12, 0.0);
    if (run(q, Statement::MonthlyValue, fyId, today))
        while (q.next()) {
            // monthPosition turns the calendar month from EXTRACT into the chart slot; a row with
            // a negative position is dropped.
            const int position = DashboardParts::monthPosition(q.value(0).toInt());
            if (position >= 0)
                figures.monthlyValue[position] = q.value(1).toDouble();
        }

    // Rows arrive highest total first, at most five, and keep that order.
    if (run(q, Statement::TopSuppliers, fyId, today))
        while (q.next())
            figures.topSuppliers.append({q.value(0).toString(), q.value(1).toDouble()});

    if (run(q, Statement::Overdue, fyId, today))
        while (q.next())
            figures.overdue.append({q.value(0).toString(), q.value(1).toString(),
                                    q.value(2).toDate(), q.value(3).toInt()});

    if (run(q, Statement::LowRated, fyId, today))
        while (q.next())
            figures.lowRated.append(
                {q.value(0).toString(), q.value(1).toDouble(), q.value(2).toInt()});

    // The age column is a MAX over the receipt rows only, because the payment rows carry a NULL
    // age.
    if (run(q, Statement::Unpaid, fyId, today))
        while (q.next())
            figures.unpaid.append({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toInt()});
    return figures;
}

// Columns follow the Overdue DCs table: number, supplier, formatted target date and day count.
QList<QStringList> overdueRows(const QList<OverdueChallan> &challans)
{
    QList<QStringList> rows;
    for (const OverdueChallan &c : challans)
        rows.append({c.dcNo, c.supplier, Fmt::date(c.targetDate), days(c.daysOverdue)});
    return rows;
}

// The average shows to one decimal, so an average of 2.666… reads "2.7 / 5".
QList<QStringList> lowRatedRows(const QList<LowRatedSupplier> &suppliers)
{
    QList<QStringList> rows;
    for (const LowRatedSupplier &s : suppliers)
        rows.append({s.name, QStringLiteral("%1 / 5").arg(s.averageRating, 0, 'f', 1),
                     QString::number(s.receipts)});
    return rows;
}

// The pending amount goes through Fmt::rupees, the same formatter the payable card uses.
QList<QStringList> unpaidRows(const QList<UnpaidSupplier> &suppliers)
{
    QList<QStringList> rows;
    for (const UnpaidSupplier &s : suppliers)
        rows.append({s.name, Fmt::rupees(s.pending), days(s.days)});
    return rows;
}

} // namespace OutsourceDashboard
