/*
 * Reads a month's invoices that are neither deleted nor cancelled, in two shapes for the GSTR-1
 * screen. Both statements filter alike: by year, by a date range bound through
 * ReturnStore::prepareForPeriod, and by the deleted and cancelled flags. The preview gives one row
 * per invoice, while the invoices statement gives one row per line. loadInvoices folds those
 * joined rows back into invoices by watching the invoice id change.
 */
#include "gst/gstr1_store.h"

#include "gst/return_store.h"

#include <QSqlQuery>
#include <QVariant>

namespace Gstr1Store {

void preparePreview(QSqlQuery &q, int fyId, const GstPeriod &period)
{
    // Dates run from :first up to but not including :next, so a boundary day belongs to one month
    // only.
    ReturnStore::prepareForPeriod(
        q,
        QStringLiteral("SELECT i.invoice_no, i.date, c.name, c.gst_no, i.sub_total, i.cgst, i.sgst, "
                       "i.igst, i.grand_total FROM invoices i "
                       "LEFT JOIN customers c ON c.id = i.customer_id "
                       "WHERE i.fy_id = :fy AND i.date >= :first AND i.date < :next "
                       "AND i.is_deleted = FALSE AND i.is_cancelled = FALSE "
                       "ORDER BY i.date, i.id"),
        fyId, period);
}

void prepareInvoices(QSqlQuery &q, int fyId, const GstPeriod &period)
{
    ReturnStore::prepareForPeriod(
        q,
        QStringLiteral("SELECT i.id, i.invoice_no, i.date, c.gst_no, i.grand_total, i.sub_total, "
                       "i.cgst, i.sgst, i.igst, ii.id, ii.qty, ii.rate, ii.tax_percent "
                       "FROM invoices i "
                       "LEFT JOIN customers c ON c.id = i.customer_id "
                       "LEFT JOIN invoice_items ii ON ii.invoice_id = i.id "
                       "WHERE i.fy_id = :fy AND i.date >= :first AND i.date < :next "
                       "AND i.is_deleted = FALSE AND i.is_cancelled = FALSE "
                       "ORDER BY i.id, ii.id"),
        fyId, period);
}

DbResult loadPreview(int fyId, const GstPeriod &period, QList<PreviewRow> &rows)
{
    rows.clear();
    QSqlQuery q;
    preparePreview(q, fyId, period);
    const DbResult result = execQuery(q);
    // Testing result in the loop condition skips reading when execution failed, leaving rows
    // empty.
    while (result && q.next()) {
        PreviewRow row;
        row.invoiceNo = q.value(0).toString();
        row.date = q.value(1).toDate();
        row.customerName = q.value(2).toString();
        row.gstin = q.value(3).toString();
        row.subTotal = q.value(4).toDouble();
        row.cgst = q.value(5).toDouble();
        row.sgst = q.value(6).toDouble();
        row.igst = q.value(7).toDouble();
        row.grandTotal = q.value(8).toDouble();
        rows << row;
    }
    return result;
}

DbResult loadInvoices(int fyId, const GstPeriod &period, QList<Gstr1::Invoice> &invoices)
{
    invoices.clear();
    QSqlQuery q;
    prepareInvoices(q, fyId, period);
    const DbResult result = execQuery(q);
    while (result && q.next()) {
        const int id = q.value(0).toInt();
        // A new id starts a new invoice. A single invoice's rows sit together only because of
        // ORDER BY i.id.
        if (invoices.isEmpty() || invoices.last().id != id) {
            Gstr1::Invoice invoice;
            invoice.id = id;
            invoice.invoiceNo = q.value(1).toString();
            invoice.date = q.value(2).toDate();
            invoice.customerGstin = q.value(3).toString();
            invoice.grandTotal = q.value(4).toDouble();
            invoice.subTotal = q.value(5).toDouble();
            invoice.cgst = q.value(6).toDouble();
            invoice.sgst = q.value(7).toDouble();
            invoice.igst = q.value(8).toDouble();
            invoices << invoice;
        }
        // ii.id is null for an invoice without lines, which keeps an empty line list and later
        // gets one rate-0 item.
        if (!q.isNull(9))
            invoices.last().lines << Gstr1::Line{q.value(10).toDouble(), q.value(11).toDouble(),
                                                 q.value(12).toDouble()};
    }
    // The caller never receives a partial list alongside a failed result.
    if (!result)
        invoices.clear();
    return result;
}

} // namespace Gstr1Store
