/*
 * Holds the pending-bill window's reads: the party list, each party's pending documents and the
 * payment history grouped by reference. Each document kind has its own statement, and a flag
 * parameter (:any_doc or :any_party) lets one statement both list everything and filter.
 * preparePending binds the pending statement for both pendingDocuments and readPending; only
 * readPending returns the database's result and takes a connection. A failed read gives an empty
 * list everywhere except readPending.
 */
#include "payments/pending_store.h"

#include <QVariant>

namespace PendingStore {
namespace {

// :any_doc lists every pending document of the party; otherwise only those
// in :ids. The pending amount is rounded to paise here, once, half away
// from zero on the exact decimal: the list shows, adds up and pays that
// figure, so a total typed with more digits than paise is owed as its
// rounded amount, and a remainder below half a paisa counts as settled.
const char *pendingSql(PendingKind::Document document)
{
    // Pending is the document's total less every payment row; the LEFT JOIN with COALESCE counts a
    // document with no payments at its whole total. E.g. 1000.00 with payments of 400.00 and
    // 599.996 leaves 0.004, which rounds to 0.00, so HAVING leaves the bill out.
    switch (document) {
    case PendingKind::PurchaseBill:
        // Purchase bills are the only kind not limited to the financial year and bind no :fy.
        return "SELECT p.id, p.purchase_no, p.date, s.company_name, "
               "ROUND(p.total_amount - COALESCE(SUM(pp.paid_amount), 0), 2) AS pending "
               "FROM purchases p JOIN suppliers s ON s.id = p.supplier_id "
               "LEFT JOIN purchase_payments pp ON pp.purchase_id = p.id "
               "WHERE p.supplier_id = :party AND p.is_deleted = FALSE "
               "AND (:any_doc OR p.id = ANY(CAST(:ids AS integer[]))) "
               "GROUP BY p.id, s.company_name "
               "HAVING ROUND(p.total_amount - COALESCE(SUM(pp.paid_amount), 0), 2) > 0 "
               "ORDER BY p.date ASC, p.id ASC";
    case PendingKind::TaxInvoice:
        // Cancelled invoices are left out as well as deleted ones.
        return "SELECT i.id, i.invoice_no, i.date, c.name, "
               "ROUND(i.grand_total - COALESCE(SUM(ip.paid_amount), 0), 2) AS pending "
               "FROM invoices i JOIN customers c ON c.id = i.customer_id "
               "LEFT JOIN invoice_payments ip ON ip.invoice_id = i.id "
               "WHERE i.customer_id = :party AND i.fy_id = :fy "
               "AND i.is_deleted = FALSE AND i.is_cancelled = FALSE "
               "AND (:any_doc OR i.id = ANY(CAST(:ids AS integer[]))) "
               "GROUP BY i.id, c.name "
               "HAVING ROUND(i.grand_total - COALESCE(SUM(ip.paid_amount), 0), 2) > 0 "
               "ORDER BY i.date ASC, i.id ASC";
    case PendingKind::GoodsReceipt:
        // Only receipts with a supplier invoice number are listed, dated and ordered by that
        // invoice's date.
        return "SELECT g.id, g.supplier_invoice_no, g.supplier_invoice_date, s.company_name, "
               "ROUND(g.supplier_invoice_amount - COALESCE(SUM(op.paid_amount), 0), 2) AS pending "
               "FROM outsource_grn g JOIN suppliers s ON s.id = g.supplier_id "
               "LEFT JOIN outsource_payments op ON op.grn_id = g.id "
               "WHERE g.supplier_id = :party AND g.fy_id = :fy "
               "AND g.is_deleted = FALSE AND g.supplier_invoice_no <> '' "
               "AND (:any_doc OR g.id = ANY(CAST(:ids AS integer[]))) "
               "GROUP BY g.id, s.company_name "
               "HAVING ROUND(g.supplier_invoice_amount - COALESCE(SUM(op.paid_amount), 0), 2) > 0 "
               "ORDER BY g.supplier_invoice_date ASC, g.id ASC";
    }
    return "";
}

// :any_party lists the payments of every party; otherwise only those of
// :party.
const char *historySql(PendingKind::Document document)
{
    // One line per payment: rows sharing reference, date, party and mode are summed. Newest date
    // first; within a date, the payment whose first row has the higher id comes first.
    switch (document) {
    case PendingKind::PurchaseBill:
        // The supplier comes from the payment row or else through its bill, and the LEFT JOINs
        // keep a payment whose supplier or bill row is missing, shown as 'Unknown'.
        return "SELECT pp.payment_ref, pp.paid_date, "
               "COALESCE(s.company_name, sup2.company_name, 'Unknown') AS company_name, "
               "SUM(pp.paid_amount) AS total, pp.mode "
               "FROM purchase_payments pp LEFT JOIN suppliers s ON s.id = pp.supplier_id "
               "LEFT JOIN purchases p2 ON p2.id = pp.purchase_id "
               "LEFT JOIN suppliers sup2 ON sup2.id = p2.supplier_id "
               "WHERE pp.paid_date BETWEEN :from AND :to "
               "AND (:any_party OR COALESCE(pp.supplier_id, p2.supplier_id) = :party) "
               "GROUP BY pp.payment_ref, pp.paid_date, "
               "COALESCE(s.company_name, sup2.company_name, 'Unknown'), pp.mode "
               "ORDER BY pp.paid_date DESC, MIN(pp.id) DESC";
    case PendingKind::TaxInvoice:
        // Inner joins: a payment whose invoice or customer row is missing does not appear.
        return "SELECT ip.payment_ref, ip.paid_date, c.name, SUM(ip.paid_amount) AS total, ip.mode "
               "FROM invoice_payments ip JOIN invoices i ON i.id = ip.invoice_id "
               "JOIN customers c ON c.id = i.customer_id "
               "WHERE ip.paid_date BETWEEN :from AND :to "
               "AND (:any_party OR i.customer_id = :party) "
               "GROUP BY ip.payment_ref, ip.paid_date, c.name, ip.mode "
               "ORDER BY ip.paid_date DESC, MIN(ip.id) DESC";
    case PendingKind::GoodsReceipt:
        return "SELECT op.payment_ref, op.paid_date, s.company_name, SUM(op.paid_amount) AS total, "
               "op.mode "
               "FROM outsource_payments op JOIN suppliers s ON s.id = op.supplier_id "
               "WHERE op.paid_date BETWEEN :from AND :to "
               "AND (:any_party OR op.supplier_id = :party) "
               "GROUP BY op.payment_ref, op.paid_date, s.company_name, op.mode "
               "ORDER BY op.paid_date DESC, MIN(op.id) DESC";
    }
    return "";
}

} // namespace

QList<Party> parties(PendingKind::Document document)
{
    // Runs on the default connection; customers for tax invoices, suppliers for both other kinds,
    // ordered by name.
    QSqlQuery q;
    q.setForwardOnly(true);
    const bool customers = document == PendingKind::TaxInvoice;
    QList<Party> list;
    if (!q.exec(customers ? QStringLiteral("SELECT id, name FROM customers ORDER BY name")
                          : QStringLiteral("SELECT id, company_name FROM suppliers "
                                           "ORDER BY company_name")))
        return list;
    while (q.next())
        list.append({q.value(0).toInt(), q.value(1).toString()});
    return list;
}

void preparePending(QSqlQuery &query, PendingKind::Document document, int partyId, int fyId,
                    const QList<int> &onlyIds)
{
    query.setForwardOnly(true);
    query.prepare(QString::fromLatin1(pendingSql(document)));
    query.bindValue(QStringLiteral(":party"), partyId);
    // Only the purchase statement lacks :fy, so fyId is not bound for it.
    if (document != PendingKind::PurchaseBill)
        query.bindValue(QStringLiteral(":fy"), fyId);
    // An empty id list means every pending document, not none; :ids is bound either way.
    query.bindValue(QStringLiteral(":any_doc"), onlyIds.isEmpty());
    query.bindValue(QStringLiteral(":ids"), idArray(onlyIds));
}

QList<PendingDocument> pendingDocuments(PendingKind::Document document, int partyId, int fyId,
                                        const QList<int> &onlyIds, QSqlDatabase db)
{
    QList<PendingDocument> docs;
    // The DbResult is dropped, so a failed statement reads as an empty list.
    readPending(docs, document, partyId, fyId, onlyIds, db);
    return docs;
}

DbResult readPending(QList<PendingDocument> &docs, PendingKind::Document document, int partyId,
                     int fyId, const QList<int> &onlyIds, QSqlDatabase db)
{
    // Cleared first, so a failed statement leaves the list empty.
    docs.clear();
    QSqlQuery q(db);
    preparePending(q, document, partyId, fyId, onlyIds);
    if (DbResult r = execQuery(q); !r)
        return r;
    while (q.next())
        docs.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDate(),
                     q.value(3).toString(), q.value(4).toDouble()});
    return DbResult::success();
}

QList<HistoryLine> history(PendingKind::Document document, int partyId, const QDate &from,
                           const QDate &to)
{
    QSqlQuery q;
    q.setForwardOnly(true);
    q.prepare(QString::fromLatin1(historySql(document)));
    q.bindValue(QStringLiteral(":from"), from);
    q.bindValue(QStringLiteral(":to"), to);
    // Any party id of zero or below lists every party; :party is still bound for the statement.
    q.bindValue(QStringLiteral(":any_party"), partyId <= 0);
    q.bindValue(QStringLiteral(":party"), partyId);
    QList<HistoryLine> lines;
    if (!q.exec())
        return lines;
    while (q.next())
        lines.append({q.value(0).toString(), q.value(1).toDate(), q.value(2).toString(),
                      q.value(3).toDouble(), q.value(4).toString()});
    return lines;
}

} // namespace PendingStore
