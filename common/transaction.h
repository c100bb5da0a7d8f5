#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <utility>

// Outcome of a write: success, or the reason it failed (the driver's text).
struct DbResult {
    bool ok = true;
    QString error;

    static DbResult success() { return {}; }
    static DbResult failure(const QString &error) { return {false, error}; }
    explicit operator bool() const { return ok; }
};

// Runs a prepared query and reports the driver's text on failure.
DbResult execQuery(QSqlQuery &query);
// Prepares and runs a query that has no values to bind.
DbResult execStatement(QSqlQuery &query, const QString &sql);
// The driver's text for a failed query, never empty. Every failure is read
// through here, so it also tells the open guard of the query's connection
// that its transaction failed (see TransactionGuard).
QString queryError(const QSqlQuery &query);

// Prepares `sql` on `query`, binds the values to their placeholders and runs
// it: run(q, "UPDATE stock SET … WHERE item_id = :id", {{":id", id}}).
DbResult run(QSqlQuery &query, const QString &sql,
             std::initializer_list<std::pair<const char *, QVariant>> values);
// As run(), for a statement that must change exactly one row (the locked
// header of a document): any other count fails with "<refusal>: N rows would
// have changed instead of one.", and the caller rolls back.
DbResult runOnOneRow(QSqlQuery &query, const QString &sql,
                     std::initializer_list<std::pair<const char *, QVariant>> values,
                     const QString &refusal);
// The first column of every row that a statement without values gives, as
// texts (the names a completer offers); empty when the statement fails.
QStringList columnTexts(const QString &sql, QSqlDatabase db = QSqlDatabase::database());
// The id that an INSERT … RETURNING id gave back, read from `query`.
DbResult returnedId(QSqlQuery &query, int &id);
// Ids or texts as one PostgreSQL array literal, bound as a single value and
// cast in the statement: "… WHERE item_id = ANY(CAST(:ids AS int[]))".
QString idArray(const QList<int> &ids);
QString textArray(const QStringList &texts);
// Numbers likewise, each in its shortest form that reads back as the same
// double ("{1.5,0.1}"), as a bound double would be: "CAST(:qty AS numeric[])".
QString numberArray(const QList<double> &numbers);

// Fails unless a transaction is open on `db`: a transaction-level lock taken
// outside one would end with its own statement and guard nothing. `lock`
// names the lock in the reason ("The series lock").
DbResult requireTransaction(const QString &lock, QSqlDatabase db);

// One transaction on a connection: commit() ends it; a guard destroyed
// without a successful commit rolls back.
//
// A statement that fails on the guard's connection (its failure read through
// queryError(), as execQuery(), run() and the rest do) rolls the transaction
// back there and then. The server refuses every command of an aborted
// transaction, the freeing of prepared statements included, so the store's
// queries, destroyed before the guard, would leave theirs on the connection
// for good. The guard then opens a fresh transaction for whatever still runs
// before the caller returns, and refuses to commit it, naming the first
// failure.
class TransactionGuard {
public:
    enum class OnFailedStatement {
        RollBack,         // as above
        LeaveToSavepoint, // the caller rolls back to its own savepoint and goes on
    };
    explicit TransactionGuard(QSqlDatabase db = QSqlDatabase::database(),
                              OnFailedStatement onFailed = OnFailedStatement::RollBack);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    bool started() const { return m_started; }
    const QString &startError() const { return m_error; }
    DbResult commit();
    void rollback();

    // A statement failed on `query`'s connection: the innermost open guard of
    // that connection (on this thread) deals with it as its mode says.
    static void statementFailed(const QSqlQuery &query, const QString &error);

private:
    void abandon(const QString &error);

    QSqlDatabase m_db;
    OnFailedStatement m_onFailed;
    bool m_started = false;
    bool m_open = false;
    QString m_error;
    QString m_failure; // the statement that doomed the transaction
};
