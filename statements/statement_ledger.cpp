/*
 * Turns a party's fetched opening balance, documents and payments into date-ordered rows with a
 * running balance and totals. It also formats the amounts, references and balance colours for
 * display.
 */
#include "statements/statement_ledger.h"

#include "common/colours.h"
#include "common/format.h"
#include "common/money.h"

#include <algorithm>

namespace Ledger {

std::optional<Transaction> openingLine(std::optional<double> balance, const QDate &from,
                                       const QString &ref)
{
    // A zero, negative or unread balance gives no line, and the negated comparison also drops NaN.
    if (!balance || !(*balance > 0))
        return std::nullopt;
    return Transaction{from, QStringLiteral("Opening Balance"), ref, *balance, 0};
}

Built build(const std::optional<Transaction> &opening, const QList<Transaction> &documents,
            const QList<Transaction> &payments)
{
    QList<Transaction> lines;
    lines.reserve(documents.size() + payments.size() + 1);
    if (opening)
        lines.append(*opening);
    lines.append(documents);
    lines.append(payments);
    // stable_sort keeps lines of one date in the order they were appended: opening, then
    // documents, then payments. An opening of 1000, an invoice of 500 and a payment of 300, all on
    // one date, run 1000, 1500, 1200.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Transaction &a, const Transaction &b) { return a.date < b.date; });

    Built built;
    built.rows.reserve(lines.size());
    double running = 0;
    for (const Transaction &line : lines) {
        // The running balance stays unrounded; it is rounded only when balanceText or
        // balanceColour reads it.
        running += line.debit - line.credit;
        built.totalDebit += line.debit;
        built.totalCredit += line.credit;
        built.rows.append({line, running});
    }
    return built;
}

QString paymentType(const QString &mode)
{
    return QStringLiteral("Payment (") + mode + QLatin1Char(')');
}

QString receiptRef(const QString &invoiceNo, const QDate &invoiceDate)
{
    const QString date =
        invoiceDate.isValid() ? invoiceDate.toString(QStringLiteral("d/M/yyyy")) : QString();
    return invoiceNo + QLatin1Char('-') + date;
}

// Zero and negative amounts both show an empty cell.
QString amountCell(double value) { return value > 0 ? Fmt::amount(value) : QString(); }

QString balanceText(double balance) { return Fmt::amount(Money::paise(balance)); }

QColor balanceColour(double balance)
{
    return Money::paise(balance) > 0 ? StatusColour::Red : StatusColour::Green;
}

} // namespace Ledger
