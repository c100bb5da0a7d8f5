#pragma once

#include "common/transaction.h"

#include <QSqlDatabase>

// Locks that make document numbers and payment references unique when
// several workstations save at once. Each lock is a transaction-level
// advisory lock: it is held from take() until the caller's transaction on
// `db` commits or rolls back, so the number is chosen and the row written
// while no other workstation can choose the same one.
namespace SeriesLock {

// One lock space per numbered series; the values are part of the lock keys
// that every workstation uses, so they never change.
enum class Series : int {
    TaxInvoice = 1,
    Estimate = 2,
    PurchaseOrder = 3,
    DeliveryChallan = 4,
    GoodsReceipt = 5,
    CustomerReceipt = 6,
    SupplierVoucher = 7,
    OutsourceVoucher = 8,
};

// Waits for the lock of `series` for `key` (the financial year's id for
// yearly series, 0 for the payment references). Must run inside a
// transaction (TransactionGuard) on `db`; outside one it fails and locks
// nothing.
DbResult take(Series series, int key, QSqlDatabase db = QSqlDatabase::database());

} // namespace SeriesLock
