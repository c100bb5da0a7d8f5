/*
 * Writes a payment against the ticked pending documents in one transaction, and reads a payment's
 * rows back for a reprint. pay locks the ticked documents, re-reads what each still owes through
 * PendingStore, spreads the amount with PendingPayment::spread, takes a new reference from
 * PaymentRef and inserts one row per document paid. It commits only after every row is written.
 * The three document kinds differ only in their SQL, which is chosen by a switch on
 * PendingKind::Document. paymentRows returns rows in insert order, so a reprint takes its date,
 * mode and party from the first row written.
 */
#include "payments/pending_payment_store.h"

#include "common/paymentref.h"
#include "payments/pending_store.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

namespace PendingPaymentStore {
namespace {

const char *lockSql(PendingKind::Document document)
{
    switch (document) {
    case PendingKind::PurchaseBill:
        // The whole id list is bound as one integer array. Locking in id order means two payments
        // over overlapping documents take their locks in the same order instead of waiting on each
        // other crosswise.
        return "SELECT id FROM purchases WHERE id = ANY(CAST(:ids AS integer[])) "
               "ORDER BY id FOR UPDATE";
    case PendingKind::TaxInvoice:
        return "SELECT id FROM invoices WHERE id = ANY(CAST(:ids AS integer[])) "
               "ORDER BY id FOR UPDATE";
    case PendingKind::GoodsReceipt:
        return "SELECT id FROM outsource_grn WHERE id = ANY(CAST(:ids AS integer[])) "
               "ORDER BY id FOR UPDATE";
    }
    return "";
}

// Receipts tied to an invoice leave customer_id NULL: they belong to the
// invoice's customer.
const char *insertSql(PendingKind::Document document)
{
    switch (document) {
    case PendingKind::PurchaseBill:
        return "INSERT INTO purchase_payments (purchase_id, supplier_id, paid_amount, tds_amount, "
               "net_amount, paid_date, mode, reference, payment_ref) "
               "VALUES (:doc, :party, :paid, :tds, :net, :date, :mode, :reference, :ref)";
    case PendingKind::TaxInvoice:
        // This statement has no supplier column and no :party placeholder; pay binds :party only
        // for the other two kinds.
        return "INSERT INTO invoice_payments (invoice_id, paid_amount, tds_amount, net_amount, "
               "paid_date, mode, reference, payment_ref) "
               "VALUES (:doc, :paid, :tds, :net, :date, :mode, :reference, :ref)";
    case PendingKind::GoodsReceipt:
        return "INSERT INTO outsource_payments (grn_id, supplier_id, paid_amount, tds_amount, "
               "net_amount, paid_date, mode, reference, payment_ref) "
               "VALUES (:doc, :party, :paid, :tds, :net, :date, :mode, :reference, :ref)";
    }
    return "";
}

const char *rowsSql(PendingKind::Document document)
{
    switch (document) {
    case PendingKind::PurchaseBill:
        // The LEFT JOINs keep rows whose purchase or supplier is gone. The name comes from the
        // payment's own supplier, else the purchase's supplier, else 'Unknown'. A missing purchase
        // leaves the number empty and the date null.
        return "SELECT pp.paid_date, pp.mode, pp.reference, "
               "COALESCE(s.company_name, sup2.company_name, 'Unknown') AS company_name, "
               "pp.paid_amount, pp.tds_amount, pp.net_amount, p.purchase_no, p.date "
               "FROM purchase_payments pp LEFT JOIN purchases p ON p.id = pp.purchase_id "
               "LEFT JOIN suppliers s ON s.id = pp.supplier_id "
               "LEFT JOIN suppliers sup2 ON sup2.id = p.supplier_id "
               "WHERE pp.payment_ref = :ref ORDER BY pp.id ASC";
    case PendingKind::TaxInvoice:
        // These are inner joins, so a receipt whose invoice or customer row is gone is left out of
        // the reprint.
        return "SELECT ip.paid_date, ip.mode, ip.reference, c.name, ip.paid_amount, "
               "ip.tds_amount, ip.net_amount, i.invoice_no, i.date "
               "FROM invoice_payments ip JOIN invoices i ON i.id = ip.invoice_id "
               "JOIN customers c ON c.id = i.customer_id "
               "WHERE ip.payment_ref = :ref ORDER BY ip.id ASC";
    case PendingKind::GoodsReceipt:
        return "SELECT op.paid_date, op.mode, op.reference, s.company_name, op.paid_amount, "
               "op.tds_amount, op.net_amount, g.supplier_invoice_no, g.supplier_invoice_date "
               "FROM outsource_payments op JOIN suppliers s ON s.id = op.supplier_id "
               "JOIN outsource_grn g ON g.id = op.grn_id "
               "WHERE op.payment_ref = :ref ORDER BY op.id ASC";
    }
    return "";
}

// Amounts go to the server as exact decimals of paise, not as binary doubles.
QString decimal(double rupees) { return QString::number(rupees, 'f', 2); }

} // namespace

DbResult pay(const PendingKind &kind, const Payment &payment, Paid &paid, QSqlDatabase db)
{
    // Reset first, so the caller never sees a reference, vanished list or above-total flag left
    // over from an earlier call.
    paid = Paid();
    // The statements outlive the transaction: freed after a failure, they
    // would be freed inside an aborted one.
    QSqlQuery q(db);
    QSqlQuery insert(db);
    TransactionGuard tx(db);
    if (!tx.started())
        return DbResult::failure(tx.startError());

    // Another workstation paying one of these documents waits here until
    // this payment is written, and then re-reads what is left.
    if (DbResult r = run(q, QString::fromLatin1(lockSql(kind.document)),
                         {{":ids", idArray(payment.ticked)}});
        !r)
        return r;

    QList<PendingStore::PendingDocument> pending;
    // This read comes after the lock, so the amounts are what is owed once any competing payment
    // has been written.
    if (DbResult r = PendingStore::readPending(pending, kind.document, payment.partyId,
                                               payment.fyId, payment.ticked, db);
        !r)
        return r;
    QHash<int, PendingStore::PendingDocument> owed;
    for (const PendingStore::PendingDocument &doc : pending)
        owed.insert(doc.id, doc);

    // A document removed or paid off since it was listed is not paid around:
    // the money meant for it would silently go to the others.
    QList<PendingPayment::Ticked> ticked;
    // Every missing id is collected, not just the first, so the caller can name them all; the
    // check after the loop stops before anything is spread.
    for (int id : payment.ticked) {
        if (!owed.contains(id))
            paid.vanished.append(id);
        ticked.append({id, owed.value(id).pending});
    }
    // The failure carries no text: the caller tells this case apart by the ids in paid.vanished.
    if (!paid.vanished.isEmpty())
        return DbResult::failure(QString());
    const PendingPayment::Spread spread =
        PendingPayment::spread(payment.amount, payment.tds, ticked);
    // Also a failure without text: the caller reads paid.aboveTotal and puts paid.pendingTotal
    // into the kind's aboveTotalMessage.
    if (spread.aboveTotal) {
        paid.aboveTotal = true;
        paid.pendingTotal = spread.pendingTotal;
        return DbResult::failure(QString());
    }
    // Reached when the amount rounds to 0 paise or less, for example 0.004. A positive amount with
    // nothing owed is reported as aboveTotal instead.
    if (spread.shares.isEmpty())
        return DbResult::failure(QStringLiteral("Nothing to pay."));

    QString ref;
    // The reference is taken only after every check has passed, on the same connection as the
    // transaction.
    if (DbResult r = PaymentRef::allocate(kind.referenceKind, payment.fyLabel, ref, db); !r)
        return r;

    // The statement is prepared once and rebound for each share.
    if (!insert.prepare(QString::fromLatin1(insertSql(kind.document))))
        return DbResult::failure(queryError(insert));
    QList<PaidDocument> documents;
    for (const PendingPayment::Share &share : spread.shares) {
        insert.bindValue(QStringLiteral(":doc"), share.id);
        if (kind.document != PendingKind::TaxInvoice)
            insert.bindValue(QStringLiteral(":party"), payment.partyId);
        insert.bindValue(QStringLiteral(":paid"), decimal(share.paid));
        insert.bindValue(QStringLiteral(":tds"), decimal(share.tds));
        insert.bindValue(QStringLiteral(":net"), decimal(share.net));
        insert.bindValue(QStringLiteral(":date"), payment.date);
        insert.bindValue(QStringLiteral(":mode"), payment.mode);
        insert.bindValue(QStringLiteral(":reference"), payment.reference);
        insert.bindValue(QStringLiteral(":ref"), ref);
        if (DbResult r = execQuery(insert); !r)
            return r;
        // Every share id came from the ticked list, and every ticked id was found in owed, so this
        // lookup never adds an entry.
        const PendingStore::PendingDocument &doc = owed[share.id];
        documents.append({doc.number, doc.date, share});
    }
    // The result fields are filled only after the commit succeeds, so a failed commit leaves the
    // reference empty.
    if (DbResult r = tx.commit(); !r)
        return r;
    paid.ref = ref;
    paid.documents = documents;
    return DbResult::success();
}

QList<PendingPayment::StoredRow> paymentRows(PendingKind::Document document, const QString &ref)
{
    QSqlQuery q;
    q.setForwardOnly(true);
    QList<PendingPayment::StoredRow> rows;
    // A failed query returns no rows, so the reprint has no lines and zero sums.
    if (!run(q, QString::fromLatin1(rowsSql(document)), {{":ref", ref}}))
        return rows;
    // A SQL NULL is kept as a null QVariant, so that reprint can count a missing TDS as 0 and a
    // missing net as the paid amount.
    const auto orNull = [&q](int column) { return q.isNull(column) ? QVariant() : q.value(column); };
    while (q.next())
        rows.append({q.value(0).toDate(), q.value(1).toString(), q.value(2).toString(),
                     q.value(3).toString(), q.value(4).toDouble(), orNull(5), orNull(6),
                     q.value(7).toString(), q.value(8).toDate()});
    return rows;
}

} // namespace PendingPaymentStore
