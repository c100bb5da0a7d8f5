#pragma once

#include "common/transaction.h"
#include "gst/gstr3b_summary.h"
#include "gst/return_period.h"

#include <QList>

class QSqlQuery;

// What the GSTR-3B summary reads of a month of the working year: two
// statements, whatever the number of documents.
namespace Gstr3bStore {

// The sums of the stored totals of the invoices that are neither deleted nor cancelled.
DbResult loadOutward(int fyId, const GstPeriod &period, Gstr3b::Outward &outward);
// The lines of the bills that are not deleted, each with its supplier's type.
DbResult loadPurchaseLines(int fyId, const GstPeriod &period,
                           QList<Gstr3b::PurchaseLine> &lines);

// Those statements, prepared and bound (the benchmark runs them bare); false
// when the server refused one.
bool prepareOutward(QSqlQuery &query, int fyId, const GstPeriod &period);
bool preparePurchaseLines(QSqlQuery &query, int fyId, const GstPeriod &period);

} // namespace Gstr3bStore
