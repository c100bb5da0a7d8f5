/*
 * Builds the HTML page of a payment voucher from plain values and hands it to the PDF printer.
 * texts() gives each kind its fixed labels, headings, file names and error title. html() lays the
 * page out as a header with the logos and title, a block with the company and the payment's
 * number, date and mode, a party line, a numbered amount table, the summary rows, and the
 * signature and footer rows. request() wraps that page, built from the company profile and logos
 * read at that moment, in a printer request with the kind's files, and print() sends it.
 */
#include "common/voucher.h"

#include "app/appsettings.h"
#include "common/format.h"
#include "common/html.h"
#include "common/money.h"
#include "common/printframe.h"

namespace Voucher {

// The three pending-document kinds print a reference line and give the second column a width of
// 100 pixels; the statement kinds drop the reference and head their columns Date and Mode, leaving
// that width to the table.
KindTexts texts(Kind kind)
{
    const QString printError = QStringLiteral("Print Error");
    const QString voucherError = QStringLiteral("Voucher Error");
    const QString date = QStringLiteral("Date");
    const QString mode = QStringLiteral("Mode");
    // Each kind returns from inside the switch except the two supplier statement kinds, which
    // break out to the shared return at the end.
    switch (kind) {
    case Kind::CustomerReceipt:
        return {QStringLiteral("Payment Receipt"), QStringLiteral("Receipt No:"),
                QStringLiteral("Received from:"), true, QStringLiteral("Invoice No"),
                QStringLiteral("Invoice Date"), 100, QStringLiteral("TDS Deducted"),
                QStringLiteral("Net Amount Received"), QStringLiteral("Customer Signature"),
                QStringLiteral("This is a computer generated receipt"),
                QStringLiteral("temp_receipt.html"), QStringLiteral("receipt.pdf"), printError};
    case Kind::SupplierPayment:
        return {QStringLiteral("Payment Voucher"), QStringLiteral("Voucher No:"),
                QStringLiteral("Paid To:"), true, QStringLiteral("Bill No"),
                QStringLiteral("Bill Date"), 100, QStringLiteral("TDS Deducted"),
                QStringLiteral("Net Amount Paid"), QStringLiteral("Received by (Supplier)"),
                QStringLiteral("This is a computer generated payment voucher"),
                QStringLiteral("temp_pay.html"), QStringLiteral("payment.pdf"), printError};
    case Kind::OutsourcePayment:
        return {QStringLiteral("Outsource Payment Voucher"), QStringLiteral("Voucher No:"),
                QStringLiteral("Paid To:"), true, QStringLiteral("Invoice No"),
                QStringLiteral("Invoice Date"), 100, QStringLiteral("TDS Deducted (u/s 194C)"),
                QStringLiteral("Net Amount Paid"), QStringLiteral("Received by (Supplier)"),
                QStringLiteral("This is a computer generated outsource payment voucher"),
                QStringLiteral("temp_opay.html"), QStringLiteral("outsource_payment.pdf"),
                printError};
    // Uses the same file names as CustomerReceipt, but shows a failed conversion under "Voucher
    // Error", as the other statement kinds do.
    case Kind::StatementReceipt:
        return {QStringLiteral("Receipt Voucher"), QStringLiteral("Voucher No:"),
                QStringLiteral("Received From:"), false, date, mode, 0,
                QStringLiteral("TDS Deducted"), QStringLiteral("Net Amount Received"),
                QStringLiteral("Received by"),
                QStringLiteral("This is a computer generated receipt voucher"),
                QStringLiteral("temp_receipt.html"), QStringLiteral("receipt.pdf"), voucherError};
    case Kind::StatementPayment:
    case Kind::StatementOutsourcePayment:
        break;
    }
    // The two supplier statements print one voucher; only the files differ.
    const bool outsourcing = kind == Kind::StatementOutsourcePayment;
    // StatementPayment writes the same files as SupplierPayment; StatementOutsourcePayment writes
    // temp_outpay.html and outsource_payment.pdf.
    return {QStringLiteral("Payment Voucher"), QStringLiteral("Voucher No:"),
            QStringLiteral("Paid To:"), false, date, mode, 0, QStringLiteral("TDS Deducted"),
            QStringLiteral("Net Amount Paid"), QStringLiteral("Received by (Supplier)"),
            QStringLiteral("This is a computer generated payment voucher"),
            outsourcing ? QStringLiteral("temp_outpay.html") : QStringLiteral("temp_pay.html"),
            outsourcing ? QStringLiteral("outsource_payment.pdf") : QStringLiteral("payment.pdf"),
            voucherError};
}

QString amountText(double amount)
{
    const double paise = Money::round(amount);
    // -0.0 compares equal to 0, so a rounded result of negative zero is replaced by positive zero
    // and prints without a sign.
    return Fmt::amount(paise == 0 ? 0.0 : paise); // no "-0.00" for a rounded-away difference
}

QString html(const Content &content, const CompanyInfo &company, const QString &leftLogo,
             const QString &rightLogo)
{
    const KindTexts kind = texts(content.kind);
    // Every value taken from the content goes through this; the kind's own texts are inserted as
    // they are, since they are fixed here and hold no markup.
    const auto e = [](const QString &text) { return Html::escape(text); };

    QString page = QStringLiteral(
        "<html><head><meta charset='UTF-8'><style>"
        "body { font-family: Arial; font-size: 9pt; margin: 0; padding: 15px; }"
        "table { border-collapse: collapse; width: 100%; }"
        "td, th { padding: 4px 6px; }"
        ".title { text-align: center; font-size: 13pt; font-weight: bold; }"
        ".col-header { background: #d0d0d0; font-weight: bold; border: 1px solid #000; "
        "text-align: center; }"
        ".footer-text { font-size: 7pt; font-style: italic; text-align: center; margin-top: 10px; }"
        "</style></head><body>"
        "<table style='border:2px solid #000; margin-bottom:8px;'><tr>"
        "<td width='60' align='center' style='border-right:1px solid #000; padding:5px;'>");
    // The logo is a tag, so it is inserted without escaping.
    page += leftLogo;
    page += QStringLiteral("</td><td align='center' style='padding:5px;'><div class='title'>") +
            kind.title + QStringLiteral("</div>");
    // A reprint is marked twice: under the title here, and after the footer text at the end of the
    // page.
    if (content.reprint)
        page += QStringLiteral("<div style='font-size:8pt; color:gray;'>(Reprint)</div>");
    page += QStringLiteral(
        "</td><td width='60' align='center' style='border-left:1px solid #000; padding:5px;'>");
    page += rightLogo;

    page += QStringLiteral("</td></tr></table>"
                           "<table style='border:1px solid #000; margin-bottom:8px;'><tr>"
                           "<td width='55%' style='border-right:1px solid #000; padding:5px;'>") +
            PrintFrame::companyBlock(company);

    // The number and the mode come from the content and are escaped; the date goes through
    // Fmt::date.
    page += QStringLiteral("</td><td style='padding:5px;'><b>") + kind.numberLabel +
            QStringLiteral("</b> ") + e(content.number) + QStringLiteral("<br/><b>Date:</b> ") +
            Fmt::date(content.date) + QStringLiteral("<br/><b>Mode:</b> ") + e(content.mode);
    // An empty reference prints as "-", so the line never ends bare after its label.
    if (kind.referenceLine)
        page += QStringLiteral("<br/><b>Reference:</b> ") +
                (content.reference.isEmpty() ? QStringLiteral("-") : e(content.reference));

    page += QStringLiteral("</td></tr><tr><td colspan='2' style='border-top:1px solid #000; "
                           "padding:5px;'><b>") +
            kind.partyLabel + QStringLiteral("</b> ") + e(content.party);

    // The second heading gets a width attribute only when the kind gives a positive width; with 0
    // the th has none, and the table shares out the space.
    page += QStringLiteral("</td></tr></table>"
                           "<table style='border:1px solid #000; margin-bottom:8px;'><tr>"
                           "<th class='col-header' width='30'>SL</th><th class='col-header'>") +
            kind.firstHead +
            (kind.secondHeadWidth > 0
                 ? QStringLiteral("</th><th class='col-header' width='%1'>").arg(kind.secondHeadWidth)
                 : QStringLiteral("</th><th class='col-header'>")) +
            kind.secondHead +
            QStringLiteral("</th><th class='col-header' width='100'>Amount (₹)</th></tr>");

    // Rows are numbered from 1 in list order. An empty list leaves only the heading row and the
    // summary rows.
    for (int i = 0; i < content.lines.size(); ++i) {
        const Line &line = content.lines.at(i);
        page += QStringLiteral("<tr><td align='center' style='border:1px solid #000;'>") +
                QString::number(i + 1) + QStringLiteral("</td><td style='border:1px solid #000;'>") +
                e(line.first) + QStringLiteral("</td><td style='border:1px solid #000;'>") +
                e(line.second) +
                QStringLiteral("</td><td align='right' style='border:1px solid #000;'>") +
                amountText(line.amount) + QStringLiteral("</td></tr>");
    }

    // The label spans the first three columns so that the figure falls under Amount. Each summary
    // row is built as label cell, text, amount cell and figure, and the next fragment's leading
    // </td></tr> closes it.
    const QString boldLabel =
        QStringLiteral("<tr><td colspan='3' align='right' style='border:1px solid #000; "
                       "font-weight:bold;'>");
    const QString boldAmount =
        QStringLiteral("</td><td align='right' style='border:1px solid #000; font-weight:bold;'>");
    // With totalOnly a single Total row shows `total`, and gross, tds and net are not printed.
    // Otherwise the three rows print the values as given: net is not worked out from gross and
    // tds.
    if (content.totalOnly) {
        page += boldLabel + QStringLiteral("Total") + boldAmount + amountText(content.total);
    } else {
        page += boldLabel + QStringLiteral("Gross Amount") + boldAmount + amountText(content.gross);
        // TDS prints in red behind "- ", so a positive tds reads as a deduction.
        page += QStringLiteral("</td></tr><tr><td colspan='3' align='right' "
                               "style='border:1px solid #000;'>") +
                kind.tdsLabel +
                QStringLiteral("</td><td align='right' style='border:1px solid #000; "
                               "color:red;'>- ") +
                amountText(content.tds);
        page += QStringLiteral("</td></tr><tr style='font-weight:bold; background:#e8f4fd;'>"
                               "<td colspan='3' align='right' style='border:1px solid #000;'>") +
                kind.netLabel +
                QStringLiteral("</td><td align='right' style='border:1px solid #000;'>") +
                amountText(content.net);
    }

    // Closes the last summary row and the amount table, then adds the two signature cells over a
    // top rule and opens the footer.
    page += QStringLiteral("</td></tr></table><table style='margin-top:30px;'><tr>"
                           "<td width='50%' align='center' style='border-top:1px solid #000;'>") +
            kind.signatureCaption +
            QStringLiteral("</td><td width='50%' align='center' style='border-top:1px solid "
                           "#000;'>Authorised Signatory</td></tr></table>"
                           "<div class='footer-text'>") +
            kind.footer;
    if (content.reprint)
        page += QStringLiteral(" (Reprint)");
    return page + QStringLiteral("</div></body></html>");
}

// The company profile and both logos are read on each call, so every print shows them as they
// stand at that moment.
HtmlPdfPrinter::Request request(const Content &content, QWidget *parent)
{
    const KindTexts kind = texts(content.kind);
    HtmlPdfPrinter::Request r;
    r.html = html(content, AppSettings::getCompanyInfo(),
                  PrintFrame::logoImageTag(QStringLiteral("left_logo.png"), 50),
                  PrintFrame::logoImageTag(QStringLiteral("right_logo.png"), 50));
    r.htmlFileName = kind.htmlFileName;
    r.pdfFileName = kind.pdfFileName;
    r.pageSize = QStringLiteral("A5");
    // Cleared, so the request carries no orientation of its own; only the A5 size and the margin
    // set the page.
    r.orientation.clear();
    r.margin = QStringLiteral("10mm");
    r.parent = parent;
    r.errorTitle = kind.errorTitle;
    return r;
}

bool print(const Content &content, QWidget *parent)
{
    return HtmlPdfPrinter::print(request(content, parent));
}

} // namespace Voucher
