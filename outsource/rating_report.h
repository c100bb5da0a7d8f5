#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct CompanyInfo;

// The supplier rating report: what its rows, its closing row and its printed
// page say, from plain values.
namespace RatingReport {

// One goods-received note as the report lists it.
struct Note {
    QString grnNo;
    QDate date;
    QString dcNo;
    QString supplier;
    QString remarks;
    int rating = 0; // a note saved without a rating counts as 0
    QString status;
};

// The seven cell texts of a note, in column order.
QStringList cells(const Note &note);
// "⭐⭐⭐ (3)": one star per point, then the number.
QString ratingText(int rating);
// Green above 3, amber at 3, red below.
QColor ratingColour(int rating);
// "Full" green, "Partial" amber, "Rejected" red (exact case); none otherwise.
std::optional<QColor> statusColour(const QString &status);

// The closing row: how many notes and their average rating.
struct Summary {
    int count = 0;
    double average = 0;
};
Summary summarise(const QList<Note> &notes);
QString countText(const Summary &summary);   // "2 GRN(s)"
QString averageText(const Summary &summary); // "3.5 / 5"

// What a print shows: the period and supplier of the listed rows, and the
// texts of the listed rows as they stand, the closing row last.
struct Printout {
    QDate from;
    QDate to;
    QString supplier;
    QList<QStringList> rows;
};

// The A4 landscape page. Logos are tags from PrintFrame::logoImageTag (empty
// leaves the cell empty); every text is escaped.
QString pageHtml(const Printout &printout, const CompanyInfo &company, const QString &leftLogo,
                 const QString &rightLogo);

} // namespace RatingReport
