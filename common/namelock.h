#pragma once

#include "common/transaction.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Locks on master names, so that documents saved at once on several
// workstations that name the same new customer, supplier or item insert it
// once: whatever may insert a name takes its lock before looking the name up,
// and the others find the row the first one wrote. Each lock is a
// transaction-level advisory lock, held until the caller's transaction on
// `db` commits or rolls back.
namespace NameLock {

enum class Table { Customers, Suppliers, Items };

// A name as its master stores it and looks it up: trimmed, letter case kept.
struct Name {
    Table table;
    QString text;
};

// Waits for the locks of all `names` (repeats taken once), in one fixed
// order of their keys, so two writers never wait for each other's. Must run
// inside a transaction (TransactionGuard) on `db`; outside one it fails and
// locks nothing.
DbResult take(const QList<Name> &names, QSqlDatabase db = QSqlDatabase::database());

// The names a document may insert, its party's and every line's item
// (`Line::itemName`), locked together before its first look-up.
template <class Line>
DbResult takeForDocument(Table partyTable, const QString &party, const QList<Line> &lines,
                         QSqlDatabase db)
{
    QList<Name> names{{partyTable, party}};
    for (const Line &line : lines)
        names.append({Table::Items, line.itemName});
    return take(names, db);
}

} // namespace NameLock
