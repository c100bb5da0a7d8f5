/*
 * Reads a financial year's start_date on the given connection; a failed query, a missing row or a
 * NULL date each give no value.
 */
#include "common/financialyear.h"

#include <QSqlQuery>
#include <QVariant>

namespace FinancialYear {

std::optional<QDate> startDate(int fyId, QSqlDatabase db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT start_date FROM financial_years WHERE id = :id"));
    q.bindValue(QStringLiteral(":id"), fyId);
    if (!q.exec() || !q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toDate();
}

} // namespace FinancialYear
