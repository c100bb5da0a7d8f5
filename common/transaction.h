#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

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
