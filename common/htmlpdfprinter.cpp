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
int g_waitMs = DefaultWaitMs;

#ifdef Q_OS_WIN
const QString ConverterFile = QStringLiteral("wkhtmltopdf.exe");
#else
const QString ConverterFile = QStringLiteral("wkhtmltopdf");
#endif

// The file is written whole or the print stops: converting an older page of
// the same name would open the previous document as this one.
QString writePage(const QString &path, const QString &html)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    const QByteArray bytes = html.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        return QStringLiteral("Cannot write %1: %2").arg(path, reason);
    }
    file.close();
    return QString();
}

// Runs the converter; returns true on a normal exit 0 within the wait.
bool runConverter(const QString &program, const QStringList &args, QString *stderrText)
{
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setStandardOutputFile(QProcess::nullDevice());
    const QDeadlineTimer deadline(g_waitMs);
    process.start();
    bool finished = process.waitForStarted(int(deadline.remainingTime())) &&
                    process.waitForFinished(int(qMax<qint64>(0, deadline.remainingTime())));
    if (!finished && process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        finished = false;
    }
    *stderrText = QString::fromUtf8(process.readAllStandardError());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
} // namespace

QStringList HtmlPdfPrinter::arguments(const Request &request, const QString &htmlPath,
                                      const QString &pdfPath)
{
    QStringList args{QStringLiteral("--page-size"), request.pageSize};
    if (!request.orientation.isEmpty())
        args << QStringLiteral("--orientation") << request.orientation;
    for (const char *side : {"top", "bottom", "left", "right"})
        args << QStringLiteral("--margin-%1").arg(QLatin1String(side)) << request.margin;
    args << QStringLiteral("--enable-local-file-access") << htmlPath << pdfPath;
    return args;
}

QString HtmlPdfPrinter::converterPath()
{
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
    Desktop::open(pdfPath);
    QFile::remove(htmlPath);
    return true;
}

int HtmlPdfPrinter::waitMs() { return g_waitMs; }

void HtmlPdfPrinter::setWaitMs(int ms) { g_waitMs = ms > 0 ? ms : DefaultWaitMs; }
