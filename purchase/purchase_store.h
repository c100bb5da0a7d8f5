#pragma once

#include "common/document_list.h"
#include "common/document_party.h"
#include "common/storeddigits.h"
#include "common/transaction.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <optional>
#include <utility>

struct PurchaseRow;

// Purchase bills in the database: saving, updating, deleting, listing and
// loading them, and the purchase register. The list treats a failed
// statement as "nothing found"; loading a bill and every write report the
// driver's text, and every write runs in one transaction.
namespace PurchaseStore {

using SupplierBlock = DocumentParty::Block;

// One line of the form: a row whose item name is not empty.
struct BillLine {
    QString itemName; // trimmed
    QString hsnCode;  // trimmed; written only into a new item
    double qty = 0;
    QString uom;
    double rate = 0;
    double taxPercent = 0;
};

// The bill as the form holds it.
struct BillDraft {
    QString purchaseNo;     // the supplier's own bill number, trimmed, not empty
    QDate date;
    SupplierBlock supplier; // name trimmed and not empty; type "Local" or "IGST"
    double totalAmount = 0; // the net total the form shows
    QList<BillLine> lines;
};

struct SavedBill {
    int id = -1;
    bool supplierInserted = false;
};

// Saves a new bill of the year with its supplier, items, lines and stock,
// all or nothing. Bill numbers are the suppliers' own: the same number may
// be saved twice.
DbResult saveBill(int fyId, const BillDraft &draft, SavedBill &saved,
                  QSqlDatabase db = QSqlDatabase::database());

// Rewrites a saved bill (supplier, number, date, total, lines; the year
// stays): its old lines leave stock and the new ones enter it. Refused when
// the bill is gone or flagged deleted, and when it holds a line without an
// item, which the form cannot write back.
DbResult updateBill(int purchaseId, const BillDraft &draft, SavedBill &saved,
                    QSqlDatabase db = QSqlDatabase::database());

// Removes a saved bill and its lines, takes its lines out of stock and
// keeps its payments as on-account payments of its supplier.
DbResult deleteBill(int purchaseId, QSqlDatabase db = QSqlDatabase::database());

// ---- Listing and loading ----------------------------------------------------------

// The year's bills that are not deleted, newest date first; optionally one
// supplier's (id above 0) and dated between `from` and `to`, both included.
// The amount is the stored total.
QList<DocumentList::Row> listBills(int fyId, const DocumentList::Filter &filter = {});

// A stored line as the form shows it: the item master's name, code and unit
// (empty for a line without item), quantity and rate with their stored
// digits and at least 3 decimals, the GST rate as the combo writes it.
using LoadedLine = StoredDigits::Line;

struct LoadedBill {
    QString purchaseNo;
    QDate date;
    std::optional<SupplierBlock> supplier; // none when the bill names no supplier
    QList<LoadedLine> lines;               // in the order they were written
};
// Reads the whole bill, its lines included; `bill` stays empty when the bill
// no longer exists. A failed read is reported and gives nothing.
DbResult loadBill(int purchaseId, std::optional<LoadedBill> &bill);

// ---- Purchase register ------------------------------------------------------------

// The lines of the year's bills that are not deleted, optionally of one
// supplier (id above 0), dated `from` to `to` (both included), by bill date
// and bill.
struct RegisterFilter {
    int fyId = -1;
    int supplierId = -1;
    QDate from;
    QDate to;
};
DbResult registerRows(const RegisterFilter &filter, QList<PurchaseRow> &rows,
                      QSqlDatabase db = QSqlDatabase::database());
// The register's one statement, prepared and bound but not run: registerRows
// runs it, and the benchmark runs it bare. False when it cannot be prepared.
bool prepareRegister(QSqlQuery &query, const RegisterFilter &filter);

} // namespace PurchaseStore
