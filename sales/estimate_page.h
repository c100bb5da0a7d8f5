#pragma once

#include <QDate>
#include <QList>
#include <QString>

struct CompanyInfo;
class QWidget;

// The printed estimate: a narrow receipt-style page (72 mm of content) on an
// A5 sheet, laid out from what the estimate form shows. No tax, no address,
// no right logo.
namespace EstimatePage {

// A row of the form's line table whose item name is not empty.
struct Row {
    QString item; // trimmed
    double qty = 0;
    QString unit;
    double rate = 0;
    double total = 0; // the row's Total cell
};

struct Content {
    QString number;
    QDate date;
    QString customerName;
    QString phone;
    QList<Row> rows;
};

// The whole page; `logoTag` is an <img> tag (or empty) from
// PrintFrame::logoImageTag. Every text is escaped; the total is the sum of
// the printed rows' amounts, each as printed.
QString html(const Content &content, const CompanyInfo &company, const QString &logoTag);

// Prints "estimate.pdf" through "temp_estimate.html" (A5, 5 mm margins) with
// the company profile and the left logo, and opens it; failures are shown
// over `parent` as "Print Error". True when the PDF was opened.
bool print(const Content &content, QWidget *parent);

} // namespace EstimatePage
