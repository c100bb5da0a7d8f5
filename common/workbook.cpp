/*
 * Collects the cells, merges and column widths of one worksheet in memory and hands them to
 * libxlsxwriter only in saveAs(). Rows and columns are 1-based and are checked against the sheet's
 * limits when they are stored; saveAs() shifts them to the library's 0-based indices. A CellFormat
 * describes a look, and its key() text lets FormatCache create one library format per distinct
 * look during a save. SheetStyle builds the looks that the sheets share.
 */
#include "common/workbook.h"

#include "common/colours.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <cmath>

#include <xlsxwriter.h>

namespace {
// Every position is checked against these limits before it is stored, so saveAs() never sends the
// library a cell outside the sheet.
const int kMaxRows = 1048576;
const int kMaxColumns = 16384;
const int kMaxText = 32767; // Excel keeps no longer text in one cell

// Row 1, column 1 is A1; 0 or a negative index is refused.
bool inSheet(int row, int column)
{
    return row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns;
}

lxw_color_t lxwColour(const QColor &c)
{
    // Drops the alpha byte and keeps 0xRRGGBB, so two colours that differ only in alpha give the
    // same library colour.
    const lxw_color_t rgb = c.rgb() & 0xFFFFFF;
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb; // 0 means "no colour" to the library
}

lxw_format *makeFormat(lxw_workbook *book, const CellFormat &f)
{
    lxw_format *format = workbook_add_format(book);
    if (f.bold())
        format_set_bold(format);
    if (f.fontSize() > 0)
        format_set_font_size(format, f.fontSize());
    if (f.fontColor().isValid())
        format_set_font_color(format, lxwColour(f.fontColor()));
    if (f.fill().isValid()) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, lxwColour(f.fill()));
    }
    if (f.thinBorder())
        format_set_border(format, LXW_BORDER_THIN);
    // One horizontal and one vertical alignment are taken: when several flags are set, left wins
    // over centre and centre over right, top over centre and centre over bottom.
    const Qt::Alignment a = f.alignment();
    if (a & Qt::AlignLeft)
        format_set_align(format, LXW_ALIGN_LEFT);
    else if (a & Qt::AlignHCenter)
        format_set_align(format, LXW_ALIGN_CENTER);
    else if (a & Qt::AlignRight)
        format_set_align(format, LXW_ALIGN_RIGHT);
    if (a & Qt::AlignTop)
        format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    else if (a & Qt::AlignVCenter)
        format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    else if (a & Qt::AlignBottom)
        format_set_align(format, LXW_ALIGN_VERTICAL_BOTTOM);
    if (!f.numberFormat().isEmpty())
        format_set_num_format(format, f.numberFormat().toUtf8().constData());
    return format;
}

// One library format per distinct look.
class FormatCache {
public:
    explicit FormatCache(lxw_workbook *book) : m_book(book) {}
    lxw_format *get(const CellFormat &f)
    {
        // A CellFormat with nothing set has an empty key; it is passed to the library as a null
        // format, which means the default look.
        const QString key = f.key();
        if (key.isEmpty())
            return nullptr;
        // The reference into the hash inserts a null entry for a new key, and the next line fills
        // it, so each look is created once per save.
        lxw_format *&format = m_formats[key];
        if (!format)
            format = makeFormat(m_book, f);
        return format;
    }

private:
    lxw_workbook *m_book;
    QHash<QString, lxw_format *> m_formats;
};
} // namespace

CellFormat &CellFormat::setBold(bool on)
{
    m_bold = on;
    return *this;
}

CellFormat &CellFormat::setFontSize(double points)
{
    m_fontSize = points;
    return *this;
}

CellFormat &CellFormat::setFontColor(const QColor &colour)
{
    m_fontColor = colour;
    return *this;
}

CellFormat &CellFormat::setFill(const QColor &colour)
{
    m_fill = colour;
    return *this;
}

CellFormat &CellFormat::setThinBorder(bool on)
{
    m_border = on;
    return *this;
}

CellFormat &CellFormat::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    return *this;
}

CellFormat &CellFormat::setNumberFormat(const QString &format)
{
    m_numberFormat = format;
    return *this;
}

// Each property that is set adds one tagged part, in a fixed order, so equal looks give equal
// keys. Bold with a thin border gives "b|t", and a size of 11 adds "s11".
QString CellFormat::key() const
{
    QStringList parts;
    if (m_bold)
        parts << QStringLiteral("b");
    if (m_fontSize > 0)
        parts << QStringLiteral("s") + QString::number(m_fontSize);
    // QColor::name() gives "#rrggbb" without alpha, matching what lxwColour() sends.
    if (m_fontColor.isValid())
        parts << QStringLiteral("c") + m_fontColor.name();
    if (m_fill.isValid())
        parts << QStringLiteral("f") + m_fill.name();
    if (m_border)
        parts << QStringLiteral("t");
    if (m_alignment)
        parts << QStringLiteral("a") + QString::number(int(m_alignment));
    if (!m_numberFormat.isEmpty())
        parts << QStringLiteral("n") + m_numberFormat;
    return parts.join(QLatin1Char('|'));
}

// Outside the sheet nothing is stored and false is returned.
bool Workbook::put(int row, int column, Cell cell)
{
    if (!inSheet(row, column))
        return false;
    m_cells.insert({row, column}, std::move(cell));
    return true;
}

bool Workbook::write(int row, int column, const QString &text, const CellFormat &format)
{
    // A longer text keeps its first kMaxText UTF-16 units: a 40,000-character text is stored as
    // its first 32,767.
    return put(row, column, Cell{Cell::Text, text.left(kMaxText), 0, format});
}

bool Workbook::write(int row, int column, double number, const CellFormat &format)
{
    // NaN and infinity have no place in a sheet: the file would not open.
    return put(row, column, Cell{Cell::Number, QString(), std::isfinite(number) ? number : 0, format});
}

bool Workbook::write(int row, int column, int number, const CellFormat &format)
{
    return write(row, column, double(number), format);
}

// An A1-style name that parseCell() cannot read, or that lies outside the sheet, writes nothing
// and returns false.
bool Workbook::write(const QString &cell, const QString &text, const CellFormat &format)
{
    int row = 0, column = 0;
    return parseCell(cell, &row, &column) && write(row, column, text, format);
}

bool Workbook::write(const QString &cell, double number, const CellFormat &format)
{
    int row = 0, column = 0;
    return parseCell(cell, &row, &column) && write(row, column, number, format);
}

bool Workbook::write(const QString &cell, int number, const CellFormat &format)
{
    return write(cell, double(number), format);
}

// The formula is stored as text; `cached` is the result written into the file with it, and a value
// that is not finite is stored as 0.
bool Workbook::writeFormula(int row, int column, const QString &formula, const CellFormat &format,
                            double cached)
{
    return put(row, column, Cell{Cell::Formula, formula, std::isfinite(cached) ? cached : 0, format});
}

// The corners must be given top-left first: merge(3, 4, 2, 4) is refused because lastRow <
// firstRow. The range is only recorded here and is merged in saveAs().
bool Workbook::merge(int firstRow, int firstColumn, int lastRow, int lastColumn,
                     const CellFormat &format)
{
    if (!inSheet(firstRow, firstColumn) || !inSheet(lastRow, lastColumn) || lastRow < firstRow ||
        lastColumn < firstColumn)
        return false;
    m_merges << Range{firstRow, firstColumn, lastRow, lastColumn, format};
    return true;
}

// Exactly two ends are needed: "A1:C1" is read, while "A1" or "A1:B1:C1" is refused.
bool Workbook::merge(const QString &range, const CellFormat &format)
{
    const QStringList ends = range.split(QLatin1Char(':'));
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    return ends.size() == 2 && parseCell(ends.at(0), &r1, &c1) && parseCell(ends.at(1), &r2, &c2) &&
           merge(r1, c1, r2, c2, format);
}

// The merge itself carries no format; the look comes from the format written with the text into
// the first cell.
bool Workbook::writeMerged(int row, int firstColumn, int lastColumn, const QString &text,
                           const CellFormat &format)
{
    return merge(row, firstColumn, row, lastColumn) && write(row, firstColumn, text, format);
}

bool Workbook::setColumnWidth(int column, double width)
{
    return setColumnWidth(column, column, width);
}

// Each column in the range gets the width; a later call for the same column replaces it.
bool Workbook::setColumnWidth(int firstColumn, int lastColumn, double width)
{
    if (!inSheet(1, firstColumn) || !inSheet(1, lastColumn) || lastColumn < firstColumn)
        return false;
    for (int c = firstColumn; c <= lastColumn; ++c)
        m_widths.insert(c, width);
    return true;
}

bool Workbook::saveAs(const QString &path) const
{
    // An empty path writes nothing and deletes nothing.
    if (path.isEmpty())
        return false;
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    FormatCache formats(book);
    // Without a sheet, every loop below is skipped, but the workbook is still closed so that the
    // library frees it.
    bool ok = sheet != nullptr;
    // Each column index is shifted to the library's 0-based index.
    for (auto it = m_widths.begin(); ok && it != m_widths.end(); ++it)
        ok = worksheet_set_column(sheet, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1),
                                  it.value(), nullptr) == LXW_NO_ERROR;
    // Merges first: the library blanks the merged cells, the writes below fill them.
    for (const Range &m : m_merges) {
        if (!ok)
            break;
        if (m.firstRow == m.lastRow && m.firstColumn == m.lastColumn) {
            // The library refuses to merge one cell: it stays a plain cell, in
            // the range's format unless something is written into it.
            if (!m_cells.contains({m.firstRow, m.firstColumn}))
                ok = worksheet_write_blank(sheet, lxw_row_t(m.firstRow - 1),
                                           lxw_col_t(m.firstColumn - 1),
                                           formats.get(m.format)) == LXW_NO_ERROR;
            continue;
        }
        ok = worksheet_merge_range(sheet, lxw_row_t(m.firstRow - 1), lxw_col_t(m.firstColumn - 1),
                                   lxw_row_t(m.lastRow - 1), lxw_col_t(m.lastColumn - 1), "",
                                   formats.get(m.format)) == LXW_NO_ERROR;
    }
    // Cells go out after the merges, so a text written into a merged range's first cell replaces
    // the blank that the merge left there.
    for (auto it = m_cells.begin(); ok && it != m_cells.end(); ++it) {
        const lxw_row_t row = lxw_row_t(it.key().first - 1);
        const lxw_col_t column = lxw_col_t(it.key().second - 1);
        const Cell &cell = it.value();
        lxw_format *format = formats.get(cell.format);
        lxw_error error = LXW_NO_ERROR;
        switch (cell.kind) {
        case Cell::Text:
            error = worksheet_write_string(sheet, row, column, cell.text.toUtf8().constData(), format);
            break;
        case Cell::Number:
            error = worksheet_write_number(sheet, row, column, cell.number, format);
            break;
        case Cell::Formula:
            error = worksheet_write_formula_num(sheet, row, column,
                                                cell.text.toUtf8().constData(), format, cell.number);
            break;
        }
        ok = error == LXW_NO_ERROR;
    }
    // Closing writes the file; it also frees the workbook when something above failed.
    const bool written = workbook_close(book) == LXW_NO_ERROR;
    // When the content failed, the partly written file is removed; success needs both the content
    // and the close to have succeeded.
    if (!ok)
        QFile::remove(path);
    return ok && written;
}

bool Workbook::parseCell(const QString &cell, int *row, int *column)
{
    // Accepts A1 names with optional $ anchors; the text is trimmed and upper-cased first, so "
    // $b$12 " gives row 12, column 2. The pattern rejects a row of 0 or one with a leading zero,
    // such as A01.
    static const QRegularExpression pattern(QStringLiteral("^\\$?([A-Z]{1,3})\\$?([1-9][0-9]{0,6})$"));
    const QRegularExpressionMatch m = pattern.match(cell.trimmed().toUpper());
    if (!m.hasMatch())
        return false;
    int c = 0;
    // The letters form a base-26 number with digits 1 to 26: "AB" is 1 * 26 + 2 = 28. Three
    // letters reach 18,278, beyond the last column, so inSheet() refuses such a name below.
    for (const QChar ch : m.captured(1))
        c = c * 26 + (ch.unicode() - 'A' + 1);
    const int r = m.captured(2).toInt();
    if (!inSheet(r, c))
        return false;
    *row = r;
    *column = c;
    return true;
}

QString Workbook::cellName(int row, int column)
{
    // The inverse of parseCell(): for column 28, (28 - 1) % 26 = 1 gives "B", then c = 27 / 26 = 1
    // gives "A", so the name is "AB". A column of 0 or less gives no letters.
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + (c - 1) % 26));
    return letters + QString::number(row);
}

namespace SheetStyle {
// A title is bold at the given size, with no border or fill.
CellFormat title(double points) { return CellFormat().setBold().setFontSize(points); }

CellFormat bold() { return CellFormat().setBold(); }

CellFormat header()
{
    return CellFormat()
        .setBold()
        .setFill(QColor(StatusColour::HeadFill))
        .setThinBorder()
        .setAlignment(Qt::AlignHCenter);
}

CellFormat bordered() { return CellFormat().setThinBorder(); }

// Amounts show digit grouping and two decimals, quantities three; both are bordered, and total()
// adds bold and a fill to the amount look.
CellFormat amount() { return bordered().setNumberFormat(QStringLiteral("#,##0.00")); }

CellFormat quantity() { return bordered().setNumberFormat(QStringLiteral("#,##0.000")); }

CellFormat total(const QColor &fill)
{
    return amount().setBold().setFill(fill);
}
} // namespace SheetStyle
