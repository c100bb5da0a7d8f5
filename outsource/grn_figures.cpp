/*
 * Works out the open balance of each challan line on a goods receipt and the receipt's and
 * challan's status from it. The grid fills Row values, and the store sums the saved balances for
 * challanStatus.
 */
#include "outsource/grn_figures.h"

#include "common/money.h"
#include "common/typednumber.h"

namespace GrnFigures {

double quantity(const QString &text) { return TypedNumber::orZero(text); }

double issuedOf(const QString &issuedText)
{
    // The cell text is cut at the first blank before it is parsed. For example, "25.000 Nos" gives
    // "25.000", which is 25.
    return quantity(issuedText.section(QLatin1Char(' '), 0, 0));
}

double balance(const Row &row)
{
    // + 0.0 turns a rounded -0 into 0, so it never shows as "-0.000".
    return Money::round(row.issued - row.earlier - row.received - row.rejected, 3) + 0.0;
}

bool hasQuantity(const QList<Row> &rows)
{
    for (const Row &r : rows)
        if (r.received > 0 || r.rejected > 0)
            return true;
    return false;
}

int firstNegative(const QList<Row> &rows)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].received < 0 || rows[i].rejected < 0)
            return i;
    return -1;
}

QString receiptStatus(const QList<Row> &rows)
{
    // The balance is rounded to 3 decimals before the test, so float leftovers below that
    // precision do not keep a receipt "Partial".
    for (const Row &r : rows)
        if (balance(r) > 0)
            return QStringLiteral("Partial");
    return QStringLiteral("Full");
}

QString challanStatus(double balanceSum)
{
    return balanceSum <= 0 ? QStringLiteral("Closed") : QStringLiteral("Partial");
}

} // namespace GrnFigures
