#include "payments/pending_bills.h"

#include "common/format.h"
#include "common/typednumber.h"

namespace PendingBills {

int daysPending(const QDate &documentDate, const QDate &today)
{
    return documentDate.isValid() ? int(documentDate.daysTo(today)) : 0;
}

bool overdue(int days) { return days > 30; }

QString daysText(int days) { return QString::number(days) + QStringLiteral(" days"); }

QString netAmount(const QString &amountText, const QString &tdsText)
{
    // The one typed-number reading the program has; it refuses "1,000",
    // "inf" and "nan" as the amount fields must.
    return Fmt::amount(TypedNumber::orZero(amountText) - TypedNumber::orZero(tdsText));
}

} // namespace PendingBills
