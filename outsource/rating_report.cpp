/*
 * Turns goods-received notes into the report's cell texts, colours, closing count and average, and
 * builds its printed HTML page. summarise and the two text helpers make the closing row. pageHtml
 * does not read notes at all: it prints the ready-made row texts of a Printout inside the shared
 * print frame, so the page shows exactly what the caller put in the rows, closing row last.
 */
#include "outsource/rating_report.h"

#include "app/appsettings.h"
#include "common/colours.h"
#include "common/format.h"
#include "common/html.h"
#include "common/money.h"
#include "common/printframe.h"

namespace RatingReport {

QStringList cells(const Note &note)
{
    return {note.grnNo,   Fmt::date(note.date),    note.dcNo,  note.supplier,
            note.remarks, ratingText(note.rating), note.status};
}

QString ratingText(int rating)
{
    // No stars are drawn for 0 or less, but the bracketed number still shows the stored value: an
    // unrated note gives " (0)".
    return QStringLiteral("⭐").repeated(qMax(0, rating)) + QStringLiteral(" (") +
           QString::number(rating) + QLatin1Char(')');
}

QColor ratingColour(int rating)
{
    // Ratings 4 and 5 are green and 3 is amber; everything below, including the 0 of an unrated
    // note, is red.
    if (rating > 3)
        return StatusColour::Green;
    return rating == 3 ? StatusColour::Amber : StatusColour::Red;
}

std::optional<QColor> statusColour(const QString &status)
{
    // The comparison is exact and case-sensitive, so "full" or any other status gets no colour.
    if (status == QLatin1String("Full"))
        return StatusColour::Green;
    if (status == QLatin1String("Partial"))
        return StatusColour::Amber;
    if (status == QLatin1String("Rejected"))
        return StatusColour::Red;
    return std::nullopt;
}

Summary summarise(const QList<Note> &notes)
{
    Summary summary;
    double sum = 0;
    // The ratings are summed as a double so that the average keeps its fraction: ratings 3 and 4
    // give 7 / 2 = 3.5.
    for (const Note &note : notes)
        sum += note.rating;
    summary.count = int(notes.size());
    // With no notes the average stays 0 instead of dividing by zero, so an empty report shows "0.0
    // / 5".
    if (summary.count > 0)
        summary.average = sum / summary.count;
    return summary;
}

QString countText(const Summary &summary)
{
    return QString::number(summary.count) + QStringLiteral(" GRN(s)");
}

QString averageText(const Summary &summary)
{
    // The average is rounded to one place and then printed with exactly one decimal: 3.46 gives
    // "3.5 / 5".
    return QString::number(Money::round(summary.average, 1), 'f', 1) + QStringLiteral(" / 5");
}

QString pageHtml(const Printout &printout, const CompanyInfo &company, const QString &leftLogo,
                 const QString &rightLogo)
{
    const QString title =
        PrintFrame::titleCell(QStringLiteral("Supplier Rating Report")) +
        QStringLiteral("<div style='font-size:9pt;'>") +
        Html::escape(QStringLiteral("Period: ") + Fmt::date(printout.from) + QStringLiteral(" to ") +
                     Fmt::date(printout.to)) +
        QStringLiteral("</div>");
    QString body = PrintFrame::headerTable(leftLogo, title, rightLogo);

    // Only the name and address: the report carries no GSTIN or phone.
    body += QStringLiteral("<table style='border:1px solid #000; margin-bottom:8px;'><tr>"
                           "<td style='padding:5px;'><b>") +
            Html::escape(company.company_name) + QStringLiteral("</b><br/>") +
            Html::escape(company.address) +
            QStringLiteral("</td><td style='padding:5px;'><b>Supplier:</b> ") +
            Html::escape(printout.supplier) + QStringLiteral("</td></tr></table>");

    body += QStringLiteral(
        "<table style='border:1px solid #000; margin-bottom:8px;'><tr>"
        "<th class='col-header' width='80'>GRN No</th><th class='col-header' width='80'>Date</th>"
        "<th class='col-header' width='80'>DC No</th><th class='col-header'>Supplier</th>"
        "<th class='col-header'>Quality Remarks</th><th class='col-header' width='80'>Rating</th>"
        "<th class='col-header' width='70'>Status</th></tr>");
    constexpr int Columns = 7;
    constexpr int FirstCentred = 5; // rating and status
    for (int r = 0; r < printout.rows.size(); ++r) {
        const QStringList &row = printout.rows.at(r);
        // The last row is taken to be the closing summary row and is shaded grey and bold.
        const bool last = r == printout.rows.size() - 1;
        body += QStringLiteral("<tr style='") +
                (last ? QStringLiteral("background:#e8e8e8; font-weight:bold;") : QString()) +
                QStringLiteral("'>");
        // Every row gets all seven cells; row.value(c) yields an empty string past the end, so a
        // closing row with fewer texts still fills the table.
        for (int c = 0; c < Columns; ++c) {
            // Columns 0 to 4 are left-aligned, and columns 5 and 6 (rating and status) are
            // centred.
            body += c < FirstCentred
                        ? QStringLiteral("<td style='border:1px solid #000;'>")
                        : QStringLiteral("<td align='center' style='border:1px solid #000;'>");
            body += Html::escape(row.value(c)) + QStringLiteral("</td>");
        }
        body += QStringLiteral("</tr>");
    }
    body += QStringLiteral("</table>");
    body += PrintFrame::closingLine(QStringLiteral("This is a computer generated supplier rating report"));
    return PrintFrame::page(PrintFrame::standardStyle(), {body});
}

} // namespace RatingReport
