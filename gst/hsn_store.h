#pragma once

#include "common/transaction.h"
#include "gst/hsn_summary.h"
#include "gst/return_period.h"

#include <QList>

class QSqlQuery;

// The month's invoice lines of the working year for the HSN summary, read in
// one statement and summed line by line as the invoices computed them.
namespace HsnStore {

// The lines of invoices that are neither deleted nor cancelled, one group per
// HSN code, item, unit and rate, by code (groups without a code last).
DbResult loadGroups(int fyId, const GstPeriod &period, QList<HsnSummary::Group> &groups);

// That statement, prepared and bound (the benchmark runs it bare); false
// when the server refused it.
bool prepareLines(QSqlQuery &query, int fyId, const GstPeriod &period);

} // namespace HsnStore
