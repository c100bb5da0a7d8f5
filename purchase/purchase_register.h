#pragma once

#include <QDate>
#include <QJsonArray>
#include <QList>
#include <QString>

class Workbook;

// One line of the purchase register: a purchase-bill line with its bill,
// supplier and item. Its tax stands twice: as the CGST and SGST pair of its
// GST rate (the pairs of the other rates hold 0) and as one IGST amount,
// since a bill line does not record which of the two applied.
struct PurchaseRow {
    QString invoiceNo;
    QString invoiceDate; // "dd-MM-yyyy"
    QString supplierName;
    QString gstNo;
    QString itemName; // empty for a line without item, as are the code and unit
    QString hsnCode;
    QString uom;
    double qty = 0;
    double baseAmount = 0;
    double gstPercent = 0;
    double cgst0 = 0, sgst0 = 0;
    double cgst2_5 = 0, sgst2_5 = 0;
    double cgst6 = 0, sgst6 = 0;
    double cgst9 = 0, sgst9 = 0;
    double cgst14 = 0, sgst14 = 0;
    double igst = 0;
    double totalAmount = 0; // base + CGST + SGST, to the paisa
};

namespace PurchaseRegister {

// Puts the line's CGST and SGST into the pair of its rate's whole part (0,
// 5, 12, 18 or 28; any other rate fills no pair), sets its IGST and its
// total. The texts and the other numbers are the caller's.
void placeTax(PurchaseRow &row, double cgst, double sgst, double igst);

// The JSON file's array: one object per row with its 22 members, the texts
// as strings and the figures as numbers.
QJsonArray toJson(const QList<PurchaseRow> &rows);

// The register sheet: title, company and period, the 23 headers in row 4,
// a row per line from row 5 and the Total row with the computed sums.
void writeSheet(Workbook &book, const QList<PurchaseRow> &rows, const QString &companyName,
                const QDate &from, const QDate &to);

} // namespace PurchaseRegister
