/*
 * Builds purchase order HTML and hands it to HtmlPdfPrinter to render as a landscape A4 PDF. print
 * loads the orders by id from the store, and pageHtml makes one block per order through orderHtml;
 * PrintFrame::page joins the blocks in the compact style. A block has a header with the logos and
 * the status, a parties table of the company and the supplier with the order fields and terms, the
 * item table padded to a fixed row count with a total row, and the special instructions,
 * signatures and closing line. Text taken from the data goes through Html::escape, while cell
 * takes finished HTML.
 */
#include "purchase/purchase_order_printer.h"

#include "app/appsettings.h"
#include "common/colours.h"
#include "common/format.h"
#include "common/gstline.h"
#include "common/html.h"
#include "common/htmlpdfprinter.h"
#include "common/printframe.h"

namespace PurchaseOrderPrinter {
namespace {
// An order's item table is carried down to this many rows.
constexpr int TableRows = 15;
// Matches the eight head cells of itemTable, so the filler rows span the same width; change the
// two together.
constexpr int Columns = 8;

const QString Border = QStringLiteral("border: 1px solid black;");

QString head(const QString &text, int width = 0)
{
    // A width of 0 leaves out the attribute, so that column (Item / Spec) takes the space left
    // over.
    const QString widthAttr = width > 0 ? QStringLiteral(" width='%1'").arg(width) : QString();
    // The two-argument arg fills %1 and %2 in one pass, so a '%' inside either value is not
    // substituted again.
    return QStringLiteral("<th%1 style='background: %2; border: 1px solid black; text-align: "
                          "center;'>")
               .arg(widthAttr, StatusColour::HeadFill) +
           Html::escape(text) + QStringLiteral("</th>");
}

// A body cell; `html` is HTML already.
QString cell(const QString &html, const char *align)
{
    return QStringLiteral("<td style='") + Border + QStringLiteral(" text-align: ") +
           QLatin1String(align) + QStringLiteral(";'>") + html + QStringLiteral("</td>");
}

// Adding 0.0 turns a negative zero into a plain zero before it reaches Fmt::amount.
QString number(double value) { return Fmt::amount(value + 0.0); }

QString lineRow(int serial, const PurchaseOrderStore::PrintedLine &l)
{
    // The item name is bold; the specification goes on the next line in small text, only when
    // there is one.
    QString item = QStringLiteral("<b>") + Html::escape(l.itemName) + QStringLiteral("</b>");
    if (!l.specification.isEmpty())
        item += QStringLiteral("<br/><small>") + Html::escape(l.specification) +
                QStringLiteral("</small>");
    // Quantity and unit are joined and then escaped together, since the unit is text. The tax
    // column is the sum of CGST, SGST and IGST, so one column serves both intra-state and
    // inter-state orders.
    return QStringLiteral("<tr>") + cell(QString::number(serial), "center") + cell(item, "left") +
           cell(Html::escape(number(l.orderQty) + QLatin1Char(' ') + l.uom), "right") +
           cell(number(l.rate), "right") + cell(number(l.baseAmount), "right") +
           cell(Html::escape(Fmt::rate(l.taxPercent) + QLatin1Char('%')), "center") +
           cell(number(l.cgst + l.sgst + l.igst), "right") + cell(number(l.lineTotal), "right") +
           QStringLiteral("</tr>");
}

QString itemTable(const QList<PurchaseOrderStore::PrintedLine> &lines)
{
    QString html = QStringLiteral("<table style='border: 1px solid black; margin-bottom: 8px; "
                                  "font-size: 8pt;'><tr>") +
                   head(QStringLiteral("SL"), 25) + head(QStringLiteral("Item / Spec")) +
                   head(QStringLiteral("Order Qty"), 80) + head(QStringLiteral("Rate"), 60) +
                   head(QStringLiteral("Base Amt"), 80) + head(QStringLiteral("GST%"), 50) +
                   head(QStringLiteral("Tax Amt"), 70) + head(QStringLiteral("Total"), 80) +
                   QStringLiteral("</tr>");
    // The totals are the printed lines' own, summed in paise.
    GstLine::Totals totals;
    for (int i = 0; i < lines.size(); ++i) {
        const PurchaseOrderStore::PrintedLine &l = lines.at(i);
        html += lineRow(i + 1, l);
        // The tax figure passed is the same three-way sum that the row prints.
        totals.add({l.baseAmount, l.cgst, l.sgst, l.igst, l.cgst + l.sgst + l.igst, l.lineTotal});
    }
    // Pads the table to TableRows; for example, 4 lines ask for 11 filler rows.
    html += PrintFrame::fillerRows(TableRows - int(lines.size()), Columns, 25,
                                   QStringLiteral("border-right: 1px solid black;"),
                                   QStringLiteral("border-left: 1px solid black; border-right: "
                                                  "1px solid black;"));
    // colspan 4 covers SL, Item, Qty and Rate, so the base total lands under Base Amt, and an
    // empty cell sits under GST%. That makes 4 + 1 + 1 + 1 + 1 = 8 = Columns.
    html += QStringLiteral("<tr style='font-weight: bold;'><td colspan='4' style='") + Border +
            QStringLiteral(" text-align: right;'>Total</td>") + cell(number(totals.base()), "right") +
            QStringLiteral("<td style='") + Border + QStringLiteral("'></td>") +
            cell(number(totals.cgst() + totals.sgst() + totals.igst()), "right") +
            cell(number(totals.lineTotal()), "right") + QStringLiteral("</tr></table>");
    return html;
}

// Two non-breaking spaces keep the two fields apart on one line.
QString spaced(const QString &left, const QString &right)
{
    return left + QStringLiteral(" &nbsp;&nbsp; ") + right;
}
} // namespace

QString orderHtml(const PurchaseOrderStore::PrintedOrder &o, const CompanyInfo &company,
                  const QString &leftLogo, const QString &rightLogo)
{
    // The order's status is escaped and shown under the title.
    const QString title = PrintFrame::titleCell(QStringLiteral("Purchase Order")) +
                          QStringLiteral("<div style='font-size: 8pt;'>Status: <b>") +
                          Html::escape(o.status) + QStringLiteral("</b></div>");
    QString html = PrintFrame::headerTable(leftLogo, title, rightLogo);

    // The supplier is put into a CompanyInfo, so companyBlock lays it out like the company. Fields
    // not set keep their defaults.
    CompanyInfo supplier;
    supplier.company_name = o.supplierName;
    supplier.address = o.supplierAddress;
    supplier.gst = o.supplierGstNo;
    supplier.phone = o.supplierPhone;
    const QString fields =
        spaced(PrintFrame::field(QStringLiteral("PO No"), o.number),
               PrintFrame::field(QStringLiteral("Date"), Fmt::date(o.date))) +
        QStringLiteral("<br/>") +
        spaced(PrintFrame::field(QStringLiteral("Target Date"), Fmt::date(o.targetDate)),
               PrintFrame::field(QStringLiteral("Quote Ref"), o.quoteRef));
    const QString terms = PrintFrame::field(QStringLiteral("Payment Terms"), o.payTerms) +
                          QStringLiteral("<br/>") +
                          spaced(PrintFrame::field(QStringLiteral("Mode"), o.mode),
                                 PrintFrame::field(QStringLiteral("Delivery"), o.delivery));
    // Two rows of two cells: the parties first, then the order fields beside the terms.
    html += PrintFrame::partiesTable(
        {{QStringLiteral("<b>From:</b><br/>") + PrintFrame::companyBlock(company),
          QStringLiteral("<b>To (Supplier):</b><br/>") + PrintFrame::companyBlock(supplier)},
         {fields, terms}},
        50);

    html += itemTable(o.lines);
    // The special instructions are printed only when there are some.
    if (!o.special.isEmpty())
        html += QStringLiteral("<div style='margin-top:5px;'><b>Special Instructions:</b> ") +
                Html::escape(o.special) + QStringLiteral("</div>");
    html += PrintFrame::signatureRow({QStringLiteral("Prepared by"), QStringLiteral("Approved by"),
                                      QStringLiteral("Supplier Acknowledgement")});
    html += PrintFrame::closingLine(QStringLiteral("This is a computer generated purchase order"),
                                    true);
    return html;
}

QString pageHtml(const QList<PurchaseOrderStore::PrintedOrder> &orders, const CompanyInfo &company,
                 const QString &leftLogo, const QString &rightLogo)
{
    QStringList blocks;
    // The blocks follow the order in which ordersForPrint returned the orders.
    for (const PurchaseOrderStore::PrintedOrder &order : orders)
        blocks << orderHtml(order, company, leftLogo, rightLogo);
    return PrintFrame::page(PrintFrame::compactStyle(), blocks);
}

DbResult print(const QList<int> &orderIds, QWidget *parent)
{
    QList<PurchaseOrderStore::PrintedOrder> orders;
    // When loading fails, the store's result goes back before anything is built or printed.
    if (DbResult r = PurchaseOrderStore::ordersForPrint(orderIds, orders); !r)
        return r;
    HtmlPdfPrinter::Request request;
    // The company comes from the settings, and the logos are image tags built from their file
    // names.
    request.html = pageHtml(orders, AppSettings::getCompanyInfo(),
                            PrintFrame::logoImageTag(QStringLiteral("left_logo.png"), 50),
                            PrintFrame::logoImageTag(QStringLiteral("right_logo.png"), 50));
    request.htmlFileName = QStringLiteral("temp_po.html");
    request.pdfFileName = QStringLiteral("purchase_order.pdf");
    request.pageSize = QStringLiteral("A4");
    request.orientation = QStringLiteral("Landscape");
    request.margin = QStringLiteral("10mm");
    request.parent = parent;
    // The returned DbResult covers only the loading of the orders; once they load, success is
    // returned after the request is handed over.
    HtmlPdfPrinter::print(request);
    return DbResult::success();
}

} // namespace PurchaseOrderPrinter
