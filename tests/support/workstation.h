#pragma once

#include "common/transaction.h"

#include <QSqlDatabase>
#include <functional>
#include <future>

// Runs `work` on a connection of its own in another thread: a further
// workstation, which the test can let wait on a lock while the main thread
// goes on.
std::future<DbResult> onAnotherWorkstation(std::function<DbResult(QSqlDatabase)> work);

// How many statements on the test database wait for a lock right now, asked
// on `conn` (the default connection unless given).
int waitingForLocks(QSqlDatabase conn = QSqlDatabase());
