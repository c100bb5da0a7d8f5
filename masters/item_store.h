#pragma once

#include "masters/grid_store.h"

#include <QList>
#include <QString>

// The items as the item master edits them.
namespace ItemStore {

// A null text stands for NULL. The rate and the GST rate are the database's
// decimal texts, so the stored digits come back unchanged.
struct Item {
    int id = 0;
    QString name, code, uom, rate, taxPercent;
};
using ItemEdit = RowEdit<Item>;

// Every item, or those whose name contains `search` in any case ("%" and "_"
// act as wildcards), sorted by name.
DbResult load(const QString &search, QList<Item> &items);
// Inserts the new rows and updates the others by id, each only while it
// still holds the loaded values.
GridSaveReport save(const QList<ItemEdit> &rows);

// A stored rate as shown: 2 decimals, NULL as 0.00.
QString shownRate(const QString &stored);
// A stored GST rate as the combo shows it: no trailing zeros ("18.00" is
// "18", "12.50" is "12.5"); NULL as an empty text.
QString shownGstRate(const QString &stored);

} // namespace ItemStore
