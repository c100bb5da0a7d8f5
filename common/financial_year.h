#pragma once

#include <QDate>
#include <optional>

namespace FinancialYear {

// The first day of a financial year; none when the year is not found.
std::optional<QDate> startDate(int fyId);

} // namespace FinancialYear
