#include "common/serieslock.h"

#include <QSqlQuery>

namespace SeriesLock {
namespace {
// High half of the first key: keeps these locks apart from any other
// advisory lock a tool might take on the same database.
constexpr int kSpace = 0x4B560000;
} // namespace

DbResult take(Series series, int key, QSqlDatabase db)
{
    QSqlQuery q(db);
    // Outside a transaction the lock would end with its own statement and
    // guard nothing; a savepoint is refused there, so it tells the two apart.
    if (!q.exec(QStringLiteral("SAVEPOINT series_lock; RELEASE SAVEPOINT series_lock")))
        return DbResult::failure(
            QStringLiteral("The series lock must be taken inside a transaction (%1).")
                .arg(queryError(q)));
    q.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(:space, :key)"));
    q.bindValue(QStringLiteral(":space"), kSpace | static_cast<int>(series));
    q.bindValue(QStringLiteral(":key"), key);
    return execQuery(q);
}

} // namespace SeriesLock
