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

// A document's line table as the two statements that read it: one locking
// the stock rows of the document :doc's lines and of the items :ids, in
// item_id order, and one moving stock by :sign times each item's quantity
// on those lines. A goods receipt leaves the rows' last_updated as it was,
// and only its lines received above 0 move stock: rows written by other
// software can hold negatives, which never reached stock.
struct Lines {
    const char *lockSql;
    const char *moveSql;
};
inline constexpr Lines InvoiceLines{
    "SELECT id FROM stock WHERE item_id IN (SELECT item_id FROM invoice_items "
    "WHERE invoice_id = :doc) OR item_id = ANY(CAST(:ids AS integer[])) "
    "ORDER BY item_id FOR UPDATE",
    "UPDATE stock s SET current_stock = COALESCE(s.current_stock, 0) + :sign * d.qty, "
    "last_updated = NOW() FROM (SELECT item_id, COALESCE(SUM(qty), 0) AS qty "
    "FROM invoice_items WHERE invoice_id = :doc AND item_id IS NOT NULL GROUP BY item_id) d "
    "WHERE s.item_id = d.item_id"};
inline constexpr Lines EstimateLines{
    "SELECT id FROM stock WHERE item_id IN (SELECT item_id FROM estimate_items "
    "WHERE estimate_id = :doc) OR item_id = ANY(CAST(:ids AS integer[])) "
    "ORDER BY item_id FOR UPDATE",
    "UPDATE stock s SET current_stock = COALESCE(s.current_stock, 0) + :sign * d.qty, "
    "last_updated = NOW() FROM (SELECT item_id, COALESCE(SUM(qty), 0) AS qty "
    "FROM estimate_items WHERE estimate_id = :doc AND item_id IS NOT NULL GROUP BY item_id) d "
    "WHERE s.item_id = d.item_id"};
inline constexpr Lines GoodsReceiptLines{
    "SELECT id FROM stock WHERE item_id IN (SELECT item_id FROM outsource_grn_items "
    "WHERE grn_id = :doc) OR item_id = ANY(CAST(:ids AS integer[])) "
    "ORDER BY item_id FOR UPDATE",
    "UPDATE stock s SET current_stock = COALESCE(s.current_stock, 0) + :sign * d.qty "
    "FROM (SELECT item_id, COALESCE(SUM(received_qty), 0) AS qty FROM outsource_grn_items "
    "WHERE grn_id = :doc AND item_id IS NOT NULL AND received_qty > 0 GROUP BY item_id) d "
    "WHERE s.item_id = d.item_id"};

// Locks the stock rows of the document's stored lines and of `itemIds`, in
// item_id order, until the transaction on `db` ends.
DbResult lockRows(Lines lines, int documentId, const QList<int> &itemIds, QSqlDatabase db);

// Moves stock by the document's stored lines: `sign` -1 takes their
// quantities out, +1 puts them back. Lines without an item and items
// without a stock row move nothing; no stock row is created.
DbResult byLines(Lines lines, int documentId, int sign, QSqlDatabase db);

} // namespace StockMove
