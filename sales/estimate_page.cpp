/*
 * Builds the printed estimate as one HTML page and hands it to the PDF printer. html walks the
 * content's rows, skips those with a blank item, numbers the rest from 1 and sums their amounts in
 * paise. It then stacks the logo, the company block, the estimate header, the line table with that
 * total and two footer lines, and wraps them in the page style. print fills a printer request with
 * that HTML, built from the company profile in the settings and the left logo tag, and returns the
 * printer's result.
 */
#include "sales/estimate_page.h"

#include "app/appsettings.h"
#include "common/format.h"
#include "common/html.h"
#include "common/htmlpdfprinter.h"
#include "common/money.h"
#include "common/printframe.h"

namespace EstimatePage {
namespace {
// Two decimals, a point, no grouping; never "-0.00".
QString figure(double value) { return Fmt::amount(Money::paise(value)); }

// A fixed style sheet placed verbatim in the page head; the 72 mm body width keeps the content
// receipt-narrow however wide the sheet is.
QString style()
{
    return QStringLiteral(
        "body { font-family: Arial; font-size: 9pt; margin: 0; padding: 8px; width: 72mm; }"
        "table { border-collapse: collapse; width: 100%; }"
        "td, th { padding: 3px 4px; font-size: 8pt; }"
        ".center { text-align: center; }"
        ".title { text-align: center; font-size: 11pt; font-weight: bold; }"
        ".company { text-align: center; font-size: 9pt; font-weight: bold; }"
        ".info { text-align: center; font-size: 7pt; }"
        ".col-header { font-weight: bold; border: 1px solid #000; text-align: center; "
        "font-size: 7pt; }"
        ".divider { border-top: 1px dashed #000; margin: 4px 0; }"
        ".total-row { font-weight: bold; font-size: 10pt; }"
        ".footer { text-align: center; font-size: 7pt; font-style: italic; margin-top: 8px; }");
}

// One bordered table row: serial, escaped item name, quantity followed by its unit in one cell,
// rate and the row's total, each figure with two decimals. For serial 1, qty 1.5, unit kg, rate 40
// and total 60, the cells read "1", the item, "1.50 kg", "40.00" and "60.00".
QString itemRow(int serial, const Row &row)
{
    const QString cell = QStringLiteral("style='border:1px solid #000;'");
    // %1 repeats the border style in every cell; because all values go through one multi-argument
    // arg call, a % sign inside an escaped item name or unit is not taken as a placeholder.
    return QStringLiteral("<tr><td align='center' %1>%2</td><td %1>%3</td>"
                          "<td align='right' %1>%4 %5</td><td align='right' %1>%6</td>"
                          "<td align='right' %1>%7</td></tr>")
        .arg(cell, QString::number(serial), Html::escape(row.item), figure(row.qty),
             Html::escape(row.unit), figure(row.rate), figure(row.total));
}
} // namespace

QString html(const Content &content, const CompanyInfo &company, const QString &logoTag)
{
    QString rows;
    long long totalPaise = 0; // the printed amounts, summed exactly
    int serial = 0;
    for (const Row &row : content.rows) {
        // A blank item takes no serial and adds nothing to the total, so the serials stay
        // consecutive over the printed rows only.
        if (row.item.trimmed().isEmpty())
            continue;
        rows += itemRow(++serial, row);
        // Summing whole paise rather than doubles keeps the printed total equal to the sum of the
        // printed amounts; three rows of 0.10 add to 30 paise, printed as 0.30.
        Money::addPaise(totalPaise, row.total);
    }

    const QString divider = QStringLiteral("<div class='divider'></div>");
    const QString ruled = QStringLiteral("style='border-top:1px solid #000;'");
    QString body;
    body += QStringLiteral("<div class='center'>") + logoTag + QStringLiteral("</div>");
    body += QStringLiteral("<div class='company'>") + Html::escape(company.company_name) +
            QStringLiteral("</div>");
    body += QStringLiteral("<div class='info'>") + Html::escape(company.address) +
            QStringLiteral("</div>");
    body += QStringLiteral("<div class='info'>GSTIN: %1 | Ph: %2</div>")
                .arg(Html::escape(company.gst), Html::escape(company.phone));
    // The title sits between two dashed dividers, separating it from the company block above and
    // the estimate details below.
    body += divider + QStringLiteral("<div class='title'>ESTIMATE</div>") + divider;
    body += QStringLiteral("<table><tr><td><b>Est No:</b> %1</td>"
                           "<td align='right'><b>Date:</b> %2</td></tr>"
                           "<tr><td colspan='2'><b>Customer:</b> %3</td></tr>"
                           "<tr><td colspan='2'><b>Phone:</b> %4</td></tr></table>")
                .arg(Html::escape(content.number), Fmt::date(content.date),
                     Html::escape(content.customerName), Html::escape(content.phone));
    body += divider;
    // The Total label spans the first four columns so that the sum lines up under Amount; dividing
    // the paise by 100 gives back the amount that Fmt::amount prints.
    body += QStringLiteral("<table><tr><td class='col-header' width='15'>SL</td>"
                           "<td class='col-header'>Item</td>"
                           "<td class='col-header' width='50'>Qty</td>"
                           "<td class='col-header' width='40'>Rate</td>"
                           "<td class='col-header' width='50'>Amount</td></tr>") +
            rows +
            QStringLiteral("<tr class='total-row'><td colspan='4' align='right' %1><b>Total:</b>"
                           "</td><td align='right' %1><b>%2</b></td></tr></table>")
                .arg(ruled, Fmt::amount(double(totalPaise) / 100.0));
    body += divider;
    body += QStringLiteral("<div class='footer'>This is a computer generated estimate</div>"
                           "<div class='footer'>Thank you for your business!</div>");

    return QStringLiteral("<html><head><meta charset='UTF-8'><style>") + style() +
           QStringLiteral("</style></head><body>") + body + QStringLiteral("</body></html>");
}

bool print(const Content &content, QWidget *parent)
{
    HtmlPdfPrinter::Request request;
    // The company profile and the logo are read at each print, so the page always shows the
    // settings current at that moment.
    request.html = html(content, AppSettings::getCompanyInfo(),
                        PrintFrame::logoImageTag(QStringLiteral("left_logo.png"), 40));
    request.htmlFileName = QStringLiteral("temp_estimate.html");
    request.pdfFileName = QStringLiteral("estimate.pdf");
    request.pageSize = QStringLiteral("A5");
    request.margin = QStringLiteral("5mm");
    request.parent = parent;
    return HtmlPdfPrinter::print(request);
}

} // namespace EstimatePage
