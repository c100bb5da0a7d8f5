/*
 * Turns the fetched invoice sums and purchase lines into the GSTR-3B figures, then into screen
 * rows, the return JSON and the printed HTML page. summarise does the arithmetic. rows and
 * buildReturn only copy its Summary out, and pageHtml works from a Page whose texts the caller has
 * already formatted. Credit is rebuilt per purchase line with GstLine::compute and added up in a
 * GstLine::Totals.
 */
#include "gst/gstr3b_summary.h"

#include "common/format.h"
#include "common/gstline.h"
#include "common/html.h"
#include "common/money.h"
#include "common/printframe.h"

#include <QJsonArray>
#include <initializer_list>

namespace Gstr3b {
namespace {

// The difference is rounded with Money::paise before it is clamped, so the result is in whole
// paise. For example, output 900.00 less credit 1,200.00 gives -300, which is returned as 0, and
// the 300 is not carried to another head.
double net(double output, double credit)
{
    const double left = Money::paise(output - credit);
    return left > 0 ? left : 0.0;
}

// Builds the five-member amount object for outward supplies. The last member is written as 0
// because Summary keeps no figure for it.
QJsonObject amounts(double taxable, double cgst, double sgst, double igst)
{
    QJsonObject object;
    object.insert(QStringLiteral("txval"), taxable);
    object.insert(QStringLiteral("camt"), cgst);
    object.insert(QStringLiteral("samt"), sgst);
    object.insert(QStringLiteral("iamt"), igst);
    object.insert(QStringLiteral("csamt"), 0);
    return object;
}

// Members that the return holds at a whole 0.
QJsonObject zeros(std::initializer_list<const char *> members)
{
    QJsonObject object;
    for (const char *member : members)
        object.insert(QLatin1String(member), 0);
    return object;
}

const QString kCell = QStringLiteral("border:1px solid #000;");

QString cell(const QString &style, const QString &text)
{
    return QStringLiteral("<td style='") + style + QStringLiteral("'>") + Html::escape(text) +
           QStringLiteral("</td>");
}

// Emits one <tr> with six cells whatever the row holds. QStringList::value returns an empty string
// for a missing index, so a short cells list prints blank cells. The colour is escaped because it
// goes inside a style attribute.
QString tableRow(const PrintRow &row)
{
    QString html = QStringLiteral("<tr style='background:") + Html::escape(row.colour) +
                   QStringLiteral("; ") +
                   (row.bold ? QStringLiteral("font-weight:bold;") : QString()) +
                   QStringLiteral("'>");
    html += cell(kCell + QStringLiteral("text-align:center;"), row.cells.value(0));
    html += cell(kCell, row.cells.value(1));
    for (int c = 2; c < 6; ++c)
        html += cell(kCell + QStringLiteral("text-align:right;"), row.cells.value(c));
    return html + QStringLiteral("</tr>");
}

QString headCell(const QString &caption, int width)
{
    // A width of 0 or less writes no width attribute, which leaves the Description column to take
    // the remaining space. The caption is inserted unescaped; the callers here pass fixed text.
    const QString size = width > 0 ? QStringLiteral(" width='%1'").arg(width) : QString();
    return QStringLiteral("<th class='col-header'") + size + QStringLiteral(">") + caption +
           QStringLiteral("</th>");
}
} // namespace

bool isInterStateSupplier(const QString &type) { return type == QLatin1String("IGST"); }

Summary summarise(const Outward &outward, const QList<PurchaseLine> &purchases)
{
    GstLine::Totals credit;
    for (const PurchaseLine &line : purchases)
        credit.add(GstLine::compute(line.qty, line.rate, line.taxPercent, line.interState));

    Summary s;
    // The invoice sums come from SQL SUM over stored values and are rounded again here, so float
    // error in the sum does not reach the shown paise.
    s.outTaxable = Money::paise(outward.taxable);
    s.outCgst = Money::paise(outward.cgst);
    s.outSgst = Money::paise(outward.sgst);
    s.outIgst = Money::paise(outward.igst);
    s.itcTaxable = credit.base();
    s.itcCgst = credit.cgst();
    s.itcSgst = credit.sgst();
    s.itcIgst = credit.igst();
    s.netCgst = net(s.outCgst, s.itcCgst);
    s.netSgst = net(s.outSgst, s.itcSgst);
    s.netIgst = net(s.outIgst, s.itcIgst);
    // The total is rounded once more after the three nets are added. For example, 12.34 + 12.34 +
    // 0 gives 24.68 with no stray float digits.
    s.totalPayable = Money::paise(s.netCgst + s.netSgst + s.netIgst);
    return s;
}

QList<Row> rows(const Summary &s)
{
    // Row 3.2 is fixed at zeros, and rows 5 and TOTAL show 0 taxable value. The last row repeats
    // row 5's taxes with an empty section, and only those two rows are bold.
    const QColor outward(QStringLiteral("#e8f4fd"));
    return {
        {QStringLiteral("3.1"), QStringLiteral("Outward Taxable Supplies (Sales)"), s.outTaxable,
         s.outCgst, s.outSgst, s.outIgst, outward, false},
        {QStringLiteral("3.2"), QStringLiteral("Zero Rated / Exempt Supplies"), 0, 0, 0, 0,
         outward, false},
        {QStringLiteral("4"), QStringLiteral("ITC Available (Input Tax Credit from Purchases)"),
         s.itcTaxable, s.itcCgst, s.itcSgst, s.itcIgst, QColor(QStringLiteral("#e8f8e8")), false},
        {QStringLiteral("5"), QStringLiteral("Net Tax Payable (3.1 - 4)"), 0, s.netCgst, s.netSgst,
         s.netIgst, QColor(QStringLiteral("#fff3cd")), true},
        {QString(), QStringLiteral("TOTAL TAX PAYABLE"), 0, s.netCgst, s.netSgst, s.netIgst,
         QColor(QStringLiteral("#f8d7da")), true},
    };
}

// The credit entry carries the three ITC taxes but not s.itcTaxable, which the screen shows and
// the file does not. companyGstin and period are inserted unchecked, so an empty GSTIN yields an
// empty gstin member.
QJsonObject buildReturn(const QString &companyGstin, const QString &period, const Summary &s)
{
    QJsonObject supplies;
    supplies.insert(QStringLiteral("osup_det"),
                    amounts(s.outTaxable, s.outCgst, s.outSgst, s.outIgst));
    supplies.insert(QStringLiteral("osup_zero"), zeros({"txval", "camt", "samt", "iamt", "csamt"}));

    QJsonObject credit;
    credit.insert(QStringLiteral("ty"), QStringLiteral("OTH"));
    credit.insert(QStringLiteral("iamt"), s.itcIgst);
    credit.insert(QStringLiteral("camt"), s.itcCgst);
    credit.insert(QStringLiteral("samt"), s.itcSgst);
    credit.insert(QStringLiteral("csamt"), 0);
    QJsonObject eligible;
    eligible.insert(QStringLiteral("itc_avl"), QJsonArray{credit});

    QJsonObject interest;
    interest.insert(QStringLiteral("intr_details"), zeros({"iamt", "camt", "samt", "csamt"}));

    QJsonObject root;
    root.insert(QStringLiteral("gstin"), companyGstin);
    root.insert(QStringLiteral("ret_period"), period);
    root.insert(QStringLiteral("sup_details"), supplies);
    root.insert(QStringLiteral("itc_elg"), eligible);
    root.insert(QStringLiteral("intr_ltfee"), interest);
    return root;
}

// Builds the page top to bottom: the header table with both logos, the company and period block,
// and the six-column table from page.rows. Then come the bold total line, the signature row and
// the closing line, all wrapped in the standard style. The logos go in unescaped because they are
// <img> markup.
QString pageHtml(const Page &page)
{
    const QString title =
        QStringLiteral("<div style='font-size: 13pt; font-weight: bold;'>GSTR-3B Return "
                       "Summary</div><div style='font-size: 9pt;'>For the month of ") +
        Html::escape(page.monthYear) + QStringLiteral("</div>");
    // The company block leaves out the phone, and its cell takes no fixed width.
    const QString company = QStringLiteral("<b>") + Html::escape(page.company.company_name) +
                            QStringLiteral("</b><br/>") + Html::escape(page.company.address) +
                            QStringLiteral("<br/>GSTIN: ") + Html::escape(page.company.gst);
    const QString period = PrintFrame::field(QStringLiteral("Return Period"), page.monthYear) +
                           QStringLiteral("<br/>") +
                           PrintFrame::field(QStringLiteral("Financial Year"), page.fyLabel);

    QString html = PrintFrame::headerTable(page.leftLogo, title, page.rightLogo);
    html += QStringLiteral("<table style='border: 1px solid black; margin-bottom: 8px;'><tr>"
                           "<td style='border-right: 1px solid black; padding: 5px; "
                           "vertical-align: top;'>") +
            company +
            QStringLiteral("</td><td style='padding: 5px; vertical-align: top;'>") + period +
            QStringLiteral("</td></tr></table>");

    html += QStringLiteral("<table style='border: 1px solid black;'><tr>") +
            headCell(QStringLiteral("Section"), 50) + headCell(QStringLiteral("Description"), 0) +
            headCell(QStringLiteral("Taxable Value"), 100) + headCell(QStringLiteral("CGST"), 80) +
            headCell(QStringLiteral("SGST"), 80) + headCell(QStringLiteral("IGST"), 80) +
            QStringLiteral("</tr>");
    for (const PrintRow &row : page.rows)
        html += tableRow(row);
    html += QStringLiteral("</table>");

    html += QStringLiteral("<div style='text-align: right; margin-top: 10px; font-weight: bold;'>"
                           "Total Tax Payable: ₹ ") +
            Fmt::amount(page.totalPayable) + QStringLiteral("</div>");
    html += PrintFrame::signatureRow({QStringLiteral("Prepared by"),
                                      QStringLiteral("Authorised Signatory")});
    html += PrintFrame::closingLine(QStringLiteral("This is a computer generated GSTR-3B summary"));
    return PrintFrame::page(PrintFrame::standardStyle(), {html});
}

} // namespace Gstr3b
