#include "common/report_table.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>

namespace {
void widenTo(QTableWidget *table, int column, int width)
{
    if (table->columnWidth(column) < width)
        table->setColumnWidth(column, width);
}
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
    // What the style keeps around a cell's text: found by asking it for the
    // text's room in a cell just as wide as the text (a style sheet's style
    // sizes the room of a text that fits to the text, not to the cell).
    const int advance = QFontMetrics(font).horizontalAdvance(text);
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
    // The widest text is found by its font's measure; the style is asked once.
    int widest = -1;
    QString text;
    QFont font;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *item = table->item(row, column);
        if (!item || item->text().isEmpty())
            continue;
        const QVariant own = item->data(Qt::FontRole);
        const QFont itemFont = own.isValid() ? own.value<QFont>() : table->font();
        const int advance = QFontMetrics(itemFont).horizontalAdvance(item->text());
        if (advance > widest) {
            widest = advance;
            text = item->text();
            font = itemFont;
        }
    }
    if (widest < 0)
        return;
    widenTo(table, column, cellWidthFor(table, text, font));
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
