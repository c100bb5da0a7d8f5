#pragma once

#include "gst/return_period.h"

#include <QString>

class QSqlQuery;

// What every statement of the GST returns shares: the month of the working
// year, and the company's own GSTIN.
namespace ReturnStore {

// "a.fy_id = :fy AND a.date >= :first AND a.date < :next" for the table alias
// `alias`, its placeholders ending in `suffix` so that one statement can hold
// it for several tables. A range on the date, so the server can use its index.
QString periodCondition(const QString &alias, const QString &suffix = QString());
// Binds the working year and the month to the placeholders of periodCondition.
void bindPeriod(QSqlQuery &query, int fyId, const GstPeriod &period,
                const QString &suffix = QString());

// Prepares `sql` forward-only, its "%1" replaced by periodCondition(alias),
// and binds the period. False when the server refused the statement (the
// query's error says why).
bool prepareForPeriod(QSqlQuery &query, const QString &sql, const QString &alias, int fyId,
                      const GstPeriod &period);

// The company's GSTIN, read afresh; empty without a company_settings row.
QString companyGstin();

} // namespace ReturnStore
