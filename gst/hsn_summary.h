#pragma once

#include "common/gstline.h"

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

// One invoice line of the month. The statement gives the lines of one group
// the same `group` number and one after another.
struct Line {
    int group = 0;
    QString hsnCode;
    QString itemName;
    QString uom;
    double taxPercent = 0;
    double qty = 0;
    double rate = 0;
    bool interState = false; // its invoice charged IGST
};

// One group of the month's invoice lines: same HSN code, item, unit and rate.
// Its amounts are those of its lines as their invoices computed and stored
// them, each line rounded to paise: halves of CGST and SGST on Local
// invoices, the whole IGST on invoices that charged IGST.
struct Group {
    QString hsnCode;
    QString itemName;
    QString uom;
    double taxPercent = 0;
    double qty = 0;
    GstLine::Totals amounts;
};

// The groups of the lines, in the lines' order.
QList<Group> groups(const QList<Line> &lines);

// A group's cells: code, item, unit, quantity (3 decimals), taxable value,
// half the rate ("9.0%"), CGST, the rate again, SGST, IGST.
QStringList rowTexts(const Group &group);
// The Total row: the groups' taxable value and taxes added up, the same
// paise as the rows above and as the invoices' own totals.
QStringList totalTexts(const QList<Group> &groups);

// The return file from the table's data rows (the Total row left out): one
// entry per row, its figures read back from the shown texts.
QJsonObject buildReturn(const QString &companyGstin, const QString &period,
                        const QList<QStringList> &dataRows);

// The sheet: the title merged over every column, the header in row 3 and
// the table's rows from row 4, the last one (the Total row) in the header's look.
void writeSheet(Workbook &book, const QString &title, const QList<QStringList> &tableRows);

} // namespace HsnSummary
