#pragma once

#include <QString>
#include <optional>

// Figures the user typed into a cell or field, read by one rule everywhere:
// "." as the decimal point, no digit grouping, blanks around ignored. What a
// caller does with a text that is no number (count it as 0, refuse it) is
// the caller's own answer.
namespace TypedNumber {

// The number the text holds; none for an empty text, a comma ("1,5" or
// "1,000"), letters, NaN or infinity.
std::optional<double> read(const QString &text);

// The number, or 0 when the text is no number.
double orZero(const QString &text);

} // namespace TypedNumber
