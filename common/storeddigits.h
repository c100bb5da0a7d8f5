#pragma once

#include <QString>

class QSqlQuery;

// Stored decimals shown in a document's line table as they were stored, so
// that loading and saving a document unchanged changes no figure. Both take
// the column read as text ("qty::text"), which keeps every stored digit.
namespace StoredDigits {

// A stored decimal with every stored digit, padded to at least `decimals`
// decimals ("5" gives "5.000", "1.2345" stays); empty stays empty.
QString withMinDecimals(const QString &stored, int decimals);

// A stored GST rate as the GST-rate combo writes it: "18" for 18.00, "2.5"
// for 2.50; empty stays empty.
QString gstRateText(const QString &stored);

// A stored document line as its form shows it: item name, HSN/SAC code,
// quantity, unit, rate and GST rate, quantity and rate with at least 3
// decimals, the GST rate as the combo writes it.
struct Line {
    QString itemName;
    QString hsnCode;
    QString qty;
    QString uom;
    QString rate;
    QString taxPercent;
};
// The line in the current row of a query selecting, in this order, the item
// name, code, qty::text, unit, rate::text and tax_percent::text.
Line lineAt(const QSqlQuery &query);

} // namespace StoredDigits
