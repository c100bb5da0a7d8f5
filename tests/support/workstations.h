#pragma once

#include "common/transaction.h"

#include <QList>
#include <QSqlDatabase>
#include <functional>
#include <future>
#include <utility>
#include <vector>

// More workstations on the test database, for tests of saves at once.
namespace Workstations {

// What a workstation does on its own connection.
using Work = std::function<DbResult(QSqlDatabase)>;

// Runs `work` on a connection of its own in another thread: a third or a
// fourth workstation, which the test can let wait on a lock held on
// TestDb::other():
//   auto saving = Workstations::run([](QSqlDatabase db) { return save(db); });
std::future<DbResult> run(Work work);

// How many statements of the test database wait for a lock now, asked on
// `conn` (the default connection unless given: a workstation's thread asks
// on its own).
int waitingForLocks(QSqlDatabase conn = QSqlDatabase());

// Workstations started behind a transaction the test holds, usually on
// TestDb::other(). However the test function ends, a failed check included,
// the held transaction is rolled back before the workstations are waited
// for, so none is left waiting for a lock that nobody will release: a
// failure ends at once with its message. Declare it after the held guard
// and after whatever the workstations' work refers to:
//   TransactionGuard busy(TestDb::other());
//   Workstations::Behind saves(busy);
//   saves.start(save);
//   QTRY_COMPARE_WITH_TIMEOUT(Workstations::waitingForLocks(), 1, 10000);
//   const QList<DbResult> results = saves.results();
class Behind {
public:
    explicit Behind(TransactionGuard &held) : m_held(held) {}
    ~Behind();
    Behind(const Behind &) = delete;
    Behind &operator=(const Behind &) = delete;

    // Runs `work` as run() does.
    void start(Work work);
    // True once `count` statements wait for a lock; false after ten seconds.
    static bool waiting(int count);
    // Rolls the held transaction back, unless the test ended it already, and
    // waits for the workstations: their results, in the order started.
    QList<DbResult> results();

private:
    TransactionGuard &m_held;
    std::vector<std::future<DbResult>> m_started;
};

// Two workstations doing `work` at once behind a lock that `busy` (a
// transaction on TestDb::other()) holds: both start and wait for the lock,
// then `busy` rolls back and both go on. Their results, or failures when
// they did not both come to wait within ten seconds.
std::pair<DbResult, DbResult> twoAtOnce(TransactionGuard &busy, const Work &work);

} // namespace Workstations
