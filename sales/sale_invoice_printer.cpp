/*
 * Builds the printed tax invoice as one HTML page and hands it to HtmlPdfPrinter. buildHtml reads
 * company settings, the bank text, the invoice header and its lines with separate queries. It then
 * assembles the title block, party block, item table padded to a fixed height, amounts in words,
 * tax summary, declaration and signatures. numberToWords spells rupee amounts in the lakh/crore
 * system through the recursive helpers words and group. A failed or empty read leaves default
 * values or no rows rather than stopping the page.
 */
#include "sales/sale_invoice_printer.h"

#include "app/appsettings.h"
#include "common/format.h"
#include "common/html.h"
#include "common/htmlpdfprinter.h"
#include "common/money.h"
#include "common/printframe.h"

#include <QLocale>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <cstdint>

namespace {
// Item rows, tax rows and filler rows together fill at least this many rows.
constexpr int TableRows = 22;
// Matches the seven cells each item and tax row writes, and the seven header columns of the item
// table.
constexpr int TableColumns = 7;

// The header fields the page prints, filled from the invoice joined with its customer.
struct InvoiceHeader {
    QString invoiceNo;
    QDate date;
    QString customerName;
    QString customerGstin;
    QString customerAddress;
    double subTotal = 0;
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    double grandTotal = 0;
    bool cancelled = false;
};

// The statement is not checked for failure. A failed or empty read returns a header with empty
// texts and zero amounts, and the page still builds from it.
InvoiceHeader loadHeader(int invoiceId)
{
    InvoiceHeader h;
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "SELECT i.invoice_no, i.date, c.name, c.gst_no, c.address, i.sub_total, i.cgst, i.sgst, "
        "i.igst, i.grand_total, i.is_cancelled FROM invoices i "
        "LEFT JOIN customers c ON c.id = i.customer_id WHERE i.id = :id"));
    q.bindValue(QStringLiteral(":id"), invoiceId);
    if (!q.exec() || !q.next())
        return h;
    h.invoiceNo = q.value(0).toString();
    h.date = q.value(1).toDate();
    h.customerName = q.value(2).toString();
    h.customerGstin = q.value(3).toString();
    h.customerAddress = q.value(4).toString();
    h.subTotal = q.value(5).toDouble();
    h.cgst = q.value(6).toDouble();
    h.sgst = q.value(7).toDouble();
    h.igst = q.value(8).toDouble();
    h.grandTotal = q.value(9).toDouble();
    h.cancelled = q.value(10).toBool();
    return h;
}

QString bankBlock()
{
    QSqlQuery q;
    // Takes the bank_name of the row the server returns first. With no row, or on failure, the
    // bank text is empty.
    if (q.exec(QStringLiteral("SELECT bank_name FROM bank_details LIMIT 1")) && q.next())
        return q.value(0).toString();
    return QString();
}

// style and contentHtml are inserted unescaped, so callers escape any stored text before passing
// it in.
QString td(const QString &style, const QString &contentHtml)
{
    return QStringLiteral("<td style='") + style + QStringLiteral("'>") + contentHtml +
           QStringLiteral("</td>");
}

const QString Border = QStringLiteral("border: 1px solid black;");

// One row per line; returns how many.
int appendItemRows(int invoiceId, QString &rows)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT item_name, hsn_code, qty, uom, rate, amount, tax_percent "
                             "FROM invoice_items WHERE invoice_id = :id ORDER BY id"));
    q.bindValue(QStringLiteral(":id"), invoiceId);
    if (!q.exec())
        return 0;
    int n = 0;
    // Each line becomes one seven-cell row, numbered from 1 in id order. Amount (column 5 of the
    // select) prints after the GST rate (column 6), matching the table's column order.
    while (q.next()) {
        ++n;
        rows += QStringLiteral("<tr>") +
                td(Border + QStringLiteral(" text-align: center;"), QString::number(n)) +
                td(Border, QStringLiteral("<b>") + Html::escape(q.value(0).toString()) +
                               QStringLiteral("</b>")) +
                td(Border + QStringLiteral(" text-align: center;"),
                   Html::escape(q.value(1).toString())) +
                td(Border + QStringLiteral(" text-align: right;"),
                   Fmt::qty(q.value(2).toDouble()) + QLatin1Char(' ') +
                       Html::escape(q.value(3).toString())) +
                td(Border + QStringLiteral(" text-align: right;"),
                   QString::number(q.value(4).toDouble(), 'f', 3)) +
                td(Border + QStringLiteral(" text-align: center;"),
                   Fmt::rate(q.value(6).toDouble()) + QLatin1Char('%')) +
                td(Border + QStringLiteral(" text-align: right;"),
                   QStringLiteral("<b>") + Fmt::amount(q.value(5).toDouble()) +
                       QStringLiteral("</b>")) +
                QStringLiteral("</tr>");
    }
    return n;
}

// A tax row leaves the first five cells blank and puts the label in the sixth and the amount in
// the last, with borders chosen so the blank cells read as part of the item table.
QString taxRow(const QString &label, double amount)
{
    const QString leftBottom = QStringLiteral("border-left: 1px solid black; border-bottom: 1px solid black;");
    const QString nbsp = QStringLiteral("&nbsp;");
    return QStringLiteral("<tr>") + td(leftBottom, nbsp) +
           td(QStringLiteral("border-bottom: 1px solid black;"), nbsp) + td(leftBottom, nbsp) +
           td(leftBottom, nbsp) + td(leftBottom, nbsp) +
           td(leftBottom + QStringLiteral(" text-align: right; font-weight: bold;"), label) +
           td(Border + QStringLiteral(" text-align: right; font-weight: bold;"),
              Fmt::amount(amount)) +
           QStringLiteral("</tr>");
}

// The CGST (= SGST) rate of the summary: the overall proportion, whole percent.
QString summaryRate(const InvoiceHeader &h)
{
    // For example, subTotal 1000 and cgst 90 give 9, printed "9%". A zero or negative subTotal
    // prints "0%" rather than dividing by it.
    const double rate = h.subTotal > 0 ? h.cgst * 100.0 / h.subTotal : 0.0;
    return QString::number(Money::round(rate, 0), 'f', 0) + QLatin1Char('%');
}

// The row shows the taxable value, the same rate for CGST and SGST with their amounts, and their
// sum rounded by Money::round.
QString summaryRow(const InvoiceHeader &h)
{
    const QString right = Border + QStringLiteral(" text-align: right;");
    const QString centre = Border + QStringLiteral(" text-align: center;");
    return QStringLiteral("<tr>") + td(right, Fmt::amount(h.subTotal)) +
           td(centre, summaryRate(h)) + td(right, Fmt::amount(h.cgst)) +
           td(centre, summaryRate(h)) + td(right, Fmt::amount(h.sgst)) +
           td(right, Fmt::amount(Money::round(h.cgst + h.sgst))) + QStringLiteral("</tr>");
}

QString invoiceStyle()
{
    return QStringLiteral(
        "body { font-family: Arial, sans-serif; font-size: 9pt; margin: 0; padding: 10px; }"
        "table { border-collapse: collapse; width: 100%; }"
        "td, th { padding: 3px 5px; font-size: 9pt; }"
        ".title { text-align: center; font-size: 13pt; font-weight: bold; margin-bottom: 5px; }"
        ".copy-label { font-size: 8pt; font-style: italic; }"
        ".col-header { background: #f0f0f0; font-weight: bold; text-align: center; "
        "border: 1px solid black; font-size: 8pt; }"
        ".footer-text { font-size: 7pt; font-style: italic; text-align: center; margin-top: 5px; }");
}

QString words(std::int64_t n);

// n is split into the count of units, which is spelt recursively, and the remainder. A zero
// remainder spells as empty and is left off, so 2000 gives "Two Thousand".
QString group(std::int64_t n, std::int64_t unit, const char *name)
{
    QString text = words(n / unit) + QLatin1Char(' ') + QLatin1String(name);
    const QString rest = words(n % unit);
    return rest.isEmpty() ? text : text + QLatin1Char(' ') + rest;
}

// Words of a whole number; empty for 0.
QString words(std::int64_t n)
{
    static const char *const ones[] = {"",        "One",     "Two",       "Three",    "Four",
                                       "Five",    "Six",     "Seven",     "Eight",    "Nine",
                                       "Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                       "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
    static const char *const tens[] = {"",      "",      "Twenty",  "Thirty", "Forty",
                                       "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
    // n is never negative here. Values up to 19 index ones directly, and 0 gives the empty string.
    if (n < 20)
        return QLatin1String(ones[n]);
    if (n < 100) {
        QString text = QLatin1String(tens[n / 10]);
        if (n % 10)
            text += QLatin1Char(' ') + QLatin1String(ones[n % 10]);
        return text;
    }
    // Hundreds, then thousands, lakhs and crores, each bounded by the next unit. For example,
    // 1234567 gives "Twelve Lakh Thirty Four Thousand Five Hundred Sixty Seven". A crore count of
    // 10000000 or more recurses into words again.
    if (n < 1000)
        return group(n, 100, "Hundred");
    if (n < 100000)
        return group(n, 1000, "Thousand");
    if (n < 10000000)
        return group(n, 100000, "Lakh");
    return group(n, 10000000, "Crore");
}
} // namespace

// The whole rupees are spelt by words, and the fraction is rounded to whole paise.
QString SaleInvoicePrinter::numberToWords(double amount)
{
    // Beyond a 64-bit count of rupees (or not a number) there are no words.
    if (!std::isfinite(amount) || std::fabs(amount) >= 9.2e18)
        return Fmt::amount(amount);
    // A negative amount is spelt as its absolute value with "Minus " in front.
    if (amount < 0)
        return QStringLiteral("Minus ") + numberToWords(-amount);

    const double whole = std::trunc(amount);
    auto rupees = static_cast<std::int64_t>(whole);
    auto paise = static_cast<std::int64_t>(std::round((amount - whole) * 100.0));
    // Rounding can reach 100 paise. For example, 12.999 gives paise round(99.9) = 100, which
    // becomes 13 rupees and 0 paise, printed "Thirteen Rupees Only".
    if (paise >= 100) {
        ++rupees;
        paise = 0;
    }
    // An amount that rounds to zero, such as 0.004, reads "Zero Rupees Only".
    if (rupees == 0 && paise == 0)
        return QStringLiteral("Zero Rupees Only");
    // Under one rupee the rupee part still reads "Zero" rather than nothing.
    QString text = (rupees == 0 ? QStringLiteral("Zero") : words(rupees)) +
                   QStringLiteral(" Rupees");
    // For example, 0.5 reads "Zero Rupees and Fifty Paise Only".
    if (paise > 0)
        text += QStringLiteral(" and ") + words(paise) + QStringLiteral(" Paise");
    return text + QStringLiteral(" Only");
}

// Every part of the page is built from fresh database reads for invoiceId. copyLabel is printed
// escaped under the title.
QString SaleInvoicePrinter::buildHtml(int invoiceId, const QString &copyLabel)
{
    const CompanyInfo company = AppSettings::getCompanyInfo();
    const QString leftLogo = PrintFrame::logoImageTag(QStringLiteral("left_logo.png"), 50);
    const QString rightLogo = PrintFrame::logoImageTag(QStringLiteral("right_logo.png"), 50);
    const QString bank = bankBlock();
    const InvoiceHeader h = loadHeader(invoiceId);

    QString rows;
    int rowCount = appendItemRows(invoiceId, rows);
    // A positive CGST adds both the CGST and SGST rows, and a positive IGST adds its own row. Each
    // added row counts toward the 22-row table height.
    if (h.cgst > 0) {
        rows += taxRow(QStringLiteral("CGST"), h.cgst) + taxRow(QStringLiteral("SGST"), h.sgst);
        rowCount += 2;
    }
    if (h.igst > 0) {
        rows += taxRow(QStringLiteral("IGST"), h.igst);
        ++rowCount;
    }
    // Filler rows make up the difference to TableRows. For example, 5 item lines plus CGST and
    // SGST leave 15 filler rows.
    rows += PrintFrame::fillerRows(TableRows - rowCount, TableColumns, 28,
                                   QStringLiteral("border-left: 1px solid black; "
                                                  "border-right: 1px solid black;"));

    // Rounded once, and used both in the summary's total cell and in the tax amount in words.
    const double totalTax = Money::round(h.cgst + h.sgst + h.igst);
    const QString companyName = Html::escape(company.company_name);

    QString body;
    // A cancelled invoice still prints in full, with this banner above everything else.
    if (h.cancelled)
        body += QStringLiteral("<div style='text-align: center; background: red; color: white; "
                               "font-weight: bold; font-size: 16pt; padding: 8px; "
                               "margin-bottom: 5px;'>★ CANCELLED INVOICE ★</div>");

    // Escaped copyLabel in parentheses under the title, with a logo on each side.
    body += PrintFrame::headerTable(
        leftLogo,
        QStringLiteral("<div class='title'>Tax Invoice</div><span class='copy-label'>(") +
            Html::escape(copyLabel) + QStringLiteral(")</span>"),
        rightLogo, 3);

    // Company and invoice number, then the buyer.
    body += QStringLiteral("<table style='border: 1px solid black;'><tr>"
                           "<td width='55%' style='border-right: 1px solid black; padding: 5px; "
                           "vertical-align: top;'>") +
            PrintFrame::companyBlock(company, QStringLiteral("GSTIN/UIN: ")) +
            QStringLiteral("</td><td style='padding: 0; vertical-align: top;'>"
                           "<table style='width: 100%;'><tr>"
                           "<td style='border-bottom: 1px solid black; border-right: 1px solid "
                           "black; padding: 3px;'>Invoice No.<br/><b>") +
            Html::escape(h.invoiceNo) +
            QStringLiteral("</b></td><td style='border-bottom: 1px solid black; padding: 3px;'>"
                           "Dated<br/><b>") +
            QLocale::c().toString(h.date, QStringLiteral("dd-MMM-yy")) +
            QStringLiteral("</b></td></tr></table></td></tr>"
                           "<tr><td style='border-right: 1px solid black; border-top: 1px solid "
                           "black; padding: 5px; vertical-align: top;'>Buyer (Bill to)<br/><b>") +
            Html::escape(h.customerName) + QStringLiteral("</b><br/>") +
            Html::escapeLines(h.customerAddress) + QStringLiteral("<br/>GSTIN/UIN: ") +
            Html::escape(h.customerGstin) +
            QStringLiteral("</td><td style='border-top: 1px solid black;'></td></tr></table>");

    // Items, tax rows, filler rows and the total.
    body += QStringLiteral(
                "<table style='margin-top: 5px; border: 1px solid black;'><tr>"
                "<th class='col-header' width='25'>Sl<br/>No.</th>"
                "<th class='col-header'>Description of Goods</th>"
                "<th class='col-header' width='70'>HSN/SAC</th>"
                "<th class='col-header' width='80'>Quantity</th>"
                "<th class='col-header' width='60'>Rate</th>"
                "<th class='col-header' width='50'>GST</th>"
                "<th class='col-header' width='80'>Amount</th></tr>") +
            rows +
            QStringLiteral("<tr style='font-weight: bold; border-top: 2px solid black;'>"
                           "<td colspan='3' style='border: 1px solid black;'></td>"
                           "<td colspan='3' style='border: 1px solid black; text-align: right;'>"
                           "<b>Total</b></td>"
                           "<td style='border: 1px solid black; text-align: right;'>"
                           "<b>&#8377; ") +
            Fmt::amount(h.grandTotal) + QStringLiteral("</b></td></tr></table>");

    // The grand total in words, with the same rounding to paise as numberToWords.
    body += QStringLiteral("<table style='margin-top: 5px;'><tr><td>Amount Chargeable (in words)"
                           "<br/><b>INR ") +
            numberToWords(h.grandTotal) +
            QStringLiteral("</b></td><td style='text-align: right; vertical-align: top;'>"
                           "<i>E. &amp; O.E</i></td></tr></table>");

    // Tax summary: CGST and SGST only; an IGST invoice shows its tax in the total.
    const QString headCell = QStringLiteral("<th class='col-header'");
    // The CGST/SGST line appears only when CGST is positive. An IGST-only invoice gets just the
    // header and the totals row, and its tax shows only in totalTax.
    body += QStringLiteral("<table style='margin-top: 5px; border: 1px solid black;'><tr>") +
            headCell + QStringLiteral(" width='20%'></th>") + headCell +
            QStringLiteral(" colspan='2'>CGST</th>") + headCell +
            QStringLiteral(" colspan='2'>SGST/UTGST</th>") + headCell +
            QStringLiteral(" width='12%'>Total Tax Amount</th></tr><tr>") + headCell +
            QStringLiteral(">Taxable Value</th>") + headCell + QStringLiteral(" width='8%'>Rate</th>") +
            headCell + QStringLiteral(" width='12%'>Amount</th>") + headCell +
            QStringLiteral(" width='8%'>Rate</th>") + headCell +
            QStringLiteral(" width='12%'>Amount</th>") + headCell + QStringLiteral("></th></tr>") +
            (h.cgst > 0 ? summaryRow(h) : QString());
    const QString totalCell = Border + QStringLiteral(" text-align: right;");
    // The totals row always prints, even when it holds zeros, and its rate cells are left empty.
    body += QStringLiteral("<tr style='font-weight: bold;'>") + td(totalCell, Fmt::amount(h.subTotal)) +
            td(totalCell, QString()) + td(totalCell, Fmt::amount(h.cgst)) +
            td(totalCell, QString()) + td(totalCell, Fmt::amount(h.sgst)) +
            td(totalCell, Fmt::amount(totalTax)) + QStringLiteral("</tr></table>");

    // Uses the rounded total of all three taxes, so IGST is included here.
    body += QStringLiteral("<div style='margin-top: 3px;'>Tax Amount (in words): <b>INR ") +
            numberToWords(totalTax) + QStringLiteral("</b></div>");

    // Declaration, bank block and signatures. The bank block is free text and
    // prints literally, markup included.
    body += QStringLiteral(
                "<table style='margin-top: 10px; border: 1px solid black;'><tr>"
                "<td width='40%' style='border-right: 1px solid black; padding: 5px; "
                "vertical-align: top;'><b>Declaration</b><br/><span style='font-size: 7.5pt;'>"
                "We declare that this invoice shows the actual price of the goods described and "
                "that all particulars are true and correct.</span><br/><br/>"
                "Customer's Seal and Signature</td>"
                "<td style='padding: 5px; vertical-align: top;'><b>Company's Bank Details</b><br/>") +
            Html::escapeLines(bank) +
            QStringLiteral("<br/><br/><div style='text-align: right;'><b>for ") + companyName +
            QStringLiteral("</b></div><br/><br/>") +
            PrintFrame::signatureRow({QStringLiteral("Prepared by"), QStringLiteral("Verified by"),
                                      QStringLiteral("Authorised Signatory")},
                                     0) +
            QStringLiteral("</td></tr></table>");

    // The closing line goes inside the body, and PrintFrame::page wraps the body with the style
    // sheet.
    body += PrintFrame::closingLine(QStringLiteral("This is a Computer Generated Invoice"));
    return PrintFrame::page(invoiceStyle(), {body});
}

bool SaleInvoicePrinter::print(int invoiceId, const QString &copyLabel, QWidget *parent)
{
    HtmlPdfPrinter::Request request;
    // The HTML is built before printing, and the fixed file names are used for every invoice
    // printed this way.
    request.html = buildHtml(invoiceId, copyLabel);
    request.htmlFileName = QStringLiteral("temp_invoice.html");
    request.pdfFileName = QStringLiteral("invoice.pdf");
    request.parent = parent;
    return HtmlPdfPrinter::print(request);
}
