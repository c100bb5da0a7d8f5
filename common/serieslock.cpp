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
    if (DbResult r = requireTransaction(QStringLiteral("The series lock"), db); !r)
        return r;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(:space, :key)"));
    q.bindValue(QStringLiteral(":space"), kSpace | static_cast<int>(series));
    q.bindValue(QStringLiteral(":key"), key);
    return execQuery(q);
}

} // namespace SeriesLock
