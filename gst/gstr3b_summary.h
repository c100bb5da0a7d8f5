#pragma once

#include "app/appsettings.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The GSTR-3B summary of a month: outward tax, input tax credit and the tax
// left to pay, its return file and its printed page, built from fetched rows.
namespace Gstr3b {

// The month's invoices, neither deleted nor cancelled: sums of their stored totals.
struct Outward {
    double taxable = 0;
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
};

// One line of a purchase bill of the month.
struct PurchaseLine {
    double qty = 0;
    double rate = 0;
    double taxPercent = 0;
    bool interState = false; // the bill's supplier is an IGST supplier
};

// A supplier's `type` makes its bills inter-state only when it is "IGST";
// anything else, NULL too, is a local supplier.
bool isInterStateSupplier(const QString &type);

struct Summary {
    double outTaxable = 0;
    double outCgst = 0;
    double outSgst = 0;
    double outIgst = 0;
    double itcTaxable = 0;
    double itcCgst = 0;
    double itcSgst = 0;
    double itcIgst = 0;
    double netCgst = 0;
    double netSgst = 0;
    double netIgst = 0;
    double totalPayable = 0;
};

// The credit comes from each purchase line once, by the GST line arithmetic
// of its bill: all IGST from an inter-state supplier, else halves of CGST and
// SGST, rounded line by line to paise. Each head's net is its output tax less
// its own credit, never below 0: a surplus in one head lowers no other.
Summary summarise(const Outward &outward, const QList<PurchaseLine> &purchases);

// One row of the on-screen summary.
struct Row {
    QString section;
    QString description;
    double taxable = 0;
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    QColor colour;
    bool bold = false;
};
// The five rows: 3.1, 3.2, 4, 5 and TOTAL TAX PAYABLE (row 5 again, head by head).
QList<Row> rows(const Summary &summary);

// The return file: outward supplies, credit available ("OTH"), and interest
// and late fee at zero.
QJsonObject buildReturn(const QString &companyGstin, const QString &period,
                        const Summary &summary);

// A row of the printed table as the screen shows it.
struct PrintRow {
    QStringList cells; // six texts
    QString colour;    // "#rrggbb"
    bool bold = false;
};

struct Page {
    CompanyInfo company;
    QString monthYear; // "May 2026"
    QString fyLabel;
    QList<PrintRow> rows;
    double totalPayable = 0;
    QString leftLogo;  // <img> tags, empty for none
    QString rightLogo;
};
// The printed summary; every text in it is escaped.
QString pageHtml(const Page &page);

} // namespace Gstr3b
