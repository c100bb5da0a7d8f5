/*
 * Reads one financial year's start_date through the default connection; a failed query or missing
 * row gives no date.
 */
#include "common/financial_year.h"

#include <QSqlQuery>
#include <QVariant>

namespace FinancialYear {

std::optional<QDate> startDate(int fyId)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT start_date FROM financial_years WHERE id = :id"));
    q.bindValue(QStringLiteral(":id"), fyId);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toDate();
}

} // namespace FinancialYear
