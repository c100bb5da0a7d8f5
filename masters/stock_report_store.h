#pragma once

#include "common/transaction.h"

#include <QList>
#include <QPair>
#include <QString>

class QSqlQuery;

// A month's stock movements, rebuilt from the documents: purchase bills add,
// tax invoices that are neither deleted nor cancelled and estimates that
// reduce stock subtract. Lines without an item are not counted.
namespace StockReportStore {

struct Request {
    int year = 0;
    int month = 0;          // 1 to 12
    bool additions = true;  // purchase bills
    bool reductions = true; // invoices and stock-reducing estimates
    QString search;         // part of the item name, any case ("%" and "_" are wildcards)
};

// One item with at least one counted line in the month.
struct ItemMovement {
    int itemId = 0;
    QString name;
    QList<QPair<int, double>> days; // day of the month -> net quantity; days that net to 0 left out
    double total = 0;               // the month's net quantity
};

// The items in name order. One statement, grouped by item and day.
DbResult load(const Request &request, QList<ItemMovement> &items);
// That statement, prepared and bound: rows of item id, name, day, the day's
// net quantity and the item's month total, ordered by name and day.
void prepare(QSqlQuery &query, const Request &request);

} // namespace StockReportStore
