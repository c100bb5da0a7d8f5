/*
 * Reads and writes party ledgers for three kinds of party. For each Party value, statements()
 * picks one fixed set of SQL texts and runs it with bound values. Each set is a function-local
 * static, built once on the first call. Every public function prepares one of those texts, binds
 * :pid and its other values, and maps the result columns by position into ledger lines, party
 * choices or voucher values. fetch runs the documents, payments and opening reads as separate
 * queries, and each read turns a failure into an empty list or no value. savePayment takes a
 * counted reference and inserts the row inside one transaction, and rolls back if the insert
 * fails.
 */
#include "statements/statement_store.h"

#include "common/money.h"
#include "common/paymentref.h"

#include <QSqlQuery>
#include <QVariant>

namespace StatementStore {
namespace {

// The statements of one kind of party. Each runs with its values bound.
struct Statements {
    // Run by parties() with nothing bound; result column 0 is the party id and column 1 is the
    // name offered.
    QString parties;
    QString opening;     // :id
    QString saveOpening; // :ob, :id
    // Only the outsource text lacks :fy, and documents() binds :fy for the other two kinds only.
    // Outsource rows carry four columns where the others carry three.
    QString documents;   // :pid, :fy (invoices and bills), :from, :to
    QString payments;    // :pid, :from, :to
    // Every kind's insert leaves the document link NULL, so the stored row reaches the party only
    // through its own party id column.
    QString savePayment; // :pid, :pdate, :paid, :mode, :ref, :pref, :tds, :net
    QString voucher;     // :ref, :pid; see voucherSql
    QString name;        // :id
};

// The voucher of one reference: date, mode, reference, party name, gross,
// TDS, net. References written before the series lock could repeat across
// parties, so only the rows of one party add up: the party :pid when it has
// rows under the reference, else the party of the first row entered (a
// ledger reprinted after another party was chosen). A row belongs to a party
// as in the ledger, by its own party id or else its document's. Date and
// mode come from that party's first row; no row returns nothing. Only the
// fixed names of tables and columns are put into the text.
QString voucherSql(const char *payments, const char *documentLink, const char *documents,
                   const char *partyColumn, const char *parties, const char *nameColumn)
{
    // The placeholders %1 to %6 follow the argument order: payments table, link column, documents
    // table, party column, parties table, name column. CAST(:pid AS integer) types the bound value
    // for the comparison. A :pid with no rows, such as -1, makes the first COALESCE branch NULL,
    // so the earliest row's party is chosen. IS NOT DISTINCT FROM lets rows whose party is NULL
    // match a NULL chosen party. With no rows at all, t still has one row but first_id is NULL, so
    // the join to f drops it.
    return QStringLiteral(
               "WITH r AS (SELECT x.id, x.paid_amount, x.tds_amount, x.net_amount, "
               "COALESCE(x.%4, d.%4) AS party FROM %1 x LEFT JOIN %3 d ON d.id = x.%2 "
               "WHERE x.payment_ref = :ref), "
               "chosen AS (SELECT COALESCE("
               "(SELECT party FROM r WHERE party = CAST(:pid AS integer) LIMIT 1), "
               "(SELECT party FROM r ORDER BY id LIMIT 1)) AS party) "
               "SELECT f.paid_date, f.mode, f.payment_ref, n.%6, t.gross, t.tds, t.net "
               "FROM (SELECT MIN(r.id) AS first_id, MIN(chosen.party) AS party, "
               "SUM(r.paid_amount) AS gross, SUM(COALESCE(r.tds_amount, 0)) AS tds, "
               "SUM(COALESCE(r.net_amount, r.paid_amount)) AS net "
               "FROM r JOIN chosen ON r.party IS NOT DISTINCT FROM chosen.party) t "
               "JOIN %1 f ON f.id = t.first_id LEFT JOIN %5 n ON n.id = t.party")
        .arg(QLatin1String(payments), QLatin1String(documentLink), QLatin1String(documents),
             QLatin1String(partyColumn), QLatin1String(parties), QLatin1String(nameColumn));
}

// A payment row belongs to a party by its own id or, when it has none, by
// the party of the document it points to. Written as two branches, so that
// the party's index on the payments and on the documents finds the rows
// instead of a scan of every payment ever made.
const Statements &statements(Party party)
{
    // Customer receipts come from invoice_payments. In both UNION branches ip.id is selected only
    // so that receipts of the same date sort in entry order; the outer SELECT drops it. The second
    // branch puts no deletion or cancellation filter on the invoice.
    static const Statements customer{
        QStringLiteral("SELECT c.id, c.name FROM customers c WHERE EXISTS "
                       "(SELECT 1 FROM invoices i WHERE i.customer_id = c.id AND i.is_deleted = FALSE) "
                       "ORDER BY c.name, c.id"),
        QStringLiteral("SELECT opening_balance FROM customers WHERE id = :id"),
        QStringLiteral("UPDATE customers SET opening_balance = :ob WHERE id = :id"),
        QStringLiteral("SELECT date, invoice_no, grand_total FROM invoices "
                       "WHERE customer_id = :pid AND fy_id = :fy AND is_deleted = FALSE "
                       "AND is_cancelled = FALSE AND date BETWEEN :from AND :to "
                       "ORDER BY date, id"),
        QStringLiteral("SELECT paid_date, payment_ref, paid_amount, mode FROM ("
                       " SELECT ip.id, ip.paid_date, ip.payment_ref, ip.paid_amount, ip.mode"
                       " FROM invoice_payments ip"
                       " WHERE ip.customer_id = :pid AND ip.paid_date BETWEEN :from AND :to"
                       " UNION ALL"
                       " SELECT ip.id, ip.paid_date, ip.payment_ref, ip.paid_amount, ip.mode"
                       " FROM invoices i JOIN invoice_payments ip ON ip.invoice_id = i.id"
                       " WHERE i.customer_id = :pid AND ip.customer_id IS NULL"
                       " AND ip.paid_date BETWEEN :from AND :to"
                       ") p ORDER BY paid_date, id"),
        QStringLiteral("INSERT INTO invoice_payments (invoice_id, customer_id, paid_date, "
                       "paid_amount, mode, reference, payment_ref, tds_amount, net_amount) "
                       "VALUES (NULL, :pid, :pdate, :paid, :mode, :ref, :pref, :tds, :net)"),
        voucherSql("invoice_payments", "invoice_id", "invoices", "customer_id", "customers", "name"),
        QStringLiteral("SELECT name FROM customers WHERE id = :id"),
    };
    // Same shape as the customer set, but over purchases and purchase_payments. Bills have no
    // cancelled filter, and the party name column is company_name.
    static const Statements supplier{
        QStringLiteral("SELECT s.id, s.company_name FROM suppliers s WHERE EXISTS "
                       "(SELECT 1 FROM purchases p WHERE p.supplier_id = s.id AND p.is_deleted = FALSE) "
                       "ORDER BY s.company_name, s.id"),
        QStringLiteral("SELECT opening_balance FROM suppliers WHERE id = :id"),
        QStringLiteral("UPDATE suppliers SET opening_balance = :ob WHERE id = :id"),
        QStringLiteral("SELECT date, purchase_no, total_amount FROM purchases "
                       "WHERE supplier_id = :pid AND fy_id = :fy AND is_deleted = FALSE "
                       "AND date BETWEEN :from AND :to ORDER BY date, id"),
        QStringLiteral("SELECT paid_date, payment_ref, paid_amount, mode FROM ("
                       " SELECT pp.id, pp.paid_date, pp.payment_ref, pp.paid_amount, pp.mode"
                       " FROM purchase_payments pp"
                       " WHERE pp.supplier_id = :pid AND pp.paid_date BETWEEN :from AND :to"
                       " UNION ALL"
                       " SELECT pp.id, pp.paid_date, pp.payment_ref, pp.paid_amount, pp.mode"
                       " FROM purchases p JOIN purchase_payments pp ON pp.purchase_id = p.id"
                       " WHERE p.supplier_id = :pid AND pp.supplier_id IS NULL"
                       " AND pp.paid_date BETWEEN :from AND :to"
                       ") q ORDER BY paid_date, id"),
        QStringLiteral("INSERT INTO purchase_payments (supplier_id, purchase_id, paid_date, "
                       "paid_amount, mode, reference, payment_ref, tds_amount, net_amount) "
                       "VALUES (:pid, NULL, :pdate, :paid, :mode, :ref, :pref, :tds, :net)"),
        voucherSql("purchase_payments", "purchase_id", "purchases", "supplier_id", "suppliers",
                   "company_name"),
        QStringLiteral("SELECT company_name FROM suppliers WHERE id = :id"),
    };
    // Reuses the supplier opening, saveOpening and name texts, so job-work and purchase statements
    // read and write the same opening_balance column. Its payments have no document branch and its
    // documents have no year filter.
    static const Statements outsource{
        QStringLiteral("SELECT s.id, s.company_name FROM suppliers s WHERE EXISTS "
                       "(SELECT 1 FROM outsource_dc dc WHERE dc.supplier_id = s.id) "
                       "ORDER BY s.company_name, s.id"),
        supplier.opening,
        supplier.saveOpening,
        QStringLiteral("SELECT date, supplier_invoice_no, supplier_invoice_date, "
                       "supplier_invoice_amount FROM outsource_grn "
                       "WHERE supplier_id = :pid AND is_deleted = FALSE "
                       "AND date BETWEEN :from AND :to ORDER BY date, id"),
        QStringLiteral("SELECT paid_date, payment_ref, paid_amount, mode FROM outsource_payments "
                       "WHERE supplier_id = :pid AND paid_date BETWEEN :from AND :to "
                       "ORDER BY paid_date, id"),
        QStringLiteral("INSERT INTO outsource_payments (supplier_id, paid_date, paid_amount, "
                       "mode, reference, payment_ref, tds_amount, net_amount) "
                       "VALUES (:pid, :pdate, :paid, :mode, :ref, :pref, :tds, :net)"),
        voucherSql("outsource_payments", "grn_id", "outsource_grn", "supplier_id", "suppliers",
                   "company_name"),
        supplier.name,
    };
    // Customer breaks out, so the single return after the switch also serves any value not listed.
    switch (party) {
    case Party::Supplier:
        return supplier;
    case Party::Outsource:
        return outsource;
    case Party::Customer:
        break;
    }
    return customer;
}

// Chooses the reference counter series for savePayment and proposePaymentRef. It has the same
// customer fallback as statements().
PaymentRef::Kind refKind(Party party)
{
    switch (party) {
    case Party::Supplier:
        return PaymentRef::Kind::SupplierVoucher;
    case Party::Outsource:
        return PaymentRef::Kind::OutsourceVoucher;
    case Party::Customer:
        break;
    }
    return PaymentRef::Kind::CustomerReceipt;
}

// Binds the three placeholders that every documents and payments text uses. BETWEEN makes both
// dates inclusive.
void bindPeriod(QSqlQuery &q, int partyId, const QDate &from, const QDate &to)
{
    q.bindValue(QStringLiteral(":pid"), partyId);
    q.bindValue(QStringLiteral(":from"), from);
    q.bindValue(QStringLiteral(":to"), to);
}

// Each document becomes a debit line with credit 0, in the text's date then id order.
QList<Ledger::Transaction> documents(Party party, int partyId, int fyId, const QDate &from,
                                     const QDate &to, QSqlDatabase db)
{
    QList<Ledger::Transaction> lines;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(statements(party).documents);
    bindPeriod(q, partyId, from, to);
    if (party != Party::Outsource)
        q.bindValue(QStringLiteral(":fy"), fyId);
    // A failed exec yields an empty list, so the ledger still shows the payments and the opening
    // balance.
    if (!q.exec())
        return lines;
    const QString invoice = QStringLiteral("Invoice");
    while (q.next()) {
        // Every document gets the fixed type "Invoice". The reference and the debit are set below
        // by kind, because the column positions differ.
        Ledger::Transaction line{q.value(0).toDate(), invoice, QString(), 0, 0};
        if (party == Party::Outsource) {
            // For outsource, the supplier's invoice number and date are joined through
            // Ledger::receiptRef, and column 3 holds the amount.
            line.ref = Ledger::receiptRef(q.value(1).toString(), q.value(2).toDate());
            line.debit = q.value(3).toDouble();
        } else {
            line.ref = q.value(1).toString();
            line.debit = q.value(2).toDouble();
        }
        lines.append(line);
    }
    return lines;
}

// Each payment becomes a credit line with debit 0. Columns are 0 date, 1 reference, 2 amount and 3
// mode, and the mode text is mapped through Ledger::paymentType.
QList<Ledger::Transaction> payments(Party party, int partyId, const QDate &from,
                                    const QDate &to, QSqlDatabase db)
{
    QList<Ledger::Transaction> lines;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(statements(party).payments);
    bindPeriod(q, partyId, from, to);
    if (!q.exec())
        return lines;
    while (q.next())
        lines.append({q.value(0).toDate(), Ledger::paymentType(q.value(3).toString()),
                      q.value(1).toString(), 0, q.value(2).toDouble()});
    return lines;
}

} // namespace

// Runs the listing text directly with exec because it takes no values. A failure gives an empty
// list.
QList<PartyChoice> parties(Party party, QSqlDatabase db)
{
    QList<PartyChoice> list;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(statements(party).parties))
        return list;
    while (q.next())
        list.append({q.value(0).toInt(), q.value(1).toString()});
    return list;
}

std::optional<double> openingBalance(Party party, int partyId, QSqlDatabase db)
{
    QSqlQuery q(db);
    q.prepare(statements(party).opening);
    q.bindValue(QStringLiteral(":id"), partyId);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toDouble();
}

// Three independent reads on the same connection. One failing leaves the others' results in place.
Ledger::Fetched fetch(Party party, int partyId, int fyId, const QDate &from, const QDate &to,
                      QSqlDatabase db)
{
    Ledger::Fetched fetched;
    fetched.documents = documents(party, partyId, fyId, from, to, db);
    fetched.payments = payments(party, partyId, from, to, db);
    fetched.opening = openingBalance(party, partyId, db);
    return fetched;
}

DbResult saveOpeningBalance(Party party, int partyId, double value, QSqlDatabase db)
{
    QSqlQuery q(db);
    q.prepare(statements(party).saveOpening);
    q.bindValue(QStringLiteral(":ob"), value);
    q.bindValue(QStringLiteral(":id"), partyId);
    // execQuery's result carries the driver's text on failure.
    if (DbResult r = execQuery(q); !r)
        return r;
    // An UPDATE that matches no id still succeeds, with zero rows, so this count is what reports a
    // removed party. Outsource updates suppliers, so it gets the supplier message.
    if (q.numRowsAffected() < 1)
        return DbResult::failure(party == Party::Customer
                                     ? QStringLiteral("The customer no longer exists.")
                                     : QStringLiteral("The supplier no longer exists."));
    return DbResult::success();
}

DbResult savePayment(Party party, const NewPayment &payment, QString &ref, QSqlDatabase db)
{
    // The transaction starts before the reference is allocated, so the counter and the inserted
    // row are committed or rolled back together.
    TransactionGuard tx(db);
    if (!tx.started())
        return DbResult::failure(tx.startError());
    QString taken;
    if (DbResult r = PaymentRef::allocateCounted(refKind(party), taken, db); !r)
        return r;
    // Net is derived from the already rounded amounts, so the stored net equals the stored paid
    // minus the stored TDS. For example, paid 1000 and TDS 100 store a net of 900.
    const double paid = Money::round(payment.paid);
    const double tds = Money::round(payment.tds);
    QSqlQuery q(db);
    if (DbResult r = run(q, statements(party).savePayment,
                         {{":pid", payment.partyId},
                          {":pdate", payment.date},
                          {":paid", paid},
                          {":mode", payment.mode},
                          {":ref", payment.reference},
                          {":pref", taken},
                          {":tds", tds},
                          {":net", Money::round(paid - tds)}});
        !r) {
        // Ended before the statement is let go, so that the server can free it.
        tx.rollback();
        return r;
    }
    if (DbResult r = tx.commit(); !r)
        return r;
    // ref is written only after the commit, so on any failure the caller's string is left as it
    // was.
    ref = taken;
    return DbResult::success();
}

// Reads the next counted reference without taking it. savePayment may later allocate a different
// one.
DbResult proposePaymentRef(Party party, QString &ref, QSqlDatabase db)
{
    return PaymentRef::proposeCounted(refKind(party), ref, db);
}

std::optional<VoucherPayment> voucherPayment(Party party, const QString &ref, int partyId,
                                             QSqlDatabase db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Both a failed run and no row give nullopt. The voucher text returns at most one row, because
    // it joins one aggregate row by id.
    if (!run(q, statements(party).voucher, {{":ref", ref}, {":pid", partyId}}) || !q.next())
        return std::nullopt;
    // Columns by position are date, mode, reference, party name, gross, TDS and net.
    VoucherPayment v{q.value(0).toDate(),   q.value(1).toString(), q.value(2).toString(),
                     q.value(3).toString(), q.value(4).toDouble(), q.value(5).toDouble(),
                     q.value(6).toDouble()};
    // The name comes back empty when the chosen party is NULL or has no row in the parties table.
    // The name of partyId is then looked up, but only for a positive id.
    if (v.partyName.isEmpty() && partyId > 0) {
        QSqlQuery name(db);
        if (run(name, statements(party).name, {{":id", partyId}}) && name.next())
            v.partyName = name.value(0).toString();
    }
    return v;
}

} // namespace StatementStore
