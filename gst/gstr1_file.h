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
    // The stored totals; IGST above 0 makes the invoice inter-state.
    double subTotal = 0;
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    QList<Line> lines;
};

// A customer is registered, and its invoices go under "b2b", when its GSTIN
// has exactly 15 characters as stored.
bool isRegistered(const QString &gstin);

// The invoice's items: one per GST rate of its lines, rising, numbered from 1.
// Each carries the sum of its lines' taxable values and their tax, computed
// line by line to the paisa as the invoice's own totals were: all IGST on an
// inter-state invoice, else halves of CGST and SGST. The items add up to the
// invoice's stored taxable value and taxes: an invoice written elsewhere may
// have rounded them otherwise, and what its lines miss (or exceed) by goes on
// the item with the largest taxable value, the first of equals. An invoice
// without lines has one item at rate 0 carrying its stored totals.
QJsonArray items(const Invoice &invoice);

// The invoice object: "ctin" only for a registered customer.
QJsonObject invoiceObject(const Invoice &invoice);

// The whole return: registered customers' invoices grouped by GSTIN under
// "b2b", the others under "b2cs"; groups by GSTIN and invoices by number,
// both compared character by character, then invoices by id.
QJsonObject buildReturn(const QString &companyGstin, const QString &period,
                        QList<Invoice> invoices);

} // namespace Gstr1
