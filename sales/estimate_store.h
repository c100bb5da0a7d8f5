#pragma once

#include "common/document_list.h"
#include "common/transaction.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <utility>

// Estimates in the database: the proposed number, saving, updating,
// deleting, listing and loading. Every write runs in one transaction and
// reports the driver's text on failure, and so does loading an estimate;
// the other reads treat a failed statement as "nothing found".
namespace EstimateStore {

// The number the next estimate of the year would get ("EST/26-27/0004"):
// the year's count + 1, or the first number after it that the year has not
// used. Reads only and reserves nothing.
QString proposeNumber(int fyId, const QString &fyLabel,
                      QSqlDatabase db = QSqlDatabase::database());

// ---- Writing ------------------------------------------------------------------

// One line of the form: a row whose item name is not empty.
struct Line {
    QString itemName; // trimmed
    double qty = 0;
    QString uom;
    double rate = 0;
};

// The estimate as the form holds it.
struct Draft {
    QString customerName; // trimmed; a save needs it, an update stores it as it is
    QString phone;        // trimmed
    QString address;      // trimmed, inner line breaks kept
    double totalAmount = 0; // the net total field
    bool reduceStock = false;
    QList<Line> lines;
};

struct Saved {
    int id = -1;
    QString estimateNo;
};

// Saves a new estimate of the year, dated today, with its lines and, when
// it reduces stock, their quantities taken out of stock; all or nothing.
// The number is taken under the year's series lock: the year's count + 1,
// moved past numbers already stored.
DbResult saveEstimate(int fyId, const QString &fyLabel, const Draft &draft, Saved &saved,
                      QSqlDatabase db = QSqlDatabase::database());

// Rewrites a saved estimate's customer fields, total, flag and lines (its
// number, date and year stay). Stock: the stored lines go back when the
// stored flag was set, the new lines go out when the new flag is set.
// Refused when the estimate is gone.
DbResult updateEstimate(int estimateId, const Draft &draft,
                        QSqlDatabase db = QSqlDatabase::database());

// Removes a saved estimate and its lines, its quantities going back into
// stock when it reduced stock. Refused when the estimate is gone.
DbResult deleteEstimate(int estimateId, QSqlDatabase db = QSqlDatabase::database());

// A line's stored total: quantity × rate in paise, as the line table shows it.
double lineTotal(const Line &line);

// ---- Listing and loading ----------------------------------------------------------

// The year's estimates, newest date first; optionally those whose customer
// name is exactly that of one customer (id above 0; an id that names no
// customer filters nothing) and dated between the two days, both included.
// The party is the typed customer name, the amount the total.
QList<DocumentList::Row> listEstimates(int fyId, const DocumentList::Filter &filter = {});

// A stored line as the form shows it: quantity and rate with every stored
// digit and at least 3 decimals, the unit as stored.
struct LoadedLine {
    QString itemName;
    QString qty;
    QString uom;
    QString rate;
};

struct Loaded {
    QString estimateNo;
    QDate date;
    QString customerName;
    QString phone;
    QString address;
    double totalAmount = 0;
    bool reduceStock = false;
    QList<LoadedLine> lines; // in the order they were written
};
// Reads the whole estimate, its lines included; `estimate` stays empty when
// the estimate is gone. A failed read is reported and gives nothing.
DbResult loadEstimate(int estimateId, std::optional<Loaded> &estimate);

} // namespace EstimateStore
