#pragma once

#include <QStringList>
#include <functional>

// What every benchmark needs: timing a piece of work and reading its options.
struct Timing {
    double median = 0, best = 0; // milliseconds
};

// Runs `work` once to warm the server's caches and prepared plans, then
// `runs` times under the clock.
Timing measure(int runs, const std::function<void()> &work);

// The integer after `name` among the arguments, else `fallback`.
int argument(const QStringList &args, const QString &name, int fallback);
