#pragma once

#include "support/fit.h"
#include "support/recorders.h"

#include <QStringList>
#include <QTest>

class QWidget;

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
