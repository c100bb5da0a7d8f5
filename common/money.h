#pragma once

// Rounding of money, in one place.
namespace Money {
// Rounds half away from zero to the given number of decimals, in double
// precision throughout (no 32-bit integer anywhere, so crores are safe).
double round(double value, int decimals = 2);
// Rounded to paise, and never -0: a sum that lands a hair below zero reads
// 0 and shows "0.00", not "-0.00".
double paise(double value);
// Rounded to paise and counted in paise (12.345 gives 1235): sums of many
// amounts kept in whole paise add up without drift.
long long wholePaise(double value);
// Whole rupees, half away from zero: the net total of invoices and bills.
double roundRupees(double value);
// True when two amounts are equal once rounded to paise.
bool samePaise(double a, double b);
} // namespace Money
