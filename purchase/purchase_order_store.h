#pragma once

#include "common/transaction.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <utility>

// Purchase orders in the database: what the order window reads (suppliers,
// their rating, items with stock and last purchase rate) and creating an
// order. Reads treat a failed statement as "nothing found", except an
// order's lines, whose failed read is reported; the writes run in one
// transaction and report the driver's text on failure.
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

// ---- Listing and monitoring -------------------------------------------------------

struct ListedOrder {
    int id = -1;
    QString number;
    QDate date;
    QString supplier;
    QString status;
};

// The year's orders that are not deleted, newest date first; optionally
// those dated between `from` and `to` (both days included) and, among them,
// one supplier's (id above 0).
struct ListFilter {
    int supplierId = -1;
    std::optional<std::pair<QDate, QDate>> dates;
};
QList<ListedOrder> listOrders(int fyId, const ListFilter &filter = {});

// Every supplier with an order of any year, deleted ones included, as
// (id, company name) by name: the list's supplier filter.
QList<std::pair<int, QString>> orderSuppliers();

// A line as the monitoring grid shows it: figures with their stored digits
// and at least 3 decimals, NULL as 0.000.
struct MonitoredLine {
    int id = -1;
    QString itemName; // empty without an item of the master
    QString orderQty;
    QString uom;
    QString receivedQty;
    QDate targetDate;  // the line's, else the order's; invalid when neither has one
    QDate arrivedDate; // invalid when NULL
    QString invoiceNo;
    QString balanceQty;
    QString reasonDelay;
    int rating = 0; // NULL as 0
    QString status;
};
// The order's lines in the order they were written; a failed read is
// reported and gives none.
DbResult orderLines(int orderId, QList<MonitoredLine> &lines);

// What the grid writes back into one line.
struct LineMonitoring {
    int id = -1;
    double receivedQty = 0;
    QDate targetDate;
    QDate arrivedDate;
    QString invoiceNo;
    double balanceQty = 0;
    QString reasonDelay;
    int rating = 0;
    QString status;
};

// Rewrites the monitoring columns of these lines of the order, then sets the
// order's status: "Open" while a line is not "Received" (a NULL status is an
// open line), else "Received". All or nothing; `saved` is how many lines
// were written.
DbResult saveMonitoring(int orderId, const QList<LineMonitoring> &lines, int &saved,
                        QSqlDatabase db = QSqlDatabase::database());

// ---- Printing ---------------------------------------------------------------------

struct PrintedLine {
    QString itemName; // empty without an item of the master
    QString specification;
    double orderQty = 0;
    QString uom;
    double rate = 0;
    double baseAmount = 0;
    double taxPercent = 0;
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    double lineTotal = 0;
};

struct PrintedOrder {
    int id = -1;
    QString number;
    QDate date;
    QDate targetDate;
    QString quoteRef;
    QString payTerms;
    QString mode;
    QString delivery;
    QString special;
    QString status;
    QString supplierName;
    QString supplierAddress;
    QString supplierPhone;
    QString supplierGstNo;
    QList<PrintedLine> lines; // in the order they were written
};

// The orders with these ids, in the order of the ids, read with two
// statements; an id without an order (or whose supplier is gone) is left out.
// A statement that fails gives the driver's text and no order at all.
DbResult ordersForPrint(const QList<int> &ids, QList<PrintedOrder> &orders);

} // namespace PurchaseOrderStore
