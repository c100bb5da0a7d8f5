/*
 * Installs a shell script named wkhtmltopdf in a temporary program folder and reads back the files
 * it leaves there. Every script first writes its arguments, one per line, to args.txt beside
 * itself. install adds a body that copies the page to seen.html, writes a one-line PDF and then
 * runs the caller's tail; installRecording passes the call on to a real converter.
 */
#include "support/fake_converter.h"

#include <QFile>

namespace FakeConverter {
namespace {
bool writeScript(const TempProgramFolder &folder, const QByteArray &body)
{
    QFile script(folder.file(QStringLiteral("wkhtmltopdf")));
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write("#!/bin/sh\n"
                 "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n");
    script.write(body + "\n");
    script.close();
    // Owner read, write and execute; without the execute bit the program could not run the script.
    return script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                 | QFileDevice::ExeOwner);
}
} // namespace

bool install(const TempProgramFolder &folder, const QString &tail)
{
    // The last two arguments are the page and the PDF.
    return writeScript(folder, "dir=$(dirname \"$0\")\n"
                               "for a; do html=$pdf; pdf=$a; done\n"
                               "cp \"$html\" \"$dir/seen.html\"\n"
                               "echo '%PDF-1.4' > \"$pdf\"\n"
                                   + tail.toUtf8());
}

bool installRecording(const TempProgramFolder &folder, const QString &realConverter)
{
    return writeScript(folder, "exec '" + realConverter.toUtf8() + "' \"$@\"");
}

QStringList arguments(const TempProgramFolder &folder)
{
    // printf ends each argument with a newline, and SkipEmptyParts drops the empty piece after the
    // last one.
    return QString::fromUtf8(read(folder, QStringLiteral("args.txt")))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray read(const TempProgramFolder &folder, const QString &name)
{
    QFile f(folder.file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace FakeConverter
