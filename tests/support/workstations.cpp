/*
 * Simulates further workstations. run() gives work a connection of its own on a separate thread.
 * Behind keeps a transaction held while started work queues behind its locks, then rolls that
 * transaction back and collects the results. waitingForLocks counts lock requests on the test
 * database that are not yet granted, so a test can confirm the work is really blocked.
 */
#include "support/workstations.h"

#include "support/testdb.h"

#include <QTest>

#include <atomic>

namespace Workstations {

std::future<DbResult> run(Work work)
{
    static std::atomic<int> serial{0};
    // Qt connection names are process-wide and the threads run at once, so each run gets a unique
    // name.
    const QString name = QStringLiteral("workstation_%1").arg(++serial);
    const DbSettings s = TestDb::instance().settings();
    return std::async(std::launch::async, [name, s, work] {
        DbResult result;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            s.applyTo(db);
            // A failed open becomes a DbResult failure, and work is not called.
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

Behind::~Behind()
{
    // Rolled back before the wait, so work waiting on its locks can finish. Waiting first would
    // not return.
    m_held.rollback();
    for (std::future<DbResult> &started : m_started)
        if (started.valid())
            started.wait();
}

void Behind::start(Work work)
{
    m_started.push_back(run(std::move(work)));
}

bool Behind::waiting(int count)
{
    // Polls for up to ten seconds until exactly count statements are waiting. Any other count at
    // the deadline gives false.
    return QTest::qWaitFor([count] { return waitingForLocks() == count; }, 10000);
}

QList<DbResult> Behind::results()
{
    m_held.rollback();
    QList<DbResult> results;
    for (std::future<DbResult> &started : m_started)
        results.append(started.valid() ? started.get()
                                       : DbResult::failure(QStringLiteral("already read")));
    return results;
}

std::pair<DbResult, DbResult> twoAtOnce(TransactionGuard &busy, const Work &work)
{
    Behind both(busy);
    both.start(work);
    both.start(work);
    const bool bothWaited = Behind::waiting(2);
    const QList<DbResult> done = both.results();
    std::pair<DbResult, DbResult> results{done.at(0), done.at(1)};
    // Both results are collected first, so both threads end. They are then replaced when the two
    // had not both been waiting.
    if (!bothWaited)
        results = {DbResult::failure(QStringLiteral("the two workstations did not both wait")),
                   DbResult::failure(QStringLiteral("the two workstations did not both wait"))};
    return results;
}

} // namespace Workstations
