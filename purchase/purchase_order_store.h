#pragma once

#include "common/transaction.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// Purchase orders in the database: what the order window reads (suppliers,
// their rating, items with stock and last purchase rate) and creating an
// order. Reads treat a failed statement as "nothing found"; the write runs
// in one transaction and reports the driver's text on failure.
namespace PurchaseOrderStore {

struct SupplierChoice {
    int id = -1;
    QString name;
    QString type; // empty when NULL
};
// Every supplier, by company name.
QList<SupplierChoice> suppliers();

// The average of the supplier's order-line ratings above 0, over every
// year, to 1 decimal; 0 when none is rated; none when the read fails.
std::optional<double> supplierRating(int supplierId);

QStringList itemNames();

// What an item name fills into an order line. Stock and rate keep their
// stored digits.
struct ItemPick {
    QString uom;
    double taxPercent = 0;
    QString stock;    // 0 without a stock row
    QString lastRate; // the rate of the item's latest bill line; 0 when never bought
};
std::optional<ItemPick> findItem(const QString &name);

// ---- Creating ---------------------------------------------------------------------

// One line of the form: a row whose item text is not empty.
struct OrderLine {
    QString itemName; // trimmed
    QString specification;
    double currentStock = 0;
    double orderQty = 0;
    QString uom;
    double rate = 0;
    double taxPercent = 0;
};

struct OrderDraft {
    int supplierId = -1;
    bool interState = false; // the supplier's type is "IGST": the tax goes whole to IGST
    QDate date;
    QString quoteRef;
    QString payTerms;
    QString mode;
    QString delivery;
    QString special;
    double grandTotal = 0; // the form's Grand Total field
    QDate targetDate;
    QList<OrderLine> lines;
};

// Writes the order and its lines, all or nothing. The number is the year's
// next "PO/<fyLabel>/<n>" not yet used, taken under the series lock. Each
// line's amounts are those its row shows (GST line arithmetic, to paise); a
// line naming no item of the master is stored without one.
DbResult createOrder(int fyId, const QString &fyLabel, const OrderDraft &draft, QString &number,
                     QSqlDatabase db = QSqlDatabase::database());

} // namespace PurchaseOrderStore
