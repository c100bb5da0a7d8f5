#pragma once

#include "common/transaction.h"

#include <QDate>

// Fills a database with a year of job-work challans for `suppliers`
// suppliers, spread over the year, a few deleted, with target dates around
// the server's date; three in four have a goods receipt a week later with a
// rating and a supplier invoice, and two in three of those receipts a
// payment (some in part), beside payments on account.
struct OutsourceData {
    int challans = 20000;
    int suppliers = 300;
    QDate start; // the financial year's first day
};

DbResult generateOutsourceData(int fyId, const OutsourceData &data);

// A fresh test database with the year "25-26" from data.start, filled with
// generateOutsourceData and analysed: the year's id, or 0 when generating
// failed (said on stderr). `seconds`: how long generating took.
int fillOutsourceYear(const OutsourceData &data, double *seconds);
