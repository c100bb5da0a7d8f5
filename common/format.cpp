/*
 * Turns numbers and dates into the fixed texts that are shown on screen and written to the
 * database, files and references.
 */
#include "common/format.h"

namespace Fmt {
QString amount(double value) { return QString::number(value, 'f', 2); }
QString qty(double value) { return QString::number(value, 'f', 3); }
// Fractions are rounded away, not shown: a rate of 18.0 gives "18".
QString rate(double value) { return QString::number(value, 'f', 0); }
// The amount keeps its two decimals behind the sign: 1234.5 gives "₹ 1234.50".
QString rupees(double value) { return QStringLiteral("₹ ") + amount(value); }
QString date(const QDate &d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }
QString sqlDate(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString stamp(const QDateTime &moment) { return moment.toString(QStringLiteral("yyyyMMddHHmmss")); }
QString fileStamp(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
}
} // namespace Fmt
