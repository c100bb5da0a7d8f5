#pragma once

#include "common/transaction.h"

#include <QDate>

// Fills a database with the stock documents of a working firm: items, then
// purchase bills, tax invoices and estimates month by month. A few invoices
// are cancelled or deleted and half the estimates leave stock alone, as in
// real data, so the report's filters have something to drop.
struct StockData {
    int items = 2000;
    int linesPerMonth = 20000; // document lines dated in each month
    int linesPerDocument = 5;
    QDate firstMonth;          // the first day of the first month
    int months = 1;
};

DbResult generateStockData(const StockData &data);
