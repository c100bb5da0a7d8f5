#pragma once

#include <QJsonArray>
#include <QList>
#include <QStringList>

class Workbook;

// The invoice register's JSON file and sheet, built from the texts the
// register shows: each row holds its ten cells after the check box (number,
// date, customer, GST No, base, CGST, SGST, IGST, tax value, net), top to bottom.
namespace InvoiceRegisterExport {

// One object per row, every value a string as shown.
QJsonArray json(const QList<QStringList> &rows);

// Headers in row 1, the rows from row 2 with the amounts as numbers, and a
// Total row of SUM formulas over them.
void writeSheet(Workbook &book, const QList<QStringList> &rows);

} // namespace InvoiceRegisterExport
