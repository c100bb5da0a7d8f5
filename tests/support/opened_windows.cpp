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
    for (QWidget *top : QApplication::topLevelWidgets())
        if (!before.contains(top) && top->isVisible())
            opened = top;
    return opened;
}

void closeAndDelete(QWidget *window)
{
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace OpenedWindows
