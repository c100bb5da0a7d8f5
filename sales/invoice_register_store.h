#pragma once

#include "common/transaction.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// The invoice register in the database: the year's invoices with their
// customer and tax split, and the two flags the register sets.
namespace InvoiceRegisterStore {

// Which invoices a load lists: always the year's invoices that are not
// deleted (cancelled ones included); optionally one customer's (id above 0)
// and those dated from `from` to `to`, both days included (applied only when
// both dates are valid).
struct Filter {
    int customerId = -1;
    QDate from;
    QDate to;
};

struct Row {
    int id = -1;
    QString invoiceNo;
    QDate date;
    QString customerName; // empty when the customer row is missing
    QString gstNo;
    double subTotal = 0;  // NULL amounts read as 0
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    double taxValue = 0;  // cgst + sgst + igst, a NULL one counting as 0
    double grandTotal = 0;
    bool cancelled = false;
};

// Prepares the register statement on `q` with its values bound; columns:
// id, invoice_no, date, name, gst_no, sub_total, cgst, sgst, igst, tax
// value, grand_total, is_cancelled. Newest date first.
bool prepareRegister(QSqlQuery &q, int fyId, const Filter &filter);
// The register's rows; a failed statement gives none.
QList<Row> registerRows(int fyId, const Filter &filter);

// Flags one invoice cancelled or deleted; nothing else about it changes
// (lines, stock and receipts stay). `changed` tells whether the server
// reported a row (an invoice flagged before counts again).
DbResult cancelInvoice(int invoiceId, bool &changed, QSqlDatabase db = QSqlDatabase::database());
DbResult flagDeleted(int invoiceId, bool &changed, QSqlDatabase db = QSqlDatabase::database());

} // namespace InvoiceRegisterStore
