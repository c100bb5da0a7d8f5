#pragma once

#include <QStringList>
#include <functional>

// Median and best of repeated runs, in milliseconds.
struct Timing {
    double median = 0, best = 0;
};

// Runs `work` once to warm the server's caches and the prepared plans, then
// `runs` times under the clock.
Timing measure(int runs, const std::function<void()> &work);

// The number after `name` on the command line, or `fallback`.
int argument(const QStringList &args, const QString &name, int fallback);
