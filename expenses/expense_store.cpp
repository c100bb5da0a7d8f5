/*
 * Reads and writes the expense tables through Qt SQL prepared statements. Reads run on the default
 * connection without a transaction. Each write opens a TransactionGuard on the given connection
 * and reaches guard.commit() only after every statement succeeded; any earlier return leaves
 * without committing. bindDraft maps a Draft's single amount and credit flag onto the two amount
 * columns. writeOne carries the id-keyed path shared by update and remove, including the `found`
 * report.
 */
#include "expenses/expense_store.h"

#include <QSqlQuery>
#include <QVariant>

namespace ExpenseStore {
namespace {
void bindDraft(QSqlQuery &q, const Draft &d)
{
    q.bindValue(QStringLiteral(":date"), d.date);
    q.bindValue(QStringLiteral(":heading"), d.heading);
    q.bindValue(QStringLiteral(":details"), d.details);
    // One column gets the amount and the other gets 0.0. For example, a credit Draft of 500 binds
    // debit 0.0 and credit 500, keeping the rule that only one amount is above 0.
    q.bindValue(QStringLiteral(":debit"), d.credit ? 0.0 : d.amount);
    q.bindValue(QStringLiteral(":credit"), d.credit ? d.amount : 0.0);
}

// Runs a write on one row by id in its own transaction.
DbResult writeOne(QSqlDatabase db, const QString &sql, int id, const Draft *draft, bool &found)
{
    // Set first, so every failure return leaves `found` false.
    found = false;
    TransactionGuard guard(db);
    if (!guard.started())
        return DbResult::failure(guard.startError());
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return DbResult::failure(queryError(q));
    if (draft)
        bindDraft(q, *draft);
    q.bindValue(QStringLiteral(":id"), id);
    if (DbResult r = execQuery(q); !r)
        return r;
    // An id that matches no row affects 0 rows. The commit still runs, so that case returns
    // success with `found` false, and callers must check both.
    found = q.numRowsAffected() > 0;
    return guard.commit();
}
} // namespace

QStringList headings()
{
    return columnTexts(QStringLiteral("SELECT name FROM expense_headings ORDER BY name"));
}

QStringList detailTexts()
{
    return columnTexts(
        QStringLiteral("SELECT DISTINCT details FROM expenses WHERE details != '' ORDER BY details"));
}

DbResult list(int fyId, const QDate &from, const QDate &to, const QString &heading,
              QList<ExpenseLedger::Expense> &entries)
{
    // Cleared before querying, so a failed query returns an empty list and never stale entries.
    entries.clear();
    QSqlQuery q;
    q.setForwardOnly(true);
    // COALESCE turns a NULL amount into 0, so each Expense gets numeric debit and credit values.
    q.prepare(QStringLiteral(
        "SELECT id, date, heading, details, COALESCE(debit_amount, 0), COALESCE(credit_amount, 0) "
        "FROM expenses WHERE fy_id = :fy AND date BETWEEN :from AND :to "
        "AND (:all OR heading = :heading) ORDER BY date ASC, id ASC"));
    q.bindValue(QStringLiteral(":fy"), fyId);
    q.bindValue(QStringLiteral(":from"), from);
    q.bindValue(QStringLiteral(":to"), to);
    // When `heading` is empty, `:all` is true and the OR matches every row, so one statement
    // serves both the filtered and the unfiltered list.
    q.bindValue(QStringLiteral(":all"), heading.isEmpty());
    q.bindValue(QStringLiteral(":heading"), heading);
    if (DbResult r = execQuery(q); !r)
        return r;
    while (q.next()) {
        ExpenseLedger::Expense e;
        e.id = q.value(0).toInt();
        e.date = q.value(1).toDate();
        e.heading = q.value(2).toString();
        e.details = q.value(3).toString();
        e.debit = q.value(4).toDouble();
        e.credit = q.value(5).toDouble();
        entries << e;
    }
    return DbResult::success();
}

DbResult save(int fyId, const Draft &draft, QSqlDatabase db)
{
    TransactionGuard guard(db);
    if (!guard.started())
        return DbResult::failure(guard.startError());
    QSqlQuery heading(db);
    // ON CONFLICT DO NOTHING lets an already known heading pass without error. Because it runs
    // inside the same transaction, a failed expense insert also leaves the new heading
    // uncommitted.
    heading.prepare(QStringLiteral(
        "INSERT INTO expense_headings (name) VALUES (:name) ON CONFLICT DO NOTHING"));
    heading.bindValue(QStringLiteral(":name"), draft.heading);
    if (DbResult r = execQuery(heading); !r)
        return r;
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO expenses (date, heading, details, debit_amount, credit_amount, fy_id) "
        "VALUES (:date, :heading, :details, :debit, :credit, :fy)"));
    bindDraft(q, draft);
    q.bindValue(QStringLiteral(":fy"), fyId);
    if (DbResult r = execQuery(q); !r)
        return r;
    return guard.commit();
}

DbResult update(int id, const Draft &draft, bool &found, QSqlDatabase db)
{
    // Sharing writeOne means update and remove report a vanished id the same way, through `found`.
    return writeOne(db,
                    QStringLiteral("UPDATE expenses SET date = :date, heading = :heading, "
                                   "details = :details, debit_amount = :debit, "
                                   "credit_amount = :credit WHERE id = :id"),
                    id, &draft, found);
}

DbResult remove(int id, bool &found, QSqlDatabase db)
{
    return writeOne(db, QStringLiteral("DELETE FROM expenses WHERE id = :id"), id, nullptr, found);
}

} // namespace ExpenseStore
