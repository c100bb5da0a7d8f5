#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The calendar month a GST return is made for.
struct GstPeriod {
    int month = 0; // 1 to 12; 0 for none chosen yet
    int year = 0;

    static GstPeriod of(int month, int year) { return {month, year}; }
    bool isValid() const { return month >= 1 && month <= 12 && year > 0; }

    QString monthName() const;  // "April"
    QString monthAndYear() const; // "April 2026", as titles name the month
    // The return period of the files: the month in two digits, then the year ("042026").
    QString text() const;
    QDate first() const;        // the month's first day
    QDate next() const;         // the first day of the month after
    // A file name pattern with %1 the month's name and %2 the year
    // ("GSTR1_%1_%2.json" gives "GSTR1_April_2026.json").
    QString fileName(const QString &pattern) const;
};

// The months in financial-year order, April to March.
QList<int> financialYearMonths();
