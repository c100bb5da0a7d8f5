#include "common/docnumber.h"

#include <QStringList>

namespace DocNumber {

QString joinSeries(const QString &fyPosition, const QString &prefix, const QString &year,
                   const QString &number, const QString &suffix, const QString &separator)
{
    QStringList parts;
    if (fyPosition == QLatin1String("Before Prefix"))
        parts = {year, prefix, number, suffix};
    else if (fyPosition == QLatin1String("After Number"))
        parts = {prefix, number, year, suffix};
    else if (fyPosition == QLatin1String("As Suffix"))
        parts = {prefix, number, suffix, year};
    else // "After Prefix", "Before Number" and anything unrecognised
        parts = {prefix, year, number, suffix};
    parts.removeAll(QString());
    return parts.join(separator);
}

QString paddedNumber(qint64 number)
{
    return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

QString yearPart(const QString &fyFormat, const QString &fyLabel)
{
    // First and last two characters by position, whatever the label holds.
    const QString first = fyLabel.left(2);
    const QString last = fyLabel.right(2);
    if (fyFormat == QLatin1String("26-27") || fyFormat.size() == 5)
        return fyLabel;
    if (fyFormat == QLatin1String("2026-27"))
        return QStringLiteral("20") + first + QLatin1Char('-') + last;
    if (fyFormat == QLatin1String("2026"))
        return QStringLiteral("20") + first;
    if (fyFormat == QLatin1String("2026-2027"))
        return QStringLiteral("20") + first + QStringLiteral("-20") + last;
    return fyFormat;
}

InvoiceSeries InvoiceSeries::defaults(const QString &fyLabel)
{
    InvoiceSeries s;
    s.fyFormat = fyLabel;
    return s;
}

QString invoiceNumber(const InvoiceSeries &series, const QString &fyLabel, qint64 running)
{
    const QString prefix = series.usePrefix ? series.prefix : QString();
    const QString year = series.useFy ? yearPart(series.fyFormat, fyLabel) : QString();
    const QString suffix = series.useSuffix ? series.suffix : QString();
    return joinSeries(series.fyPosition, prefix, year, paddedNumber(running), suffix,
                      series.separator);
}

} // namespace DocNumber
