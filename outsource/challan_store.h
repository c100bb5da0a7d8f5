#pragma once

#include "common/document_list.h"
#include "common/transaction.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The delivery challan in the database: the proposed number, and saving,
// updating, deleting, setting the status of, listing and loading challans
// (the window looks its items and suppliers up through DocumentItem and
// DocumentParty). The list treats a failed statement as "nothing found";
// loading a challan and every write report the driver's text (a write also
// why it was refused), and every write runs in one transaction.
namespace ChallanStore {

// The number the next challan of the year would get (the year's count of
// challans, deleted ones included, + 1, past numbers already used); empty
// when the year's challans cannot be counted. Reserves nothing.
QString proposeNumber(int fyId, const QString &fyLabel,
                      QSqlDatabase db = QSqlDatabase::database());

// A supplier's block as the challan form holds it.
struct SupplierBlock {
    QString name;
    QString gstNo;
    QString address;
    QString phone;
    QString vendorId;
};

// ---- Writing ------------------------------------------------------------------------

// One line of the form: a row whose item name is not empty.
struct ChallanLine {
    QString itemName; // trimmed
    double qty = 0;
    QString uom;
    double rate = 0; // process rate
};

struct ChallanDraft {
    QDate date;
    QDate targetDate;
    SupplierBlock supplier; // trimmed; Save needs a name
    double materialValue = 0;
    QString process;
    QList<ChallanLine> lines;
};

struct SavedChallan {
    int id = -1;
    QString dcNo;
    bool supplierInserted = false;
};

// Saves a new "Open" challan of the year, all or nothing: the number taken
// under the year's challan lock (past numbers already used), the supplier
// inserted when its name is new (an existing one is left as it is), each
// line's item given the line's unit and rate or inserted, and the lines
// with their whole quantity open.
DbResult saveChallan(int fyId, const QString &fyLabel, const ChallanDraft &draft,
                     SavedChallan &saved, QSqlDatabase db = QSqlDatabase::database());

// Rewrites a challan's header and lines; number, status and year stay, and
// no supplier or item is written. Refused when the challan is gone or
// deleted, while it has goods receipts that are not deleted (their lines
// point to its lines and received quantities), and when the supplier name
// matches no supplier.
DbResult updateChallan(int dcId, const ChallanDraft &draft,
                       QSqlDatabase db = QSqlDatabase::database());

// Marks a challan deleted; its lines and receipts stay, and it keeps
// counting for the year's numbers.
DbResult deleteChallan(int dcId, QSqlDatabase db = QSqlDatabase::database());

// Sets a challan's status by hand ("Open", "Closed", "Cancelled").
DbResult setStatus(int dcId, const QString &status, QSqlDatabase db = QSqlDatabase::database());

// ---- Listing and loading ----------------------------------------------------------

struct ListedChallan {
    int id = -1;
    QString dcNo;
    QDate date;
    QString supplier;
    QString status;
};

// The year's challans that are not deleted and whose supplier exists:
// without dates every one, newest entry first; with dates those dated from
// `first` to `second`, both days included, latest date first. A supplier
// id (partyId) above 0 keeps that supplier's only.
QList<ListedChallan> listChallans(int fyId, const DocumentList::Filter &filter = {});

// A stored line as the form shows it: quantity and rate with their stored
// digits and at least 3 and 2 decimals.
struct LoadedLine {
    QString itemName;
    QString qty;
    QString uom;
    QString rate;
};

struct LoadedChallan {
    QString dcNo;
    QDate date;
    QDate targetDate;
    SupplierBlock supplier; // the master's values now
    QString materialValue;  // stored digits, at least 2 decimals
    QString process;
    QList<LoadedLine> lines; // in the order they were written
};
// Reads the whole challan, its lines included; `challan` stays empty when
// the challan or its supplier row is gone. A failed read is reported and
// gives nothing.
DbResult loadChallan(int dcId, std::optional<LoadedChallan> &challan);

} // namespace ChallanStore
