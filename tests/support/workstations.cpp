#include "support/workstations.h"

#include "support/testdb.h"

#include <QTest>

#include <atomic>

namespace Workstations {

std::future<DbResult> run(std::function<DbResult(QSqlDatabase)> work)
{
    static std::atomic<int> serial{0};
    const QString name = QStringLiteral("workstation_%1").arg(++serial);
    const DbSettings s = TestDb::instance().settings();
    return std::async(std::launch::async, [name, s, work] {
        DbResult result;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            s.applyTo(db);
            result = db.open() ? work(db) : DbResult::failure(QStringLiteral("no connection"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return result;
    });
}

int waitingForLocks(QSqlDatabase conn)
{
    return TestDb::scalar("SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a "
                          "ON a.pid = l.pid WHERE NOT l.granted AND a.datname = current_database()",
                          {}, conn)
        .toInt();
}

std::pair<DbResult, DbResult> twoAtOnce(TransactionGuard &busy,
                                        const std::function<DbResult(QSqlDatabase)> &work)
{
    auto first = run(work);
    auto second = run(work);
    const bool bothWaited = QTest::qWaitFor([] { return waitingForLocks() == 2; }, 10000);
    busy.rollback();
    std::pair<DbResult, DbResult> results{first.get(), second.get()};
    if (!bothWaited)
        results = {DbResult::failure(QStringLiteral("the two workstations did not both wait")),
                   DbResult::failure(QStringLiteral("the two workstations did not both wait"))};
    return results;
}

} // namespace Workstations
