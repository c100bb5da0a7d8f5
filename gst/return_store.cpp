#include "gst/return_store.h"

#include "app/appsettings.h"

#include <QSqlQuery>

namespace ReturnStore {

QString periodCondition(const QString &alias, const QString &suffix)
{
    return QStringLiteral("%1.fy_id = :fy%2 AND %1.date >= :first%2 AND %1.date < :next%2")
        .arg(alias, suffix);
}

void bindPeriod(QSqlQuery &query, int fyId, const GstPeriod &period, const QString &suffix)
{
    query.bindValue(QStringLiteral(":fy") + suffix, fyId);
    query.bindValue(QStringLiteral(":first") + suffix, period.first());
    query.bindValue(QStringLiteral(":next") + suffix, period.next());
}

bool prepareForPeriod(QSqlQuery &query, const QString &sql, const QString &alias, int fyId,
                      const GstPeriod &period)
{
    query.setForwardOnly(true);
    const bool prepared = query.prepare(sql.arg(periodCondition(alias)));
    bindPeriod(query, fyId, period);
    return prepared;
}

QString companyGstin() { return AppSettings::getCompanyInfo().gst; }

} // namespace ReturnStore
