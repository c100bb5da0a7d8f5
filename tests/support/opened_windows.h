#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QAction;

// The top-level windows that menu entries and buttons open.
namespace OpenedWindows {

// Triggers `entry` and returns the window it opened: the one top-level
// window that is new and shown (popups of its completers stay hidden);
// null when there is none.
QWidget *openedBy(QAction *entry);

// How an opened window stands, to compare with asWorkWindow(title): its
// title, then each of "maximised", "deleted on close", "no parent" that holds.
QStringList openedAs(const QWidget *window);
// How a module window's menu entry opens its work window.
QStringList asWorkWindow(const QString &title);

// Closes a window that is deleted on close and lets the deletion happen now.
void closeAndDelete(QWidget *window);

// The top-level windows of class `Window` now.
template <class Window>
QList<QPointer<Window>> topLevel()
{
    QList<QPointer<Window>> found;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<Window *>(top))
            found << window;
    return found;
}

} // namespace OpenedWindows
