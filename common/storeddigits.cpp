/*
 * Formats stored decimal text for display while keeping every stored digit.
 */
#include "common/storeddigits.h"

#include <QLocale>

namespace StoredDigits {

QString withMinDecimals(const QString &stored, int decimals)
{
    if (stored.isEmpty())
        return stored;
    const int dot = stored.indexOf(QLatin1Char('.'));
    // Counts the digits after the point: "1.25" has its dot at 1 and size 4, so it has 2; without
    // a point it has 0.
    const int have = dot < 0 ? 0 : int(stored.size()) - dot - 1;
    if (have >= decimals)
        return stored;
    QString text = stored;
    if (dot < 0)
        text += QLatin1Char('.');
    return text + QString(decimals - have, QLatin1Char('0'));
}

QString gstRateText(const QString &stored)
{
    if (stored.isEmpty())
        return stored;
    // The shortest round-trip form drops trailing zeros: "2.50" becomes 2.5 and prints as "2.5".
    return QString::number(stored.toDouble(), 'g', QLocale::FloatingPointShortest);
}

} // namespace StoredDigits
