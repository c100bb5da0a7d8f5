#pragma once

#include "common/transaction.h"
#include "gst/gstr1_file.h"
#include "gst/return_period.h"

#include <QDate>
#include <QList>
#include <QString>

class QSqlQuery;

// The month's tax invoices of the working year that are neither deleted nor
// cancelled, for the GSTR-1 preview and file. One statement each.
namespace Gstr1Store {

// One invoice as the preview lists it.
struct PreviewRow {
    QString invoiceNo;
    QDate date;
    QString customerName; // empty without a customer row
    QString gstin;
    double subTotal = 0;
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    double grandTotal = 0;
};

// The invoices by date, then as saved.
DbResult loadPreview(int fyId, const GstPeriod &period, QList<PreviewRow> &rows);
// The invoices with their lines, by id and line.
DbResult loadInvoices(int fyId, const GstPeriod &period, QList<Gstr1::Invoice> &invoices);

// Those statements, prepared and bound (the benchmark runs them bare).
void preparePreview(QSqlQuery &query, int fyId, const GstPeriod &period);
void prepareInvoices(QSqlQuery &query, int fyId, const GstPeriod &period);

} // namespace Gstr1Store
