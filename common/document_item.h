#pragma once

#include "common/transaction.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// The item master as the document entry windows use it: the item a line
// names, the names their item completers offer, and the items a saved
// document writes back. Reads treat a failed statement as "nothing found".
namespace DocumentItem {

// What the master holds for an item name (the first item of that name).
struct Item {
    QString code;
    QString uom;
    double taxPercent = 0;
    double rate = 0; // 0 when NULL
};
std::optional<Item> find(const QString &name);
// Every item name, sorted.
QStringList names();

// One line's item as a document writes it into the master.
struct Values {
    QString name; // trimmed, not empty
    QString code;
    QString uom;
    double rate = 0;
    double taxPercent = 0;
};
// Whether an item that exists takes the line's code too (a new item always does).
enum class Code { Written, KeptWhenFound };

// Writes each line's unit, rate and GST rate (and code) into the first item
// of its name, or inserts the item; gives the ids in line order. Items are
// written in name order (lines of one name in line order, so the last one's
// values stay), so that two documents naming the same items lock them in
// the same order. Runs inside the caller's transaction, which holds the
// names' locks (NameLock) so that a new item is inserted once.
DbResult upsertAll(const QList<Values> &lines, Code code, QList<int> &itemIds, QSqlDatabase db);

} // namespace DocumentItem
