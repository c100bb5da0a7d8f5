/*
 * An invalid g_fixed, which is the default, makes now() read the real current time.
 */
#include "common/clock.h"

namespace {
QDateTime g_fixed;
}

QDateTime Clock::now() { return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime(); }
QDate Clock::today() { return now().date(); }
void Clock::setFixed(const QDateTime &moment) { g_fixed = moment; }
