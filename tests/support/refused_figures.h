#pragma once

#include "support/recorders.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>

// The figures every save refuses, the warning it gives for one of them, and
// the table of windows × fields a folder's test runs them through.
namespace RefusedFigures {

// A grouped number, no number at all, and one too large to compute with.
inline const QStringList kTyped = {QStringLiteral("2,500"), QStringLiteral("inf"),
                                   QStringLiteral("1e20")};

enum class Bound { Figure, Amount };

// The warning for `typed` (one of kTyped) refused in `field`.
inline QString warning(const QString &field, const QString &typed, Bound bound)
{
    const QString reason =
        typed == QLatin1String("1e20")
            ? QStringLiteral("is too large; at most %1.")
                  .arg(bound == Bound::Figure ? QStringLiteral("1000000000")
                                              : QStringLiteral("10000000000000"))
            : QStringLiteral("is not a number.");
    return QStringLiteral("%1: \"%2\" %3\nNothing was saved.").arg(field, typed, reason);
}

// A field of a window: its name in the test, as the warning names it, and
// its bound.
struct Field {
    const char *window;
    const char *field;
    const char *shownAs;
    Bound bound;
};

// The table's columns (window, field, typed, warning, stored) and a row for
// each field and each of kTyped; a row added after them with an empty
// warning is one that saves `stored`.
inline void addRefusals(const QList<Field> &fields)
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning"); // empty: saved
    QTest::addColumn<QString>("stored");  // what the field stored, when saved
    for (const Field &f : fields)
        for (const QString &typed : kTyped)
            QTest::addRow("%s %s %s", f.window, f.field, qPrintable(typed))
                << QString(f.window) << QString(f.field) << typed
                << warning(f.shownAs, typed, f.bound) << QString();
}

// Refused with the warning titled "Error" and nothing written, or saved
// with one information box and `stored` written.
inline void verify(const PromptRecorder &prompts, const QString &warning, const QString &written,
                   const QString &stored)
{
    if (!warning.isEmpty()) {
        QCOMPARE(prompts.dump(), "warning Error: " + warning);
        QCOMPARE(written, QString());
    } else {
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, PromptRequest::Information);
        QCOMPARE(written, stored);
    }
}

// Runs the current row: `save` types the row's figure into its window and
// field, saves, and gives what the field stored (empty when nothing was);
// its boxes go to the recorder it is given.
using Save = std::function<QString(const QString &window, const QString &field,
                                   const QString &typed, PromptRecorder &prompts)>;
inline void runRow(const Save &save)
{
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    QFETCH(QString, stored);
    PromptRecorder prompts;
    const QString written = save(window, field, typed, prompts);
    verify(prompts, warning, written, stored);
}

} // namespace RefusedFigures
