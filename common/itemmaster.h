#pragma once

#include "common/transaction.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

// Reads of the item master that the document stores share.
namespace ItemMaster {

// The id of the first item (lowest id) of each name, in the order of
// `names`; -1 for a name the master lacks. One statement for all names.
DbResult idsByName(const QStringList &names, QList<int> &ids,
                   QSqlDatabase db = QSqlDatabase::database());

} // namespace ItemMaster
