#pragma once

#include <QList>
#include <QString>

// The arithmetic of a goods receipt: what is still open on a challan line,
// whether a receipt takes in all of it, and the challan's status after it.
namespace GrnFigures {

// One grid row as typed: the challan line's issued and earlier received
// quantities and this receipt's received and rejected ones.
struct Row {
    QString itemName;
    double issued = 0;
    double earlier = 0;
    double received = 0;
    double rejected = 0;
};

// A typed quantity; a text that is no number (empty, letters, "inf") counts 0.
double quantity(const QString &text);
// The issued quantity from its cell text "25.000 Nos": the number before
// the first blank, 0 when it is no number.
double issuedOf(const QString &issuedText);

// Issued − earlier received − received − rejected, rounded to 3 decimals.
double balance(const Row &row);

// Whether some row receives or rejects more than 0: a receipt needs one.
bool hasQuantity(const QList<Row> &rows);
// The first row with a negative received or rejected quantity, or -1.
int firstNegative(const QList<Row> &rows);

// "Full" when no row leaves a balance above 0, else "Partial".
QString receiptStatus(const QList<Row> &rows);
// "Closed" when the challan's lines hold a balance of 0 or less in all,
// else "Partial". A receipt never sets a challan back to "Open".
QString challanStatus(double balanceSum);

} // namespace GrnFigures
