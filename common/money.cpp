#include "common/money.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Money {
double round(double value, int decimals)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    // Rounds the decimal the amount stands for, not the binary double next
    // to it: 12.25 at 6 % is 0.735, a half paisa, which the double holds as
    // 0.73499999999999998... Fifteen significant digits are all a double
    // carries, and more than any amount here needs.
    char text[32];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value)); // d.dddddddddddddde±x
    char digits[16];
    digits[0] = text[0];
    for (int i = 0; i < 14; ++i)
        digits[i + 1] = text[i + 2];
    const int exponent = std::atoi(text + 17);
    // Digits before the rounding place: exponent + 1 whole digits, then `decimals`.
    const int kept = exponent + 1 + decimals;
    if (kept < 0)
        return 0.0;
    long long whole = 0;
    for (int i = 0; i < kept && i < 15; ++i)
        whole = whole * 10 + (digits[i] - '0');
    if (kept < 15 && digits[kept] >= '5')
        ++whole; // half away from zero
    double result = double(whole);
    for (int i = kept; i > 15; --i) // more places than the digits carried
        result *= 10;
    result /= std::pow(10.0, decimals);
    return value < 0 ? -result : result;
}

double paise(double value) { return round(value, 2) + 0.0; } // + 0.0 turns -0 into 0

double roundRupees(double value) { return round(value, 0); }

long long wholePaise(double value)
{
    const double paise = round(value, 2) * 100.0;
    if (std::isnan(paise))
        return 0;
    // 2^63 is the first double past the largest count; llround beyond it is undefined.
    constexpr double kEnd = 9223372036854775808.0;
    if (paise >= kEnd)
        return std::numeric_limits<long long>::max();
    if (paise <= -kEnd)
        return std::numeric_limits<long long>::min();
    return std::llround(paise);
}

void addWholePaise(long long &sum, long long paise)
{
    if (__builtin_add_overflow(sum, paise, &sum))
        sum = paise > 0 ? std::numeric_limits<long long>::max()
                        : std::numeric_limits<long long>::min();
}

void addPaise(long long &sum, double amount) { addWholePaise(sum, wholePaise(amount)); }

bool samePaise(double a, double b) { return wholePaise(a) == wholePaise(b); }
} // namespace Money
