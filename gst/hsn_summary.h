#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class Workbook;

// The HSN summary of a month: the invoice lines by HSN code, item, unit and
// GST rate, its return file and its workbook, built from fetched rows and
// from the texts the table shows.
namespace HsnSummary {

// The table's columns, in order.
QStringList headers();

// One group of the month's invoice lines. The taxes are summed unrounded:
// halves of CGST and SGST from the lines of Local invoices, the whole IGST
// from the lines of invoices that charged IGST.
struct Group {
    QString hsnCode;
    QString itemName;
    QString uom;
    double taxPercent = 0;
    double qty = 0;
    double taxable = 0;
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
};

// A group's cells: code, item, unit, quantity (3 decimals), taxable value,
// half the rate ("9.0%"), CGST, the rate again, SGST, IGST.
QStringList rowTexts(const Group &group);
// The Total row: taxable value and taxes summed from the groups' unrounded
// amounts, so it may differ by a paisa from the rows shown above it.
QStringList totalTexts(const QList<Group> &groups);

// The return file from the table's data rows (the Total row left out): one
// entry per row, its figures read back from the shown texts.
QJsonObject buildReturn(const QString &companyGstin, const QString &period,
                        const QList<QStringList> &dataRows);

// The sheet: the title merged over every column, the header in row 3 and
// the table's rows from row 4, the last one (the Total row) in the header's look.
void writeSheet(Workbook &book, const QString &title, const QList<QStringList> &tableRows);

} // namespace HsnSummary
