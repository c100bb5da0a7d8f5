/*
 * Escapes text for printed pages: five characters become entities, and text of several lines is
 * escaped one line at a time and joined with <br/>.
 */
#include "common/html.h"

#include <QStringList>

namespace Html {
QString escape(const QString &text)
{
    QString out;
    // An eighth more room is a guess at the growth that entities bring.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString escapeLines(const QString &text)
{
    QString normalised = text;
    // CRLF is replaced before lone CR, so "a\r\nb" gives one break, not two.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normalised.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = escape(line);
    return lines.join(QLatin1String("<br/>"));
}
} // namespace Html
