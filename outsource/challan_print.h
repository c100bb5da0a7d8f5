#pragma once

#include <QDate>
#include <QList>
#include <QString>

struct CompanyInfo;

// The printed delivery challan: an A4 portrait page built from what the
// challan form shows, read by the window into plain values.
namespace ChallanPrint {

// Item rows and fillers together fill this many rows.
inline constexpr int kRows = 10;

// A printed line: a row of the form whose item name is not empty, its
// figures read from the cells (0 when a cell is no number).
struct Line {
    QString item; // trimmed
    double qty = 0;
    QString unit;
    double rate = 0;
    double value = 0;
};

struct Printout {
    QString dcNo;
    QDate date;
    QDate targetDate;
    QString process;
    QString supplier;
    QString address;
    QString gstin;
    QString phone;
    // As the form's fields show them.
    QString totalRate;
    QString totalValue;
    QString materialValue;
    QList<Line> lines;
};

// The page. Logos are tags from PrintFrame::logoImageTag (empty leaves the
// cell empty); every text is escaped.
QString pageHtml(const Printout &printout, const CompanyInfo &company, const QString &leftLogo,
                 const QString &rightLogo);

} // namespace ChallanPrint
