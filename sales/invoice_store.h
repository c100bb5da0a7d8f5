#pragma once

#include "common/docnumber.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// The tax invoice's reads of the database: the proposed number and the master
// lookups of the entry window. A failed statement reads as "nothing found".
namespace InvoiceStore {

// The first invoice_settings row, or the no-row defaults.
DocNumber::InvoiceSeries loadSeries(const QString &fyLabel,
                                    QSqlDatabase db = QSqlDatabase::database());
// Every invoice row of the year, deleted and cancelled ones included.
qint64 yearInvoiceCount(int fyId, QSqlDatabase db = QSqlDatabase::database());
// The number the next invoice of the year would get; reserves nothing.
QString proposeNumber(int fyId, const QString &fyLabel,
                      QSqlDatabase db = QSqlDatabase::database());

// What an item name fills into a line.
struct ItemFill {
    QString code;
    QString uom;
    double taxPercent = 0;
    double rate = 0; // 0 when NULL
};
std::optional<ItemFill> findItem(const QString &name);
QStringList itemNames();

// A customer's block as the invoice form shows it.
struct CustomerBlock {
    QString name;
    QString gstNo;
    QString address;
    QString phone;
    QString email;
    QString vendorId;
    QString type;
};
std::optional<CustomerBlock> findCustomerByName(const QString &name);
std::optional<CustomerBlock> findCustomerByGstin(const QString &gstin);
QStringList customerNames();
QStringList customerGstins();

// The start date of a financial year, when the year exists.
std::optional<QDate> yearStart(int fyId);

} // namespace InvoiceStore
