/*
 * Makes the opener, a CoreWindow logged in as admin with an empty map or an outsource window for
 * the year, then triggers its action of the given object name and keeps the window that opened.
 */
#include "support/menu_window.h"

#include "app/corewindow.h"
#include "outsource/outsource.h"
#include "support/opened_windows.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>

MenuWindow::MenuWindow(Opener opener, const char *action, int fyId, const QString &fyLabel)
{
    if (opener == Core)
        m_opener = std::make_unique<CoreWindow>(fyId, fyLabel, QStringLiteral("admin"),
                                                QStringLiteral("admin"), QMap<QString, bool>());
    else
        m_opener = std::make_unique<outsource>(fyId, fyLabel);
    // An unknown name leaves m_window null, so get returns null and click only processes events.
    if (auto *entry = m_opener->findChild<QAction *>(QString::fromLatin1(action)))
        m_window = OpenedWindows::openedBy(entry);
    QApplication::processEvents();
}

MenuWindow::~MenuWindow()
{
    if (m_window)
        OpenedWindows::closeAndDelete(m_window);
}

void MenuWindow::click(const char *button) const
{
    if (auto *b = get<QAbstractButton>(button))
        b->click();
    QApplication::processEvents();
}
