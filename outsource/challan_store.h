#pragma once

#include "common/transaction.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The delivery challan in the database: the proposed number, the master
// lookups of the challan window, and listing and loading challans. The
// reads treat a failed statement as "nothing found".
namespace ChallanStore {

// The number the next challan of the year would get (the year's count of
// challans, deleted ones included, + 1, past numbers already used); empty
// when the year's challans cannot be counted. Reserves nothing.
QString proposeNumber(int fyId, const QString &fyLabel,
                      QSqlDatabase db = QSqlDatabase::database());

// ---- Masters ------------------------------------------------------------------------

QStringList itemNames();
// What an item of the master offers a line: its unit and rate (0 when NULL).
struct ItemMaster {
    QString uom;
    double rate = 0;
};
std::optional<ItemMaster> findItem(const QString &name);

// A supplier's block as the challan form shows it.
struct SupplierBlock {
    QString name;
    QString gstNo;
    QString address;
    QString phone;
    QString vendorId;
};
std::optional<SupplierBlock> findSupplierByName(const QString &name);
std::optional<SupplierBlock> findSupplierByGstin(const QString &gstin);
QStringList supplierNames();
QStringList supplierGstins();
// Every supplier as (id, name), by name: the list's supplier filter.
QList<std::pair<int, QString>> supplierChoices();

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
// id above 0 keeps that supplier's only.
struct ListFilter {
    int supplierId = -1;
    std::optional<std::pair<QDate, QDate>> dates;
};
QList<ListedChallan> listChallans(int fyId, const ListFilter &filter = {});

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
// None when the challan or its supplier row is gone, or the read failed.
std::optional<LoadedChallan> loadChallan(int dcId);

} // namespace ChallanStore
