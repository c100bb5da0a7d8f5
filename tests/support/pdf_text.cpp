#include "support/pdf_text.h"

#include <QProcess>

namespace {
// pdftotext's output for the PDF, or an empty text when it cannot be read.
QString pdftotext(QStringList options, const QString &path)
{
    QProcess process;
    options << path << QStringLiteral("-");
    process.start(QStringLiteral("pdftotext"), options);
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

QStringList pdfLayoutLines(const QString &path)
{
    const QString text = pdftotext({QStringLiteral("-layout")}, path);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QString pdfText(const QString &path) { return pdftotext({}, path).simplified(); }

QStringList pdfPages(const QString &path)
{
    QStringList pages = pdftotext({}, path).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast(); // after the last page's form feed
    for (QString &page : pages)
        page = page.simplified();
    return pages;
}
