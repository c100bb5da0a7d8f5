#pragma once

#include "common/transaction.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The party a document names in its header: a customer (tax invoice) or a
// supplier (purchase bill). The entry windows look it up by name or GSTIN to
// fill their party block, offer the names and GSTINs in their completers and
// the parties in their list filter, and write the block back on saving.
// Reads treat a failed statement as "nothing found".
namespace DocumentParty {

enum class Kind { Customer, Supplier };

// The party block of a document header.
struct Block {
    QString name;
    QString gstNo;
    QString address;
    QString phone;
    QString email;
    QString vendorId;
    QString type; // "Local" or "IGST" as stored; any other value counts as Local
};

// The block in the columns of the current row of a query: the party's id at
// `idColumn` (NULL: no party), then name, GSTIN, address, phone, e-mail,
// vendor id and type.
std::optional<Block> blockAt(const QSqlQuery &query, int idColumn);

// The party of that name (the first one found).
std::optional<Block> byName(Kind kind, const QString &name);
// The first party holding that GSTIN.
std::optional<Block> byGstin(Kind kind, const QString &gstin);
// Every name, and every GSTIN that is not empty, sorted: the completers.
QStringList names(Kind kind);
QStringList gstins(Kind kind);
// Every party as (id, name), by name: the list filters.
QList<std::pair<int, QString>> choices(Kind kind);

// Writes the block into every party of its name (website and opening
// balance untouched; the type too when `keepType`), or inserts the party
// when there is none. Gives the first such party's id and whether it was
// inserted. Runs inside the caller's transaction, which holds the name's
// lock (NameLock) so that two documents naming a new party insert it once.
DbResult upsert(Kind kind, const Block &block, bool keepType, int &id, bool &inserted,
                QSqlDatabase db);

} // namespace DocumentParty
