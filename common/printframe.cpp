/*
 * Builds the HTML pieces of a printed page as plain strings: a style sheet from one of three
 * styles, a header table of two logos around a title cell, a two-column parties table, filler
 * rows, a signature row and a closing line. page() then wraps them, one block per document, into a
 * single HTML document. Text arguments pass through Html::escape, while arguments named as HTML
 * are pasted in unchanged. All three styles define footer-text, but only standardStyle and
 * titledStyle define col-header.
 */
#include "common/printframe.h"

#include "app/appsettings.h"
#include "common/colours.h"
#include "common/html.h"
#include "common/programfolder.h"

#include <QFile>

namespace PrintFrame {
QString logoImageTag(const QString &fileName, int height)
{
    // The file is read on every call, so a replaced logo file shows on the next printout.
    QFile file(ProgramFolder::file(fileName));
    // A missing or unreadable logo gives an empty tag, which leaves its header cell blank.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Always declared PNG: the settings dialog stores the logos as PNG.
    return QStringLiteral("<img src='data:image/png;base64,") +
           QString::fromLatin1(file.readAll().toBase64()) + QStringLiteral("' height='") +
           QString::number(height) + QStringLiteral("'/>");
}

namespace {
// Shared by standardStyle and titledStyle; only the cell padding and the optional title class
// differ.
QString frameStyle(const QString &cellPadding, bool titleClass)
{
    return QStringLiteral("body { font-family: Arial; font-size: 9pt; margin: 0; padding: 15px; }"
                          "table { border-collapse: collapse; width: 100%; }"
                          "td, th { padding: ") +
           cellPadding + QStringLiteral("; }") +
           (titleClass ? QStringLiteral(".title { font-size: 13pt; font-weight: bold; "
                                        "text-align: center; }")
                       : QString()) +
           QStringLiteral(".col-header { background: ") + StatusColour::HeadFill +
           QStringLiteral("; font-weight: bold; border: 1px solid black; text-align: center; }"
                          ".footer-text { font-size: 7pt; font-style: italic; text-align: center; "
                          "margin-top: 5px; }");
}
} // namespace

QString standardStyle() { return frameStyle(QStringLiteral("4px 6px"), false); }

QString titledStyle(const QString &cellPadding) { return frameStyle(cellPadding, true); }

QString compactStyle()
{
    return QStringLiteral("body { font-family: Arial; font-size: 9pt; margin: 0; padding: 10px; }"
                          "table { border-collapse: collapse; width: 100%; }"
                          "td, th { padding: 3px 5px; }"
                          ".footer-text { font-size: 7pt; font-style: italic; text-align: center; "
                          "margin-top: 5px; }");
}

QString page(const QString &style, const QStringList &documentsHtml)
{
    QString html = QStringLiteral("<html><head><meta charset='UTF-8'><style>") + style +
                   QStringLiteral("</style></head><body>");
    for (int i = 0; i < documentsHtml.size(); ++i) {
        // Only the last block lacks the page break, so N documents print on N sheets without a
        // trailing blank one.
        const bool last = i == documentsHtml.size() - 1;
        html += last ? QStringLiteral("<div style=''>")
                     : QStringLiteral("<div style='page-break-after: always;'>");
        html += documentsHtml.at(i) + QStringLiteral("</div>");
    }
    return html + QStringLiteral("</body></html>");
}

QString companyBlock(const CompanyInfo &info, const QString &gstinLabel)
{
    // The label is escaped too, so callers pass it as plain text, for example the default "GSTIN:
    // ".
    return QStringLiteral("<b>") + Html::escape(info.company_name) + QStringLiteral("</b><br/>") +
           Html::escapeLines(info.address) + QStringLiteral("<br/>") + Html::escape(gstinLabel) +
           Html::escape(info.gst) + QStringLiteral("<br/>Ph: ") + Html::escape(info.phone);
}

QString headerTable(const QString &leftLogo, const QString &middleHtml, const QString &rightLogo,
                    int spaceBelowPx)
{
    // The side cells are fixed at 60 pixels wide and the middle cell takes the rest of the
    // full-width table.
    return QStringLiteral("<table style='border: 2px solid black; margin-bottom: %1px;'><tr>")
               .arg(spaceBelowPx) +
           QStringLiteral("<td width='60' style='text-align: center; border-right: 1px solid "
                          "black; padding: 5px;'>") +
           leftLogo + QStringLiteral("</td><td style='text-align: center; padding: 5px;'>") +
           middleHtml +
           QStringLiteral("</td><td width='60' style='text-align: center; border-left: 1px solid "
                          "black; padding: 5px;'>") +
           rightLogo + QStringLiteral("</td></tr></table>");
}

QString titleCell(const QString &title, const QString &subtitle)
{
    QString html = QStringLiteral("<div style='font-size: 13pt; font-weight: bold;'>") +
                   Html::escape(title) + QStringLiteral("</div>");
    // With no subtitle the 8pt line is left out rather than printed empty.
    if (!subtitle.isEmpty())
        html += QStringLiteral("<div style='font-size: 8pt;'>") + Html::escape(subtitle) +
                QStringLiteral("</div>");
    return html;
}

QString field(const QString &label, const QString &value)
{
    return QStringLiteral("<b>") + Html::escape(label) + QStringLiteral(":</b> ") +
           Html::escape(value);
}

QString partiesTable(const QList<QPair<QString, QString>> &rowsHtml, int leftWidthPercent,
                     int spaceBelowPx)
{
    QString html =
        QStringLiteral("<table style='border: 1px solid black; margin-bottom: %1px;'>")
            .arg(spaceBelowPx);
    for (int i = 0; i < rowsHtml.size(); ++i) {
        // Every row after the first draws a top border on both cells, so one rule separates each
        // pair of rows.
        const QString rule = i > 0 ? QStringLiteral(" border-top: 1px solid black;") : QString();
        // leftWidthPercent goes into the first cell's width as a percentage; the second cell takes
        // the remainder.
        html += QStringLiteral("<tr><td width='%1%' style='border-right: 1px solid black;%2 "
                               "padding: 5px; vertical-align: top;'>")
                    .arg(leftWidthPercent)
                    .arg(rule) +
                rowsHtml.at(i).first +
                QStringLiteral("</td><td style='padding: 5px; vertical-align: top;%1'>").arg(rule) +
                rowsHtml.at(i).second + QStringLiteral("</td></tr>");
    }
    return html + QStringLiteral("</table>");
}

QString fillerRows(int count, int columns, int heightPx, const QString &cellStyle,
                   const QString &firstCellStyle)
{
    QString cells;
    for (int c = 0; c < columns; ++c)
        cells += QStringLiteral("<td style='") +
                 (c == 0 && !firstCellStyle.isEmpty() ? firstCellStyle : cellStyle) +
                 QStringLiteral("'>&nbsp;</td>");
    // One row is built once and repeated, so a count of zero or below gives an empty string.
    const QString row =
        QStringLiteral("<tr style='height: %1px;'>").arg(heightPx) + cells + QStringLiteral("</tr>");
    QString html;
    for (int i = 0; i < count; ++i)
        html += row;
    return html;
}

QString signatureRow(const QStringList &captions, int spaceAbovePx)
{
    QString html = QStringLiteral("<table style='margin-top: %1px;'><tr>").arg(spaceAbovePx);
    // Integer division: three captions get 33% each and seven get 14%; no captions give an empty
    // row.
    const int width = captions.isEmpty() ? 100 : 100 / int(captions.size());
    for (const QString &caption : captions)
        html += QStringLiteral("<td width='%1%' style='text-align: center; border-top: 1px solid "
                               "black;'>")
                    .arg(width) +
                Html::escape(caption) + QStringLiteral("</td>");
    return html + QStringLiteral("</tr></table>");
}

QString closingLine(const QString &text, bool styledInline)
{
    // The inline form repeats the footer-text rule for pages whose style sheet lacks that class.
    const QString open =
        styledInline ? QStringLiteral("<div style='text-align: center; font-size: 7pt; "
                                      "font-style: italic; margin-top: 5px;'>")
                     : QStringLiteral("<div class='footer-text'>");
    return open + Html::escape(text) + QStringLiteral("</div>");
}
} // namespace PrintFrame
