#include "common/transaction.h"

#include <QSqlError>

QString queryError(const QSqlQuery &query)
{
    const QSqlError err = query.lastError();
    QString text = err.databaseText().trimmed();
    if (text.isEmpty())
        text = err.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("The statement failed.");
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

TransactionGuard::TransactionGuard(QSqlDatabase db) : m_db(std::move(db))
{
    m_started = m_db.transaction();
    m_open = m_started;
    if (!m_started) {
        m_error = m_db.lastError().text().trimmed();
        if (m_error.isEmpty())
            m_error = QStringLiteral("Could not start a transaction.");
    }
}

TransactionGuard::~TransactionGuard()
{
    if (m_open)
        m_db.rollback();
}

DbResult TransactionGuard::commit()
{
    if (!m_open)
        return DbResult::failure(m_error.isEmpty() ? QStringLiteral("No open transaction.")
                                                   : m_error);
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
