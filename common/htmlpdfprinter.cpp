/*
 * Prints a page by writing it to a fixed HTML file, running wkhtmltopdf on it under one deadline
 * and opening the PDF. print calls writePage, then runConverter with converterPath and arguments;
 * any failure shows one warning and stops. The wait is a file-level setting shared by every print.
 */
#include "common/htmlpdfprinter.h"

#include "common/desktop.h"
#include "common/programfolder.h"
#include "common/prompt.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {
constexpr int DefaultWaitMs = 30000;
// One value for every print in the program; setWaitMs changes it for all later prints.
int g_waitMs = DefaultWaitMs;

#ifdef Q_OS_WIN
// The name looked for in the program folder; the PATH search uses the bare name.
const QString ConverterFile = QStringLiteral("wkhtmltopdf.exe");
#else
const QString ConverterFile = QStringLiteral("wkhtmltopdf");
#endif

// The file is written whole or the print stops: converting an older page of
// the same name would open the previous document as this one.
QString writePage(const QString &path, const QString &html)
{
    QFile file(path);
    // Truncate keeps a shorter page from leaving the tail of the older one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    const QByteArray bytes = html.toUtf8();
    // A short write or a failed flush counts as failure, so a partial page is never converted.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        return QStringLiteral("Cannot write %1: %2").arg(path, reason);
    }
    file.close();
    return QString();
}

// Runs the converter; returns true on a normal exit 0 within the wait. On
// failure `reason` holds the converter's error output or, when it printed
// nothing, why it failed.
bool runConverter(const QString &program, const QStringList &args, QString *reason)
{
    if (program.isEmpty()) {
        *reason = QStringLiteral("The PDF converter (wkhtmltopdf) was not found.");
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    // Standard output is discarded; only standard error serves as the reason.
    process.setStandardOutputFile(QProcess::nullDevice());
    // One deadline covers start and finish: with 30000 ms and a start taking 200 ms, the finish
    // gets the remaining 29800 ms.
    const QDeadlineTimer deadline(g_waitMs);
    process.start();
    const bool started = process.waitForStarted(int(deadline.remainingTime()));
    // Clamped at 0, so an expired deadline never turns into -1, which would mean waiting forever.
    bool finished = started && process.waitForFinished(int(qMax<qint64>(0, deadline.remainingTime())));
    // Not finished yet still running means the deadline passed; a failed start or a crash leaves
    // the process not running.
    const bool timedOut = started && !finished && process.state() != QProcess::NotRunning;
    if (timedOut) {
        // Killed and given up to 5 s to end, so no converter keeps writing the PDF after the print
        // has failed.
        process.kill();
        process.waitForFinished(5000);
        finished = false;
    }
    const bool ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    *reason = QString::fromUtf8(process.readAllStandardError());
    // Fallback reasons are used only when the converter itself printed nothing.
    if (!ok && reason->trimmed().isEmpty()) {
        if (!started)
            *reason = QStringLiteral("The PDF converter could not be started: ") + process.errorString();
        else if (timedOut)
            *reason = QStringLiteral("The PDF converter did not finish in time.");
        else
            *reason = QStringLiteral("The PDF converter failed.");
    }
    return ok;
}
} // namespace

QStringList HtmlPdfPrinter::arguments(const Request &request, const QString &htmlPath,
                                      const QString &pdfPath)
{
    // With the defaults: --page-size A4, four --margin-<side> 10mm pairs from top to right, then
    // the local access flag, the HTML path and the PDF path.
    QStringList args{QStringLiteral("--page-size"), request.pageSize};
    if (!request.orientation.isEmpty())
        args << QStringLiteral("--orientation") << request.orientation;
    for (const char *side : {"top", "bottom", "left", "right"})
        args << QStringLiteral("--margin-%1").arg(QLatin1String(side)) << request.margin;
    // Lets the page load files it refers to from the disk.
    args << QStringLiteral("--enable-local-file-access") << htmlPath << pdfPath;
    return args;
}

QString HtmlPdfPrinter::converterPath()
{
    // A copy in the program folder wins over PATH, but only when it is an executable regular file.
    const QFileInfo local(ProgramFolder::file(ConverterFile));
    if (local.isFile() && local.isExecutable())
        return local.absoluteFilePath();
    return QStandardPaths::findExecutable(QStringLiteral("wkhtmltopdf"));
}

bool HtmlPdfPrinter::print(const Request &request)
{
    const QString htmlPath = ProgramFolder::file(request.htmlFileName);
    const QString pdfPath = ProgramFolder::file(request.pdfFileName);

    const QString writeError = writePage(htmlPath, request.html);
    if (!writeError.isEmpty()) {
        Prompt::warning(request.parent, request.errorTitle, writeError, Qt::PlainText);
        return false;
    }

    QString stderrText;
    if (!runConverter(converterPath(), arguments(request, htmlPath, pdfPath), &stderrText)) {
        Prompt::warning(request.parent, request.errorTitle, stderrText, Qt::PlainText);
        return false;
    }
    // The HTML file is removed only after success; on failure it stays.
    Desktop::openWritten(request.parent, pdfPath);
    QFile::remove(htmlPath);
    return true;
}

int HtmlPdfPrinter::waitMs() { return g_waitMs; }

// Zero or a negative value restores the default: setWaitMs(0) sets 30000.
void HtmlPdfPrinter::setWaitMs(int ms) { g_waitMs = ms > 0 ? ms : DefaultWaitMs; }
