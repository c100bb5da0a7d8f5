#pragma once

#include "gst/return_period.h"

#include <QString>

class QSqlQuery;

// What every statement of the GST returns shares: the month of the working
// year, and the company's own GSTIN.
namespace ReturnStore {

// Prepares `sql` forward-only and binds the working year and the month to
// its placeholders :fy, :first (the month's first day) and :next (the first
// day of the month after); a statement takes the month as a range on the
// date, so the server can use its index. False when the server refused the
// statement (the query's error says why).
bool prepareForPeriod(QSqlQuery &query, const QString &sql, int fyId, const GstPeriod &period);

// The company's GSTIN, read afresh; empty without a company_settings row.
QString companyGstin();

} // namespace ReturnStore
