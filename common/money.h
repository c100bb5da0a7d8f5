#pragma once

// Rounding of money, in one place.
namespace Money {
// Rounds half away from zero to the given number of decimals, in double
// precision throughout (no 32-bit integer anywhere, so crores are safe).
double round(double value, int decimals = 2);
// Whole rupees, half away from zero: the net total of invoices and bills.
double roundRupees(double value);
// True when two amounts are equal once rounded to paise.
bool samePaise(double a, double b);
} // namespace Money
