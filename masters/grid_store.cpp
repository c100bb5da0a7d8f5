/*
 * Provides the shared save loop of the master grids and the text helpers for their values.
 * saveGridRows opens one transaction, takes the name locks, then writes each row behind its own
 * savepoint and collects the failures. The text helpers keep NULL and empty text apart between the
 * database, the cells and the bound values.
 */
#include "masters/grid_store.h"

#include "common/typednumber.h"

const QString kChangedMeanwhile =
    QStringLiteral("changed since the list was loaded (on another workstation or by a saved document); not overwritten");

static const QString kSavepoint = QStringLiteral("SAVEPOINT grid_row");
static const QString kRelease = QStringLiteral("RELEASE SAVEPOINT grid_row");
static const QString kRollbackTo = QStringLiteral("ROLLBACK TO SAVEPOINT grid_row");

GridSaveReport saveGridRows(int count, const std::function<QString(int)> &label,
                            const std::function<DbResult(QSqlQuery &, int)> &write,
                            const QList<NameLock::Name> &names)
{
    GridSaveReport report;
    // With no rows, no transaction is opened and the report stays empty.
    if (count == 0)
        return report;
    TransactionGuard guard(QSqlDatabase::database(),
                           TransactionGuard::OnFailedStatement::LeaveToSavepoint);
    if (!guard.started()) {
        report.notSaved << QStringLiteral("No row was saved: ") + guard.startError();
        return report;
    }
    // The locks are taken before any row is written; if taking them fails, no row is tried.
    if (const DbResult locked = NameLock::take(names); !locked) {
        report.notSaved << QStringLiteral("No row was saved: ") + locked.error;
        return report;
    }
    int written = 0;
    for (int i = 0; i < count; ++i) {
        // The row's query outlives the rollback, so freeing it never meets an aborted transaction.
        QSqlQuery query;
        // The savepoint statements run on their own query, apart from the row's.
        QSqlQuery mark;
        DbResult result = execStatement(mark, kSavepoint);
        if (result)
            result = write(query, i);
        if (result)
            result = execStatement(mark, kRelease);
        if (result) {
            ++written;
            continue;
        }
        // Rolling back to the savepoint undoes only this row; the name is reused, so the next row
        // sets it again.
        execStatement(mark, kRollbackTo);
        report.notSaved << label(i) + QStringLiteral(": ") + result.error;
    }
    const DbResult committed = guard.commit();
    if (!committed) {
        // A failed commit replaces the per-row lines with one line, and `written` stays 0.
        report.notSaved = {QStringLiteral("No row was saved: ") + committed.error};
        return report;
    }
    report.written = written;
    return report;
}

DbResult execGuarded(QSqlQuery &query)
{
    const DbResult result = execQuery(query);
    // No row affected means the loaded values no longer match.
    if (result && query.numRowsAffected() == 0)
        return DbResult::failure(kChangedMeanwhile);
    return result;
}

QVariant textValue(const QString &text)
{
    // A null QVariant of string type binds as NULL text.
    return text.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

QString storedText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    const QString text = value.toString();
    // A non-null value that reads as a null text becomes an empty, non-null one.
    return text.isNull() ? QString(QLatin1String("")) : text;
}

QString filledText(const QString &cell)
{
    const QString text = cell.trimmed();
    return text.isEmpty() ? QString(QLatin1String("")) : text;
}

QString keptText(const QString &loaded, const QString &cell, bool newRow)
{
    const QString text = filledText(cell);
    // On a stored row whose loaded value was NULL, a blank cell stays NULL; a new row stores ""
    // instead.
    return (text.isEmpty() && !newRow && loaded.isNull()) ? QString() : text;
}

QString typedNumber(const QString &cell)
{
    const std::optional<double> value = TypedNumber::read(cell);
    // E.g. "12.50" gives "12.5"; a text that is no number gives "0".
    return value ? QString::number(*value, 'g', 15) : QStringLiteral("0");
}
