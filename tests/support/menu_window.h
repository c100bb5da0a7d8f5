#pragma once

#include "support/fit.h"
#include "support/recorders.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QTableWidget;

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

// What a check of a window's look reports: every text that does not fit
// (Fit::window, and the editors of the first row of every table that is
// being edited) and everything that cannot be read (Readable::window), on
// every page of the window's tab widgets.
namespace Look {
QStringList unfit(QWidget *window);
QStringList unreadable(QWidget *window);

using Check = QStringList (*)(QWidget *);

// The program's look (Fit::ProgramLook) with every prompt recorded and
// answered, while a test makes a window and checks it. Made before the window.
struct Scope {
    Fit::ProgramLook look;
    PromptRecorder prompts;

    // What `check` finds in `window`, after a line for every prompt shown
    // since the scope began (making a window asks nothing); "no window" when
    // there is none.
    QStringList found(QWidget *window, Check check) const;
};
} // namespace Look

// Fails the test with every finding, one per line.
#define LOOK_VERIFY(findings)                                                                      \
    do {                                                                                           \
        const QStringList lookFindings = (findings);                                               \
        QVERIFY2(lookFindings.isEmpty(), qPrintable(lookFindings.join(QLatin1Char('\n'))));       \
    } while (false)
