/*
 * Reads one financial year's invoice register and sets the cancelled or deleted flag on single
 * invoices. prepareRegister builds and binds the select statement, and registerRows runs it and
 * copies each result row into a Row by column position. The select's column order and the reads in
 * registerRows must therefore stay in step. Both flag functions share one helper that runs a
 * single UPDATE by id and reports whether any row matched.
 */
#include "sales/invoice_register_store.h"

#include <QVariant>

namespace InvoiceRegisterStore {

bool prepareRegister(QSqlQuery &q, int fyId, const Filter &filter)
{
    // A customer id of 0 or below, or a date range with either end invalid, means no restriction.
    // In that case both the clause and its binding are left out.
    const bool byCustomer = filter.customerId > 0;
    const bool byDate = filter.from.isValid() && filter.to.isValid();
    // Only fixed clauses are appended, so the planner sees the plain filter
    // it has to apply; every value is bound.
    QString sql = QStringLiteral(
        "SELECT i.id, i.invoice_no, i.date, c.name, c.gst_no, i.sub_total, i.cgst, i.sgst, "
        "i.igst, COALESCE(i.cgst, 0) + COALESCE(i.sgst, 0) + COALESCE(i.igst, 0) AS tax_value, "
        "i.grand_total, i.is_cancelled FROM invoices i LEFT JOIN customers c ON c.id = "
        "i.customer_id WHERE i.fy_id = :fy AND i.is_deleted = FALSE");
    if (byCustomer)
        sql += QStringLiteral(" AND i.customer_id = :customer");
    if (byDate)
        sql += QStringLiteral(" AND i.date BETWEEN :from AND :to");
    // The id keeps invoices of one date in a stable order, the later saved first.
    sql += QStringLiteral(" ORDER BY i.date DESC, i.id DESC");

    // This is set before prepare and exec, so the result is read once from front to back and the
    // driver need not keep rows for scrolling back.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return false;
    q.bindValue(QStringLiteral(":fy"), fyId);
    if (byCustomer)
        q.bindValue(QStringLiteral(":customer"), filter.customerId);
    if (byDate) {
        q.bindValue(QStringLiteral(":from"), filter.from);
        q.bindValue(QStringLiteral(":to"), filter.to);
    }
    return true;
}

QList<Row> registerRows(int fyId, const Filter &filter)
{
    QList<Row> rows;
    QSqlQuery q;
    if (!prepareRegister(q, fyId, filter) || !q.exec())
        return rows;
    // size() is -1 when the driver cannot report a row count, so the reserve is skipped in that
    // case.
    if (q.size() > 0)
        rows.reserve(q.size());
    while (q.next()) {
        Row r;
        r.id = q.value(0).toInt();
        r.invoiceNo = q.value(1).toString();
        r.date = q.value(2).toDate();
        r.customerName = q.value(3).toString();
        r.gstNo = q.value(4).toString();
        r.subTotal = q.value(5).toDouble();
        r.cgst = q.value(6).toDouble();
        r.sgst = q.value(7).toDouble();
        r.igst = q.value(8).toDouble();
        r.taxValue = q.value(9).toDouble();
        r.grandTotal = q.value(10).toDouble();
        r.cancelled = q.value(11).toBool();
        rows.append(r);
    }
    return rows;
}

namespace {
DbResult flagInvoice(const QString &sql, int invoiceId, bool &changed, QSqlDatabase db)
{
    QSqlQuery q(db);
    const DbResult r = run(q, sql, {{":id", invoiceId}});
    // changed stays false when the statement fails, and also when no invoice has this id.
    changed = r.ok && q.numRowsAffected() > 0;
    return r;
}
} // namespace

DbResult cancelInvoice(int invoiceId, bool &changed, QSqlDatabase db)
{
    return flagInvoice(QStringLiteral("UPDATE invoices SET is_cancelled = TRUE WHERE id = :id"),
                       invoiceId, changed, db);
}

DbResult flagDeleted(int invoiceId, bool &changed, QSqlDatabase db)
{
    return flagInvoice(QStringLiteral("UPDATE invoices SET is_deleted = TRUE WHERE id = :id"),
                       invoiceId, changed, db);
}

} // namespace InvoiceRegisterStore
