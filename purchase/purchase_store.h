#pragma once

#include "common/document_list.h"
#include "common/document_party.h"
#include "common/transaction.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <utility>

// Purchase bills in the database: listing and loading them. The reads treat
// a failed statement as "nothing found".
namespace PurchaseStore {

using SupplierBlock = DocumentParty::Block;

// ---- Listing and loading ----------------------------------------------------------

// The year's bills that are not deleted, newest date first; optionally one
// supplier's (id above 0) and dated between `from` and `to`, both included.
// The amount is the stored total.
QList<DocumentList::Row> listBills(int fyId, const DocumentList::Filter &filter = {});

// A stored line as the form shows it: the item master's name, code and unit
// (empty for a line without item), quantity and rate with their stored
// digits and at least 3 decimals, the GST rate as the combo writes it.
struct LoadedLine {
    QString itemName;
    QString hsnCode;
    QString qty;
    QString uom;
    QString rate;
    QString taxPercent;
};

struct LoadedBill {
    QString purchaseNo;
    QDate date;
    std::optional<SupplierBlock> supplier; // none when the bill names no supplier
    QList<LoadedLine> lines;               // in the order they were written
    bool hasLinesWithoutItem = false;
};
// Nothing when the bill no longer exists.
std::optional<LoadedBill> loadBill(int purchaseId);

} // namespace PurchaseStore
