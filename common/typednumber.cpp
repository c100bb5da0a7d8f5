#include "common/typednumber.h"

#include <cmath>

namespace TypedNumber {

std::optional<double> read(const QString &text)
{
    bool ok = false;
    // QString::toDouble reads the C locale and takes no group separators.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double orZero(const QString &text) { return read(text).value_or(0.0); }

} // namespace TypedNumber
