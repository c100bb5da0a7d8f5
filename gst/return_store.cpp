/*
 * Shared helpers for the return statements: binding a month's date range and reading the company's
 * GSTIN.
 */
#include "gst/return_store.h"

#include "app/appsettings.h"

#include <QSqlQuery>

namespace ReturnStore {

bool prepareForPeriod(QSqlQuery &query, const QString &sql, int fyId, const GstPeriod &period)
{
    // Forward-only is set before prepare because it must come before execution; the loaders read
    // each row once.
    query.setForwardOnly(true);
    const bool prepared = query.prepare(sql);
    query.bindValue(QStringLiteral(":fy"), fyId);
    query.bindValue(QStringLiteral(":first"), period.first());
    query.bindValue(QStringLiteral(":next"), period.next());
    return prepared;
}

QString companyGstin() { return AppSettings::getCompanyInfo().gst; }

} // namespace ReturnStore
