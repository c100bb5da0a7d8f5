#pragma once

#include "common/transaction.h"

// Fills a database with one financial year of purchase bills (one in forty
// deleted) of `suppliers` suppliers, spread over the year from April 2025,
// each with `linesPerBill` lines over `items` items at the five GST rates,
// and a few lines without item.
struct PurchaseData {
    int bills = 12500;
    int linesPerBill = 4;
    int suppliers = 300;
    int items = 2000;
};

DbResult generatePurchaseData(int fyId, const PurchaseData &data);

// A fresh test database with the year "25-26" (April 2025 to March 2026),
// filled with generatePurchaseData and analysed: the year's id, or 0 when
// generating failed (said on stderr). `seconds`: how long generating took.
int fillPurchaseYear(const PurchaseData &data, double *seconds);
