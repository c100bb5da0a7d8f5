#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Timing shared by the benchmarks.
struct Timing {
    double median = 0, best = 0; // milliseconds
};

// Runs `work` once to warm the server's caches and the prepared plans, then
// `runs` times, timed.
Timing measure(int runs, const std::function<void()> &work);

// The integer after `name` on the command line, or `fallback`.
int argument(const QStringList &args, const QString &name, int fallback);
