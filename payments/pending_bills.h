#pragma once

#include <QDate>
#include <QString>

// The rules of the pending-bill lists that need no window or database.
namespace PendingBills {

// Days from a document's date to today: negative for a document dated after
// today, 0 for one without a date.
int daysPending(const QDate &documentDate, const QDate &today);
// A document pending for more than 30 days is shown in red.
bool overdue(int days);
// "12 days", "-3 days".
QString daysText(int days);

// The net amount shown for a typed amount and TDS, with 2 decimals: amount
// minus TDS, each read as a plain number (a dot as decimal point, no
// grouping); text that is not a number counts as 0.
QString netAmount(const QString &amountText, const QString &tdsText);

} // namespace PendingBills
