#pragma once

#include "common/transaction.h"

#include <QSqlDatabase>
#include <functional>
#include <future>
#include <utility>

// More workstations on the test database, for tests of saves at once.
namespace Workstations {

// Runs `work` on a connection of its own in another thread: a third or a
// fourth workstation, which the test can let wait on a lock held on
// TestDb::other():
//   auto saving = Workstations::run([](QSqlDatabase db) { return save(db); });
std::future<DbResult> run(std::function<DbResult(QSqlDatabase)> work);

// How many statements of the test database wait for a lock now, asked on
// `conn` (the default connection unless given: a workstation's thread asks
// on its own).
int waitingForLocks(QSqlDatabase conn = QSqlDatabase());

// Two workstations doing `work` at once behind a lock that `busy` (a
// transaction on TestDb::other()) holds: both start and wait for the lock,
// then `busy` rolls back and both go on. Their results, or failures when
// they did not both come to wait within ten seconds.
std::pair<DbResult, DbResult> twoAtOnce(TransactionGuard &busy,
                                        const std::function<DbResult(QSqlDatabase)> &work);

} // namespace Workstations
