#pragma once

// Rounding of money, in one place.
namespace Money {
// Rounds half away from zero to the given number of decimals, in double
// precision throughout (no 32-bit integer anywhere, so crores are safe).
double round(double value, int decimals = 2);
// Rounded to paise, and never -0: a sum that lands a hair below zero reads
// 0 and shows "0.00", not "-0.00".
double paise(double value);
// Whole rupees, half away from zero: the net total of invoices and bills.
double roundRupees(double value);
// Rounded to paise and counted in paise (12.345 gives 1235): sums of many
// amounts kept in whole paise add up without drift. Beyond what a 64-bit
// count of paise holds, the count stays at its end rather than wrapping
// round to the other sign; NaN counts 0.
long long wholePaise(double value);
// Adds an amount's whole paise to a running count, held at the count's end
// the same way instead of wrapping round.
void addPaise(long long &sum, double amount);
// Adds a count of paise to a running count, held at its end likewise.
void addWholePaise(long long &sum, long long paise);
// True when two amounts are equal once rounded to paise.
bool samePaise(double a, double b);
} // namespace Money
