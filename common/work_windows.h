#pragma once

#include <QString>
#include <QWidget>
#include <functional>

// The menu entries of a module window (the core work window, the outsourcing
// window) that open work windows.
namespace WorkWindows {

// Builds a work window, without a parent, for the working year.
using Factory = std::function<QWidget *(int fyId, const QString &fyLabel)>;

// The two constructor shapes of the work windows: with the working year, or
// (masters and stock adjustment) without one.
template <class Window>
QWidget *withYear(int fyId, const QString &fyLabel)
{
    return new Window(fyId, fyLabel, nullptr);
}
template <class Window>
QWidget *withoutYear(int, const QString &)
{
    return new Window(nullptr);
}

// A menu entry (its action's object name), the title its window gets, and
// the window's factory; null while that window is not built yet.
struct Entry {
    const char *action;
    const char *title;
    QWidget *(*make)(int fyId, const QString &fyLabel);
};

} // namespace WorkWindows
