/*
 * Finds the window an action opens by comparing the top-level widgets before and after, describes
 * how a window stands as strings to compare with asWorkWindow's list, and closes windows with
 * their deletion run at once.
 */
#include "support/opened_windows.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>

namespace OpenedWindows {

QWidget *openedBy(QAction *entry)
{
    const QWidgetList before = QApplication::topLevelWidgets();
    entry->trigger();
    QWidget *opened = nullptr;
    // When more than one new window is visible, the last one in the list is kept.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (!before.contains(top) && top->isVisible())
            opened = top;
    return opened;
}

QStringList openedAs(const QWidget *window)
{
    QStringList shown{window->windowTitle()};
    if (window->windowState().testFlag(Qt::WindowMaximized))
        shown << QStringLiteral("maximised");
    if (window->testAttribute(Qt::WA_DeleteOnClose))
        shown << QStringLiteral("deleted on close");
    if (!window->parentWidget())
        shown << QStringLiteral("no parent");
    return shown;
}

QStringList asWorkWindow(const QString &title)
{
    return {title, QStringLiteral("maximised"), QStringLiteral("deleted on close"),
            QStringLiteral("no parent")};
}

void closeAndDelete(QWidget *window)
{
    window->close();
    // Delivers every pending deferred deletion, the one closing posted included, before returning.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace OpenedWindows
