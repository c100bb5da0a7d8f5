#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// The GSTR-1 return file of a month, built from the month's invoices.
namespace Gstr1 {

// One stored invoice line, as the invoice computed its amounts from.
struct Line {
    double qty = 0;
    double rate = 0;
    double taxPercent = 0;
};

// One invoice of the month that is neither deleted nor cancelled.
struct Invoice {
    int id = 0;
    QString invoiceNo;
    QDate date;
    QString customerGstin; // as stored; empty without a customer
    double grandTotal = 0;
    double igst = 0;       // the stored IGST total: above 0 for an inter-state invoice
    QList<Line> lines;
};

// A customer is registered, and its invoices go under "b2b", when its GSTIN
// has exactly 15 characters as stored.
bool isRegistered(const QString &gstin);

// The invoice's items: one per GST rate of its lines, rising, numbered from 1.
// Each carries the sum of its lines' taxable values and their tax, computed
// line by line to the paisa as the invoice's own totals were: all IGST on an
// inter-state invoice, else halves of CGST and SGST. An invoice without lines
// has one item of zeros.
QJsonArray items(const Invoice &invoice);

// The invoice object: "ctin" only for a registered customer.
QJsonObject invoiceObject(const Invoice &invoice);

// The whole return: registered customers' invoices grouped by GSTIN under
// "b2b", the others under "b2cs"; groups by GSTIN and invoices by number,
// both compared character by character, then invoices by id.
QJsonObject buildReturn(const QString &companyGstin, const QString &period,
                        QList<Invoice> invoices);

} // namespace Gstr1
