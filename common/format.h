#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// How numbers and dates are shown and written.
namespace Fmt {
QString amount(double value);            // 2 decimals: "1234.50"
QString qty(double value);               // 3 decimals: "12.500"
QString rate(double value);              // GST rate, no decimals: "18"
QString rupees(double value);            // dashboard cards: "₹ 1234.50"
QString date(const QDate &d);            // "dd-MM-yyyy"
QString sqlDate(const QDate &d);         // "yyyy-MM-dd"
QString stamp(const QDateTime &moment);  // references: "yyyyMMddHHmmss"
QString fileStamp(const QDateTime &moment); // backup files: "yyyy-MM-dd_HHmmss"
} // namespace Fmt
