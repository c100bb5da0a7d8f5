#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

// A work window opened as the user opens it: the core work window (logged in
// as "admin") or the outsourcing window of the year is made, and its menu
// entry (the action's object name) triggered. The window and its opener go
// when this goes.
class MenuWindow {
public:
    enum Opener { Core, Outsource };

    MenuWindow(Opener opener, const char *action, int fyId,
               const QString &fyLabel = QStringLiteral("26-27"));
    ~MenuWindow();
    MenuWindow(const MenuWindow &) = delete;
    MenuWindow &operator=(const MenuWindow &) = delete;

    QWidget *window() const { return m_window; }
    template <class Window>
    Window *as() const
    {
        return qobject_cast<Window *>(m_window.data());
    }
    template <class Child>
    Child *get(const char *name) const
    {
        return m_window ? m_window->findChild<Child *>(QString::fromLatin1(name)) : nullptr;
    }
    // Clicks the button of that object name and lets what it started settle.
    void click(const char *button) const;

private:
    std::unique_ptr<QWidget> m_opener;
    QPointer<QWidget> m_window;
};
