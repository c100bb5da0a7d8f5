#pragma once

#include "masters/grid_store.h"

#include <QList>
#include <QString>

// The stock rows as the stock adjustment edits them.
namespace StockStore {

// One listed row. The figures are the database's decimal texts (a null text
// for NULL), so an Update can match them digit for digit.
struct StockRow {
    int id = 0; // stock.id
    QString name, uom;
    QString minStock, currentStock;
    bool belowMinimum = false; // min_stock > current_stock, NULL as 0
    int itemId = 0;
};

// New figures for one row: a null text leaves that figure as it is.
struct StockEdit {
    StockRow loaded;
    QString minStock, currentStock;
};

// Gives every item without a stock row one with 0 and 0.
DbResult syncFromItems();
// The stock rows with their items, or those whose name contains `search` in
// any case ("%" and "_" act as wildcards), sorted by name.
DbResult load(const QString &search, QList<StockRow> &rows);
// Writes the edited figures, each only while it still holds the loaded value:
// documents move current_stock all the time, and a stale figure written back
// would undo their movements. Rows are written in item_id order, the order in
// which every document locks stock rows, so the two never deadlock.
GridSaveReport save(const QList<StockEdit> &rows);

} // namespace StockStore
