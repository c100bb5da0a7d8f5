/*
 * Collects the dashboard figures of one financial year over the default database connection. load
 * first checks that the year exists, then runs one statement each for the cards, the two monthly
 * series, the top customers, the top suppliers and the low-stock list. Each of those fails on its
 * own: the cards become empty, a monthly list stays at zeros and a party or stock list stays
 * empty, while the rest still load.
 */
#include "app/dashboard.h"

#include "common/dashboard_parts.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// A query on the default connection with the year bound to every :fy.
bool runForYear(QSqlQuery &q, const QString &sql, int fyId)
{
    // A failed prepare makes exec return false, so the caller sees a single failure either way.
    q.prepare(sql);
    q.bindValue(QStringLiteral(":fy"), fyId);
    return q.exec();
}

std::optional<DashboardCards> loadCards(int fyId)
{
    QSqlQuery q;
    // Each of the four parts sums to exactly one row, with COALESCE giving 0 when nothing matches,
    // so the cross join yields one row. Example: invoices totalling 50000 with receipts on them of
    // 30000 give pending receivables of 20000.
    const bool ok = runForYear(q, QStringLiteral(R"(
WITH sales AS (
    SELECT COALESCE(SUM(grand_total), 0) AS total FROM invoices
    WHERE fy_id = :fy AND is_deleted = FALSE AND is_cancelled = FALSE),
received AS (
    SELECT COALESCE(SUM(ip.paid_amount), 0) AS total
    FROM invoice_payments ip JOIN invoices i ON i.id = ip.invoice_id
    WHERE i.fy_id = :fy AND i.is_deleted = FALSE AND i.is_cancelled = FALSE),
bought AS (
    SELECT COALESCE(SUM(total_amount), 0) AS total FROM purchases
    WHERE fy_id = :fy AND is_deleted = FALSE),
paid AS (
    SELECT COALESCE(SUM(pp.paid_amount), 0) AS total
    FROM purchase_payments pp JOIN purchases p ON p.id = pp.purchase_id
    WHERE p.fy_id = :fy AND p.is_deleted = FALSE)
SELECT sales.total, bought.total, sales.total - received.total, bought.total - paid.total
FROM sales, received, bought, paid)"),
                               fyId);
    if (!ok || !q.next())
        return std::nullopt;
    return DashboardCards{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                          q.value(3).toDouble()};
}

// `sql` yields (calendar month, total) rows.
QList<double> loadMonthly(int fyId, const QString &sql)
{
    // Preset to zeros, so a month with no row, or a failed statement, shows as 0.
    QList<double> months(12, 0.0);
    QSqlQuery q;
    if (!runForYear(q, sql, fyId))
        return months;
    while (q.next()) {
        // monthPosition turns the calendar month into its place among the twelve; a negative place
        // is dropped rather than written out of range.
        const int position = DashboardParts::monthPosition(q.value(0).toInt());
        if (position >= 0)
            months[position] = q.value(1).toDouble();
    }
    return months;
}

// `sql` yields (name, total) rows.
QList<PartyTotal> loadParties(int fyId, const QString &sql)
{
    QList<PartyTotal> parties;
    QSqlQuery q;
    if (!runForYear(q, sql, fyId))
        return parties;
    while (q.next())
        parties.append({q.value(0).toString(), q.value(1).toDouble()});
    return parties;
}

QList<LowStockItem> loadLowStock()
{
    QList<LowStockItem> items;
    // Stock is read for the whole program, not for the year: no :fy is bound here.
    QSqlQuery q;
    // Equal stock is not low; an item without a stock row is never listed.
    // A NULL figure counts as 0, as everywhere else.
    if (!q.exec(QStringLiteral(
            "SELECT r.name, COALESCE(s.current_stock, 0), COALESCE(s.min_stock, 0) FROM stock s "
            "JOIN raw_material_items r ON r.id = s.item_id "
            "WHERE COALESCE(s.current_stock, 0) < COALESCE(s.min_stock, 0) "
            "ORDER BY (COALESCE(s.min_stock, 0) - COALESCE(s.current_stock, 0)) DESC, r.name "
            "LIMIT 10")))
        return items;
    while (q.next())
        items.append({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble()});
    return items;
}

} // namespace

namespace Dashboard {

std::optional<DashboardFigures> load(int fyId)
{
    QSqlQuery year;
    // Checking existence first lets a missing year give nothing at all instead of a full set of
    // zero figures.
    if (!runForYear(year, QStringLiteral("SELECT id FROM financial_years WHERE id = :fy"), fyId) ||
        !year.next())
        return std::nullopt;

    DashboardFigures figures;
    figures.cards = loadCards(fyId);
    // Only the calendar month counts: the year's documents are already chosen by fy_id.
    figures.monthlySales = loadMonthly(
        fyId, QStringLiteral("SELECT EXTRACT(MONTH FROM date)::int, COALESCE(SUM(grand_total), 0) "
                             "FROM invoices WHERE fy_id = :fy AND is_deleted = FALSE "
                             "AND is_cancelled = FALSE AND date IS NOT NULL GROUP BY 1"));
    figures.monthlyPurchase = loadMonthly(
        fyId, QStringLiteral("SELECT EXTRACT(MONTH FROM date)::int, COALESCE(SUM(total_amount), 0) "
                             "FROM purchases WHERE fy_id = :fy AND is_deleted = FALSE "
                             "AND date IS NOT NULL GROUP BY 1"));
    // Parties are grouped by name, as the lists show them.
    figures.topCustomers = loadParties(
        fyId, QStringLiteral("SELECT c.name, SUM(i.grand_total) AS total FROM invoices i "
                             "JOIN customers c ON c.id = i.customer_id "
                             "WHERE i.fy_id = :fy AND i.is_deleted = FALSE AND i.is_cancelled = FALSE "
                             "GROUP BY c.name ORDER BY total DESC NULLS LAST, c.name LIMIT 5"));
    figures.topSuppliers = loadParties(
        fyId, QStringLiteral("SELECT s.company_name, SUM(p.total_amount) AS total FROM purchases p "
                             "JOIN suppliers s ON s.id = p.supplier_id "
                             "WHERE p.fy_id = :fy AND p.is_deleted = FALSE "
                             "GROUP BY s.company_name ORDER BY total DESC NULLS LAST, s.company_name "
                             "LIMIT 5"));
    figures.lowStock = loadLowStock();
    return figures;
}

} // namespace Dashboard
