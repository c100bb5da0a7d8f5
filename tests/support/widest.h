#pragma once

#include <QString>

// The widest figures a firm's windows show in practice, for the checks that
// every figure shows whole: amounts of eight digits before the point,
// quantities of five, a full GSTIN. Names carry no digit, so the checks,
// which hold every text with a digit to be a figure, let a long name be cut.
namespace Widest {

constexpr double kAmount = 99999999.99;
inline const QString kAmountText = QStringLiteral("99999999.99");
constexpr double kQuantity = 99999.999;
inline const QString kQuantityText = QStringLiteral("99999.999");
constexpr double kRate = 9999999.99;
inline const QString kGstin = QStringLiteral("27AAPFU0939F1ZV");
inline const QString kPhone = QStringLiteral("+91 98765 43210");

} // namespace Widest
