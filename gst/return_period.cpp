/*
 * Formats a GstPeriod as names and codes, and gives its date range.
 */
#include "gst/return_period.h"

#include <QLocale>

QString GstPeriod::monthName() const
{
    return isValid() ? QLocale::c().standaloneMonthName(month) : QString();
}

QString GstPeriod::monthAndYear() const
{
    return monthName() + QLatin1Char(' ') + QString::number(year);
}

QString GstPeriod::text() const
{
    // The month is padded to two digits, so month 11 of 2025 gives "112025".
    return QStringLiteral("%1%2").arg(month, 2, 10, QLatin1Char('0')).arg(year);
}

QDate GstPeriod::first() const { return QDate(year, month, 1); }

// addMonths rolls December into January of the next year, so the exclusive end of the range stays
// correct.
QDate GstPeriod::next() const { return first().addMonths(1); }

QString GstPeriod::fileName(const QString &pattern) const
{
    return pattern.arg(monthName(), QString::number(year));
}

QList<int> financialYearMonths() { return {4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3}; }
