/*
 * Builds the printed statement as one HTML page: a header with the logos and title, a block with
 * the company, party and period, then the ledger table and a total row, and finally the closing
 * line in the standard page style. Every row and total is cell text already prepared by the
 * window, so the page neither recalculates nor reformats any amount.
 */
#include "statements/statement_print.h"

#include "common/colours.h"
#include "common/format.h"
#include "common/html.h"
#include "common/printframe.h"
#include "common/typednumber.h"

namespace StatementPrint {
namespace {
const QString Cell = QStringLiteral("<td style='border: 1px solid black;'>");
const QString AmountCell = QStringLiteral("<td style='border: 1px solid black; text-align: right;'>");
} // namespace

bool balanceDue(const QString &balanceText)
{
    // An unreadable or empty text gives no value, so that balance is coloured green.
    const std::optional<double> balance = TypedNumber::read(balanceText);
    return balance && *balance > 0;
}

QString pageHtml(const Printout &printout, const CompanyInfo &company, const QString &leftLogo,
                 const QString &rightLogo)
{
    QString body =
        PrintFrame::headerTable(leftLogo, PrintFrame::titleCell(printout.title), rightLogo);
    body += PrintFrame::partiesTable(
        {{PrintFrame::companyBlock(company),
          PrintFrame::field(printout.partyCaption, printout.party) + QStringLiteral("<br/>") +
              PrintFrame::field(QStringLiteral("Period"), Fmt::date(printout.from) +
                                                              QStringLiteral(" to ") +
                                                              Fmt::date(printout.to))}},
        55);

    body += QStringLiteral(
        "<table style='border: 1px solid black; margin-bottom: 8px;'><tr>"
        "<th class='col-header' width='80'>Date</th><th class='col-header'>Type</th>"
        "<th class='col-header'>Reference No</th><th class='col-header' width='80'>Debit (₹)</th>"
        "<th class='col-header' width='80'>Credit (₹)</th>"
        "<th class='col-header' width='80'>Balance (₹)</th></tr>");
    // QStringList::value returns an empty string for a missing index, so a row with fewer than six
    // cells prints empty cells instead of failing.
    for (const QStringList &row : printout.rows) {
        body += QStringLiteral("<tr>");
        // Date, type and reference go in plain cells; debit and credit are right-aligned.
        for (int c = 0; c < 3; ++c)
            body += Cell + Html::escape(row.value(c)) + QStringLiteral("</td>");
        for (int c = 3; c < 5; ++c)
            body += AmountCell + Html::escape(row.value(c)) + QStringLiteral("</td>");
        // Each row's balance is coloured from its own text, red while it reads above 0.
        const QString colour =
            balanceDue(row.value(5)) ? StatusColour::HtmlRed : StatusColour::HtmlGreen;
        body += QStringLiteral("<td style='border: 1px solid black; text-align: right; color: ") +
                colour + QStringLiteral(";'>") + Html::escape(row.value(5)) +
                QStringLiteral("</td></tr>");
    }
    // The Total label spans the first three columns, so the three totals line up under Debit,
    // Credit and Balance.
    body += QStringLiteral("<tr style='font-weight: bold; background: ") +
            StatusColour::TotalRowFill +
            QStringLiteral(";'><td colspan='3' style='border: 1px solid black; text-align: right;'>"
                           "Total</td>");
    // The balance total is right-aligned but, unlike the row balances, is not coloured.
    for (int c = 0; c < 3; ++c)
        body += AmountCell + Html::escape(printout.totals.value(c)) + QStringLiteral("</td>");
    body += QStringLiteral("</tr></table>");
    body += PrintFrame::closingLine(QStringLiteral("This is a computer generated statement"));
    // The closing line sits 10px under the ledger, a little lower than on other pages.
    return PrintFrame::page(PrintFrame::standardStyle() +
                                QStringLiteral(".footer-text { margin-top: 10px; }"),
                            {body});
}

} // namespace StatementPrint
