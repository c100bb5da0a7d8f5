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
// The driver's text for a failed query, never empty.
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
class TransactionGuard {
public:
    explicit TransactionGuard(QSqlDatabase db = QSqlDatabase::database());
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    bool started() const { return m_started; }
    const QString &startError() const { return m_error; }
    DbResult commit();
    void rollback();

private:
    QSqlDatabase m_db;
    bool m_started = false;
    bool m_open = false;
    QString m_error;
};
