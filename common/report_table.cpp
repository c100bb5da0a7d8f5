#include "common/report_table.h"

#include <QHeaderView>
#include <QSet>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTextLayout>
#include <cmath>

namespace {
void widenTo(QTableWidget *table, int column, int width)
{
    if (table->columnWidth(column) < width)
        table->setColumnWidth(column, width);
}

// What a view's text layout makes of `text` in `font`: the width of its
// widest line, in the fractions of a pixel the layout works in. A column
// sized to a rounded-down width would elide the text, or wrap it at a "/".
qreal laidOutWidth(const QString &text, const QFont &font)
{
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(option);
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(1e6);
        widest = qMax(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return widest;
}

// The digit that runs widest in `font` (in the program's faces all ten run
// alike, and any stands for the others).
QChar widestDigit(const QFont &font)
{
    const QFontMetricsF metrics(font);
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    return widest;
}

// Texts of one shape, alike but for their digits, are drawn as wide as the
// shape with the widest digit in every place, or narrower: a column of
// document numbers, dates or amounts holds a handful of shapes however many
// rows it lists, and each is laid out once.
struct Shapes {
    struct Face {
        QFont font;
        QChar digit;
        QSet<QString> seen;
        QString last; // the shape of the text added last
    };
    QList<Face> faces;
    qreal widest = -1;
    QString text;
    QFont font;

    static bool sameShape(const QString &cell, const QString &shape)
    {
        if (cell.size() != shape.size())
            return false;
        const QChar *a = cell.constData();
        const QChar *b = shape.constData();
        for (qsizetype i = 0; i < cell.size(); ++i)
            if (a[i] != b[i] && !(a[i].isDigit() && b[i].isDigit()))
                return false;
        return true;
    }

    void add(const QString &cell, const QFont &cellFont)
    {
        Face *face = nullptr;
        for (Face &f : faces)
            if (f.font == cellFont) {
                face = &f;
                break;
            }
        if (!face)
            face = &faces.emplaceBack(Face{cellFont, widestDigit(cellFont), {}, {}});
        // A list's rows mostly follow one another in one shape: no need to
        // make the shape of a text like the one before.
        if (sameShape(cell, face->last))
            return;
        QString shape = cell;
        for (QChar &c : shape)
            if (c.isDigit())
                c = face->digit;
        face->last = shape;
        if (face->seen.contains(shape))
            return;
        const qreal width = laidOutWidth(shape, cellFont);
        face->seen.insert(shape);
        if (width > widest) {
            widest = width;
            text = shape;
            font = cellFont;
        }
    }
};
} // namespace

namespace ReportTable {

void setUp(QTableWidget *table, const QStringList &headers, const QList<int> &widths, int stretch)
{
    table->setColumnCount(int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->setVisible(false);
    QHeaderView *header = table->horizontalHeader();
    for (int column = 0; column < headers.size(); ++column) {
        if (column == stretch) {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
        } else {
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            table->setColumnWidth(column, widths.value(column));
        }
    }
}

int cellWidthFor(const QTableWidget *table, const QString &text)
{
    return cellWidthFor(table, text, table->font());
}

int cellWidthFor(const QTableWidget *table, const QString &text, const QFont &font)
{
    // The text's room is a whole number of pixels: the laid-out width rounded up.
    const int advance = int(std::ceil(laidOutWidth(text, font)));
    // What the style keeps around a cell's text: found by asking it for the
    // text's room in a cell just as wide as the text (a style sheet's style
    // sizes the room of a text that fits to the text, not to the cell).
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.rect = QRect(0, 0, advance, 30);
    option.font = font;
    option.fontMetrics = QFontMetrics(font);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    option.widget = table;
    QStyle *style = table->style();
    const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &option, table).width();
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    // A cell gives its grid line one pixel of the column's width.
    const int grid = table->showGrid() ? 1 : 0;
    return advance + (advance - room) + 2 * textMargin + grid;
}

void widenFor(QTableWidget *table, int column, const QString &text)
{
    widenTo(table, column, cellWidthFor(table, text));
}

void widenToTexts(QTableWidget *table, int column)
{
    Shapes shapes;
    const QFont tableFont = table->font();
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *item = table->item(row, column);
        if (!item)
            continue;
        const QString text = item->text();
        if (text.isEmpty())
            continue;
        const QVariant own = item->data(Qt::FontRole);
        shapes.add(text, own.isValid() ? own.value<QFont>() : tableFont);
    }
    if (shapes.widest >= 0)
        widenTo(table, column, cellWidthFor(table, shapes.text, shapes.font));
}

QTableWidgetItem *amountItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QList<QStringList> texts(const QTableWidget *table)
{
    QList<QStringList> rows;
    rows.reserve(table->rowCount());
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem *item = table->item(r, c);
            cells << (item ? item->text() : QString());
        }
        rows << cells;
    }
    return rows;
}

} // namespace ReportTable
