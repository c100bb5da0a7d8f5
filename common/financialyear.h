#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <optional>

// Reads of the financial_years table that windows of several folders need.
namespace FinancialYear {

// The year's start_date; none when the year has no row or the read failed.
std::optional<QDate> startDate(int fyId, QSqlDatabase db = QSqlDatabase::database());

} // namespace FinancialYear
