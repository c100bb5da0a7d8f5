#include "support/workstations.h"

#include "support/testdb.h"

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
            db.setHostName(s.host);
            db.setPort(s.port);
            db.setDatabaseName(s.database);
            db.setUserName(s.username);
            db.setPassword(s.password);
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

} // namespace Workstations
