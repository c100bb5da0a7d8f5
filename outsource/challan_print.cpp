/*
 * Builds the HTML of a printed delivery challan. `pageHtml` stacks, in order: a logo header, a
 * block with the company and challan fields, the supplier block, the item table padded with filler
 * rows up to kRows, totals, a signature row and a closing line. The result is wrapped by
 * PrintFrame::page. `cell` builds each bordered table cell and escapes its text.
 */
#include "outsource/challan_print.h"

#include "app/appsettings.h"
#include "common/format.h"
#include "common/html.h"
#include "common/printframe.h"

namespace ChallanPrint {

namespace {
// The border that every item and total cell carries.
const QString kCell = QStringLiteral("border:1px solid #000;");

// `extra` goes into the td tag itself (as with colspan), and `align` goes into its style.
QString cell(const QString &text, const QString &align = QString(),
             const QString &extra = QString())
{
    QString open = QStringLiteral("<td");
    if (!extra.isEmpty())
        open += QLatin1Char(' ') + extra;
    open += QStringLiteral(" style='") + kCell;
    if (!align.isEmpty())
        open += QStringLiteral(" text-align:") + align + QLatin1Char(';');
    // Only `text` is escaped; `align` and `extra` are inserted as given, and here they are always
    // fixed strings.
    return open + QStringLiteral("'>") + Html::escape(text) + QStringLiteral("</td>");
}
} // namespace

QString pageHtml(const Printout &p, const CompanyInfo &company, const QString &leftLogo,
                 const QString &rightLogo)
{
    QString body = PrintFrame::headerTable(
        leftLogo, QStringLiteral("<div class='title'>Delivery Challan</div>"), rightLogo);

    // The right-hand column holds four labelled fields, one per line.
    const QString right = PrintFrame::field(QStringLiteral("DC No"), p.dcNo) +
                          QStringLiteral("<br/>") +
                          PrintFrame::field(QStringLiteral("Date"), Fmt::date(p.date)) +
                          QStringLiteral("<br/>") +
                          PrintFrame::field(QStringLiteral("Target Date"),
                                            Fmt::date(p.targetDate)) +
                          QStringLiteral("<br/>") +
                          PrintFrame::field(QStringLiteral("Process"), p.process);
    // The first row puts the company at 55% width beside the challan fields. The second row gives
    // the supplier block the full width.
    body += QStringLiteral("<table style='border:1px solid #000; margin-bottom:8px;'><tr>"
                           "<td width='55%' style='border-right:1px solid #000; padding:5px; "
                           "vertical-align:top;'>") +
            PrintFrame::companyBlock(company) +
            QStringLiteral("</td><td style='padding:5px; vertical-align:top;'>") + right +
            QStringLiteral("</td></tr><tr><td colspan='2' style='border-top:1px solid #000; "
                           "padding:5px;'>") +
            PrintFrame::field(QStringLiteral("To (Supplier)"), p.supplier) +
            QStringLiteral("<br/>") + Html::escapeLines(p.address) +
            QStringLiteral("<br/>GSTIN: ") +
            Html::escape(p.gstin) + QStringLiteral("<br/>Ph: ") + Html::escape(p.phone) +
            QStringLiteral("</td></tr></table>");

    body += QStringLiteral("<table style='border:1px solid #000;'><tr>"
                           "<th class='col-header' width='30'>SL</th>"
                           "<th class='col-header'>Item Description</th>"
                           "<th class='col-header' width='100'>Qty</th>"
                           "<th class='col-header' width='80'>Rate</th>"
                           "<th class='col-header' width='100'>Amount</th></tr>");
    // Serial numbers start at 1 and follow the order of the lines.
    for (int i = 0; i < p.lines.size(); ++i) {
        const Line &line = p.lines.at(i);
        // Quantity and unit share one cell, for example "5.000 kg". Rate and amount are
        // right-aligned.
        body += QStringLiteral("<tr>") + cell(QString::number(i + 1), QStringLiteral("center")) +
                cell(line.item) +
                cell(Fmt::qty(line.qty) + QLatin1Char(' ') + line.unit, QStringLiteral("right")) +
                cell(Fmt::amount(line.rate), QStringLiteral("right")) +
                cell(Fmt::amount(line.value), QStringLiteral("right")) + QStringLiteral("</tr>");
    }
    // Vertical rules only: the first cell on both sides, the others on the right.
    body += PrintFrame::fillerRows(kRows - int(p.lines.size()), 5, 25,
                                   QStringLiteral("border-right:1px solid #000;"),
                                   QStringLiteral("border-left:1px solid #000; "
                                                  "border-right:1px solid #000;"));
    // "Total" spans the first three columns so the two totals line up under Rate and Amount.
    // "Material Value" spans four, so its figure sits under Amount. The totals are the form's
    // texts, escaped and not recomputed from the lines.
    body += QStringLiteral("<tr style='font-weight:bold;'>") +
            cell(QStringLiteral("Total"), QStringLiteral("right"), QStringLiteral("colspan='3'")) +
            cell(p.totalRate, QStringLiteral("right")) +
            cell(p.totalValue, QStringLiteral("right")) +
            QStringLiteral("</tr><tr style='font-weight:bold;'>") +
            cell(QStringLiteral("Material Value"), QStringLiteral("right"),
                 QStringLiteral("colspan='4'")) +
            cell(p.materialValue, QStringLiteral("right")) + QStringLiteral("</tr></table>");

    body += PrintFrame::signatureRow(
        {QStringLiteral("Received by (Supplier)"), QStringLiteral("Authorised Signatory")});
    body +=
        PrintFrame::closingLine(QStringLiteral("This is a computer generated Delivery Challan"));
    // The page style, with its cell padding, wraps the single body.
    return PrintFrame::page(PrintFrame::titledStyle(QStringLiteral("3px 5px")), {body});
}

} // namespace ChallanPrint
