#pragma once

#include "common/transaction.h"

#include <QList>
#include <QSqlDatabase>

// Stock moved by a document's stored lines (tax invoice, estimate, goods
// receipt): existing
// stock rows only, each changed in place by one statement, so that movements
// from several workstations all count. A document that moves stock first
// locks the rows it will touch, in item order, so that two documents moving
// the same items wait for each other instead of deadlocking.
namespace StockMove {

// A document's line table, the column naming its document and the one
// holding the quantity that moves. The names are fixed here and never come
// from input. A goods receipt leaves the rows' last_updated as it was.
struct Lines {
    const char *table;
    const char *documentColumn;
    const char *qtyColumn = "qty";
    bool stampsLastUpdated = true;
};
inline constexpr Lines InvoiceLines{"invoice_items", "invoice_id"};
inline constexpr Lines EstimateLines{"estimate_items", "estimate_id"};
inline constexpr Lines GoodsReceiptLines{"outsource_grn_items", "grn_id", "received_qty", false};

// Locks the stock rows of the document's stored lines and of `itemIds`, in
// item_id order, until the transaction on `db` ends.
DbResult lockRows(Lines lines, int documentId, const QList<int> &itemIds, QSqlDatabase db);

// Moves stock by the document's stored lines: `sign` -1 takes their
// quantities out, +1 puts them back. Lines without an item and items
// without a stock row move nothing; no stock row is created.
DbResult byLines(Lines lines, int documentId, int sign, QSqlDatabase db);

} // namespace StockMove
