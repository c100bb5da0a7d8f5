#pragma once

#include <QString>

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

} // namespace StoredDigits
