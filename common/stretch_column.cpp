/*
 * Keeps one column stretched over a table's free width, but never below minWidth. keepAtLeast
 * creates a ColumnFloor owned by the table. That object recomputes the column when another section
 * resizes, when the section count changes and when the viewport resizes.
 */
#include "common/stretch_column.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

namespace {

// Lives as the table's child: follows the other columns and the viewport.
class ColumnFloor : public QObject {
public:
    ColumnFloor(QTableView *table, int column, int minWidth)
        : QObject(table), table(table), column(column), minWidth(minWidth)
    {
        QHeaderView *header = table->horizontalHeader();
        connect(header, &QHeaderView::sectionResized, this, [this](int section) {
            // The floor column's own resizes come from update or from stretching, so they need no
            // reaction.
            if (section != this->column)
                update();
        });
        connect(header, &QHeaderView::sectionCountChanged, this, &ColumnFloor::update);
        table->viewport()->installEventFilter(this);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        update();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == table->viewport() && event->type() == QEvent::Resize)
            update();
        // Returns false so the viewport still handles its own resize.
        return false;
    }

private:
    void update()
    {
        QHeaderView *header = table->horizontalHeader();
        // updating blocks re-entry, since mode changes and resizeSection can emit sectionResized
        // while update still runs. A column index past the header's count is ignored until that
        // section exists.
        if (updating || column >= header->count())
            return;
        updating = true;
        int others = 0;
        for (int section = 0; section < header->count(); ++section)
            if (section != column && !header->isSectionHidden(section))
                others += header->sectionSize(section);
        // Example: with a viewport of 800, other columns of 650 and a minWidth of 200, only 150 is
        // left. The column is fixed at 200 and the table scrolls sideways.
        if (table->viewport()->width() - others >= minWidth) {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
        } else {
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            header->resizeSection(column, minWidth);
        }
        updating = false;
    }

    QTableView *table;
    int column;
    int minWidth;
    bool updating = false;
};

} // namespace

namespace StretchColumn {

void keepAtLeast(QTableView *table, int column, int minWidth)
{
    new ColumnFloor(table, column, minWidth);
}

} // namespace StretchColumn
