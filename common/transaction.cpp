/*
 * Turns Qt SQL failures into DbResult values carrying the server's message, and tracks each
 * thread's open TransactionGuards. Every failure reported through queryError goes to the innermost
 * open guard on the same driver. A RollBack guard then rolls back, keeps the first error and opens
 * a fresh transaction, so later statements are discarded and commit reports that error. A guard
 * left open rolls back when destroyed.
 */
#include "common/transaction.h"

#include <QList>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>

namespace {
// The guards whose transaction is open, innermost last.
thread_local QList<TransactionGuard *> openGuards;
} // namespace

QString queryError(const QSqlQuery &query)
{
    // Prefers the server's text, then the driver's text, then a fixed sentence, so an error is
    // never empty.
    const QSqlError err = query.lastError();
    QString text = err.databaseText().trimmed();
    if (text.isEmpty())
        text = err.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("The statement failed.");
    // Every failure reported here reaches the guards; this is how a failed statement abandons the
    // enclosing transaction.
    TransactionGuard::statementFailed(query, text);
    return text;
}

DbResult execQuery(QSqlQuery &query)
{
    if (query.exec())
        return DbResult::success();
    return DbResult::failure(queryError(query));
}

DbResult execStatement(QSqlQuery &query, const QString &sql)
{
    if (query.exec(sql))
        return DbResult::success();
    return DbResult::failure(queryError(query));
}

DbResult requireTransaction(const QString &lock, QSqlDatabase db)
{
    // A savepoint is refused outside a transaction, so it tells the two apart.
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SAVEPOINT in_transaction; RELEASE SAVEPOINT in_transaction")))
        return DbResult::success();
    return DbResult::failure(QStringLiteral("%1 must be taken inside a transaction (%2).")
                                 .arg(lock, queryError(q)));
}

TransactionGuard::TransactionGuard(QSqlDatabase db, OnFailedStatement onFailed)
    : m_db(std::move(db)), m_onFailed(onFailed)
{
    // Only a guard whose transaction started joins openGuards; a failed start keeps its reason for
    // commit to report.
    m_started = m_db.transaction();
    m_open = m_started;
    if (m_started) {
        openGuards.append(this);
    } else {
        m_error = m_db.lastError().text().trimmed();
        if (m_error.isEmpty())
            m_error = QStringLiteral("Could not start a transaction.");
    }
}

TransactionGuard::~TransactionGuard()
{
    // The guard leaves openGuards first. Any transaction still open, including one reopened by
    // abandon, is rolled back.
    openGuards.removeOne(this);
    if (m_open)
        m_db.rollback();
}

void TransactionGuard::statementFailed(const QSqlQuery &query, const QString &error)
{
    // Searches from the innermost guard and stops at the first open one on the query's driver, so
    // outer guards on that connection are never told. A guard not set to RollBack keeps its
    // transaction but still ends the search.
    for (auto it = openGuards.crbegin(); it != openGuards.crend(); ++it) {
        TransactionGuard *guard = *it;
        if (guard->m_open && guard->m_db.driver() == query.driver()) {
            if (guard->m_onFailed == OnFailedStatement::RollBack)
                guard->abandon(error);
            return;
        }
    }
}

void TransactionGuard::abandon(const QString &error)
{
    // Only the first error is kept, so commit reports the failure that started it.
    if (m_failure.isEmpty())
        m_failure = error;
    m_db.rollback();
    // Whatever still runs lands in a transaction that can only roll back.
    m_open = m_db.transaction();
}

DbResult TransactionGuard::commit()
{
    // A recorded failure overrides commit: the reopened transaction is rolled back and the first
    // error is returned.
    if (!m_failure.isEmpty()) {
        rollback();
        return DbResult::failure(m_failure);
    }
    if (!m_open)
        return DbResult::failure(m_error.isEmpty() ? QStringLiteral("No open transaction.")
                                                   : m_error);
    // Cleared before committing, so a failed commit is rolled back here once and the destructor
    // does not roll back again.
    m_open = false;
    if (m_db.commit())
        return DbResult::success();
    const QString err = m_db.lastError().text().trimmed();
    m_db.rollback();
    return DbResult::failure(err.isEmpty() ? QStringLiteral("The commit failed.") : err);
}

void TransactionGuard::rollback()
{
    if (m_open) {
        m_open = false;
        m_db.rollback();
    }
}

DbResult run(QSqlQuery &query, const QString &sql,
             std::initializer_list<std::pair<const char *, QVariant>> values)
{
    if (!query.prepare(sql))
        return DbResult::failure(queryError(query));
    for (const auto &[name, value] : values)
        query.bindValue(QLatin1String(name), value);
    return execQuery(query);
}

DbResult runOnOneRow(QSqlQuery &query, const QString &sql,
                     std::initializer_list<std::pair<const char *, QVariant>> values,
                     const QString &refusal)
{
    if (DbResult r = run(query, sql, values); !r)
        return r;
    // Example: an UPDATE that matches 0 or 2 rows fails with the refusal and the count. This
    // function does not undo the change itself.
    if (query.numRowsAffected() != 1)
        return DbResult::failure(QStringLiteral("%1: %2 rows would have changed instead of one.")
                                     .arg(refusal)
                                     .arg(query.numRowsAffected()));
    return DbResult::success();
}

QStringList columnTexts(const QString &sql, QSqlDatabase db)
{
    QStringList values;
    QSqlQuery q(db);
    // A failed query gives an empty list and goes past queryError, so it abandons no guard.
    if (q.exec(sql))
        while (q.next())
            values << q.value(0).toString();
    return values;
}

DbResult returnedId(QSqlQuery &query, int &id)
{
    if (!query.next())
        return DbResult::failure(QStringLiteral("The server returned no id for the new row."));
    id = query.value(0).toInt();
    return DbResult::success();
}

QString idArray(const QList<int> &ids)
{
    QStringList texts;
    for (int id : ids)
        texts << QString::number(id);
    // Builds an array literal: ids 3 and 17 give "{3,17}", and an empty list gives "{}".
    return QLatin1Char('{') + texts.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString numberArray(const QList<double> &numbers)
{
    QStringList texts;
    for (double n : numbers)
        texts << QString::number(n, 'g', QLocale::FloatingPointShortest);
    return QLatin1Char('{') + texts.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString textArray(const QStringList &texts)
{
    // Every element quoted, its backslashes and double quotes escaped, so
    // that commas, braces, blanks and NULL mean nothing inside it.
    QStringList quoted;
    for (QString text : texts) {
        text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        text.replace(QLatin1Char('"'), QLatin1String("\\\""));
        quoted << QLatin1Char('"') + text + QLatin1Char('"');
    }
    return QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}');
}
