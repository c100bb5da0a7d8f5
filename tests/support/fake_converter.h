#pragma once

#include "support/recorders.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A PDF converter standing in for wkhtmltopdf in a temporary program folder,
// where the printer looks first. Either one records its arguments in
// "args.txt"; the fake one also copies the page it was given to "seen.html"
// and writes a one-line PDF before running `tail` (an exit code, a crash, a
// hang), the recording one hands over to a real converter.
namespace FakeConverter {

// QVERIFY(FakeConverter::install(folder)); QVERIFY(FakeConverter::install(folder, "exit 3"));
bool install(const TempProgramFolder &folder, const QString &tail = QStringLiteral("exit 0"));
// QVERIFY(FakeConverter::installRecording(folder, QStandardPaths::findExecutable("wkhtmltopdf")));
bool installRecording(const TempProgramFolder &folder, const QString &realConverter);

// The arguments of the last run, one per line of "args.txt".
QStringList arguments(const TempProgramFolder &folder);
// A file of the folder, or empty when it cannot be read.
QByteArray read(const TempProgramFolder &folder, const QString &name);

} // namespace FakeConverter
