#include "common/money.h"

#include <cmath>

namespace Money {
double round(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

double roundRupees(double value) { return std::round(value); }

bool samePaise(double a, double b) { return std::llround(a * 100.0) == std::llround(b * 100.0); }
} // namespace Money
