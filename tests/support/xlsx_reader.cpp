/*
 * Reads back an .xlsx file by piping its XML members out through the external unzip tool and
 * parsing them with QXmlStreamReader. load() must run before anything else. It stores the first
 * worksheet's raw cells under their references such as "B12", along with column widths, merge
 * ranges and the highest row seen. Style parsing folds fonts, fills, borders and number formats
 * into one XlsxStyle per cellXfs entry, so a cell's style index picks a finished style. cell()
 * turns a stored raw cell into a typed XlsxCell, and row() builds on it.
 */
#include "support/xlsx_reader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

namespace {
// Runs "unzip -p", which writes one archive member to standard output. `found` is true only when
// unzip exits normally with code 0, and whatever it printed is returned in either case. It waits
// at most thirty seconds.
QByteArray member(const QString &path, const QString &name, bool *found)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
    unzip.waitForFinished(30000);
    *found = unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0;
    return unzip.readAllStandardOutput();
}

QString colour(const QXmlStreamAttributes &a)
{
    const QString rgb = a.value(QLatin1String("rgb")).toString();
    // Keeps the last six hex digits in lower case, so an ARGB value "FF1F4E79" becomes "#1f4e79".
    // A colour element without an rgb attribute gives an empty string.
    return rgb.isEmpty() ? QString() : QLatin1Char('#') + rgb.right(6).toLower();
}

QString builtinFormat(int id)
{
    // Only these built-in ids are known. Any other id that the file does not declare in numFmt
    // gives an empty string, which XlsxStyle reads as General.
    switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    default: return QString();
    }
}

int attrInt(const QXmlStreamReader &x, const char *name)
{
    // A missing or non-numeric attribute gives 0, so an absent fontId, fillId or borderId picks
    // the first entry of its list.
    return x.attributes().value(QLatin1String(name)).toInt();
}

QList<XlsxStyle> parseStyles(const QByteArray &xml)
{
    QHash<int, QString> formats;
    // fonts, fills and borders are kept in file order so that the ids in a cellXfs xf can index
    // them. The ids are resolved when the xf is read, so those lists must already have been read
    // by then.
    QList<XlsxStyle> fonts, fills, borders, result;
    QXmlStreamReader x(xml);
    QString section; // the list being read: fonts, fills, borders or cellXfs
    XlsxStyle current;
    int thinSides = 0;
    while (!x.atEnd()) {
        x.readNext();
        const QStringView name = x.name();
        if (x.isStartElement()) {
            // cellStyleXfs and dxfs are tracked as sections only so that their xf and font
            // elements are neither taken as cell formats nor appended to fonts.
            if (name == u"fonts" || name == u"fills" || name == u"borders" || name == u"cellXfs" ||
                name == u"cellStyleXfs" || name == u"dxfs")
                section = name.toString();
            else if (name == u"numFmt")
                formats.insert(attrInt(x, "numFmtId"),
                               x.attributes().value(QLatin1String("formatCode")).toString());
            else if (name == u"font" || name == u"fill" || name == u"border") {
                // Each font, fill or border starts from a fresh style, so nothing set by the
                // previous entry carries over.
                current = XlsxStyle();
                thinSides = 0;
            } else if (section == u"fonts" && name == u"b")
                current.bold = true;
            else if (section == u"fonts" && name == u"sz")
                current.size = x.attributes().value(QLatin1String("val")).toDouble();
            else if (section == u"fonts" && name == u"color")
                current.fontColor = colour(x.attributes());
            else if (section == u"fills" && name == u"fgColor")
                current.fill = colour(x.attributes());
            else if (section == u"borders" &&
                     (name == u"left" || name == u"right" || name == u"top" || name == u"bottom") &&
                     x.attributes().value(QLatin1String("style")) == u"thin")
                ++thinSides;
            else if (section == u"cellXfs" && name == u"xf") {
                XlsxStyle s;
                // QList::value gives a default XlsxStyle for an out-of-range id, so a bad index
                // yields plain values instead of failing.
                const XlsxStyle font = fonts.value(attrInt(x, "fontId"));
                s.bold = font.bold;
                s.size = font.size;
                s.fontColor = font.fontColor;
                s.fill = fills.value(attrInt(x, "fillId")).fill;
                s.thinBorder = borders.value(attrInt(x, "borderId")).thinBorder;
                const int id = attrInt(x, "numFmtId");
                // A numFmt declared in the file takes precedence over the built-in code with the
                // same id.
                s.numberFormat = formats.contains(id) ? formats.value(id) : builtinFormat(id);
                result << s;
            } else if (section == u"cellXfs" && name == u"alignment" && !result.isEmpty()) {
                result.last().alignment = x.attributes().value(QLatin1String("horizontal")).toString();
                result.last().wrap = x.attributes().value(QLatin1String("wrapText")) == u"1";
            }
        } else if (x.isEndElement()) {
            if (name == u"font" && section == u"fonts")
                fonts << current;
            else if (name == u"fill" && section == u"fills")
                fills << current;
            else if (name == u"border" && section == u"borders") {
                // For example, thin left, right and top with a medium bottom gives three sides, so
                // thinBorder is false.
                current.thinBorder = thinSides == 4;
                borders << current;
            }
        }
    }
    return result;
}

QStringList parseStrings(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        // Each si element starts a new entry, and the text of every t inside it is appended to
        // that entry. Rich-text runs "Tot" and "al" therefore read as "Total". A position in this
        // list is the index that cells of type "s" store.
        if (x.isStartElement() && x.name() == u"si")
            strings << QString();
        else if (x.isStartElement() && x.name() == u"t" && !strings.isEmpty())
            strings.last() += x.readElementText();
    }
    return strings;
}

// "B12" -> 12
int rowOf(const QString &ref)
{
    // A reference with no trailing digits gives 0.
    static const QRegularExpression digits(QStringLiteral("[0-9]+$"));
    return digits.match(ref).captured(0).toInt();
}

QString columnName(int column)
{
    QString letters;
    // Uses base 26 with no zero digit. For column 28, (28-1)%26 gives 'B', then c becomes 1, which
    // gives 'A', so the result is "AB". A column of 0 or less gives an empty string.
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + (c - 1) % 26));
    return letters;
}
} // namespace

QString XlsxSheet::load(const QString &path)
{
    bool found = false;
    const QByteArray sheet = member(path, QStringLiteral("xl/worksheets/sheet1.xml"), &found);
    if (!found)
        return QStringLiteral("no sheet in ") + path;
    // A workbook without shared strings leaves m_strings empty. A missing styles member parses as
    // empty input, which gives no styles, so every cell gets the default look.
    const QByteArray strings = member(path, QStringLiteral("xl/sharedStrings.xml"), &found);
    if (found)
        m_strings = parseStrings(strings);
    m_styles = parseStyles(member(path, QStringLiteral("xl/styles.xml"), &found));

    QXmlStreamReader x(sheet);
    QString ref;
    Raw raw;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QStringView name = x.name();
            if (name == u"col") {
                // Every column from min to max gets the same width; for example, min=2 and max=4
                // sets columns 2, 3 and 4.
                for (int c = attrInt(x, "min"); c <= attrInt(x, "max"); ++c)
                    m_widths.insert(c, x.attributes().value(QLatin1String("width")).toDouble());
            } else if (name == u"c") {
                // The start of a c element resets the pending cell, v and f then fill it, and the
                // end of the c element stores it.
                ref = x.attributes().value(QLatin1String("r")).toString();
                raw = Raw();
                raw.type = x.attributes().value(QLatin1String("t")).toString();
                raw.style = attrInt(x, "s");
            } else if (name == u"v") {
                raw.value = x.readElementText();
            } else if (name == u"f") {
                raw.formula = x.readElementText();
            } else if (name == u"mergeCell") {
                m_merges << x.attributes().value(QLatin1String("ref")).toString();
            }
        } else if (x.isEndElement() && x.name() == u"c") {
            m_cells.insert(ref, raw);
            // Counts every stored cell, including blank cells that only carry a style.
            m_lastRow = qMax(m_lastRow, rowOf(ref));
        }
    }
    // The cells read before a parse error stay stored.
    if (x.hasError())
        return x.errorString();
    return QString();
}

XlsxCell XlsxSheet::cell(const QString &ref) const
{
    XlsxCell c;
    const auto it = m_cells.constFind(ref);
    if (it == m_cells.constEnd())
        return c;
    const Raw &raw = it.value();
    c.exists = true;
    c.style = m_styles.value(raw.style);
    c.formula = raw.formula;
    // Type "s" stores an index into the shared strings; an index out of range gives empty text.
    if (raw.type == u"s") {
        c.isString = true;
        c.text = m_strings.value(raw.value.toInt());
    } else if (raw.type == u"str" || raw.type == u"inlineStr") {
        c.isString = true;
        c.text = raw.value;
    } else if (raw.value.isEmpty() && raw.formula.isEmpty()) {
        c.isBlank = true;
    } else {
        c.isNumber = true;
        c.text = raw.value;
        c.number = raw.value.toDouble();
    }
    return c;
}

XlsxCell XlsxSheet::cell(int row, int column) const
{
    // For example, row 12 and column 28 give "AB12".
    return cell(columnName(column) + QString::number(row));
}

QStringList XlsxSheet::row(int row, int lastColumn) const
{
    QStringList texts;
    for (int c = 1; c <= lastColumn; ++c) {
        const XlsxCell one = cell(row, c);
        // Fifteen significant digits print 3.0 as "3" and 0.1 as "0.1", hiding binary noise in the
        // stored value.
        texts << (one.isNumber ? QString::number(one.number, 'g', 15) : one.text);
    }
    return texts;
}

double XlsxSheet::width(int column) const
{
    // The file holds the width plus the cell padding, in 1/256 of a character
    // of 7 pixels; take the padding (5 pixels) off again.
    const double stored = m_widths.value(column);
    if (stored <= 0)
        return 0;
    // For example, a stored 10.7109375 times 7 is 74.98, which rounds to 75. Subtracting 5 gives
    // 70, and dividing by 7 gives 10.
    return (std::round(stored * 7) - 5) / 7;
}
