#pragma once

#include "common/transaction.h"

#include <QSqlDatabase>
#include <functional>
#include <future>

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

} // namespace Workstations
