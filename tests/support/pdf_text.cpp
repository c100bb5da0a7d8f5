#include "support/pdf_text.h"

#include <QProcess>

namespace {
QString rawText(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}
} // namespace

QString pdfText(const QString &path) { return rawText(path).simplified(); }

QStringList pdfPages(const QString &path)
{
    QStringList pages = rawText(path).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast(); // after the last page's form feed
    for (QString &page : pages)
        page = page.simplified();
    return pages;
}
