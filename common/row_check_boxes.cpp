/*
 * Places check boxes only in rows that are in view. The constructor ties vertical scrolling and
 * viewport resizes to boxRowsInView. That method gives each visible row without a cell widget a
 * new box through the SetUp callback and records the row. tickedRows reads only the recorded rows,
 * checking each again against the table.
 */
#include "common/row_check_boxes.h"

#include <QCheckBox>
#include <QEvent>
#include <QScrollBar>
#include <QTableWidget>

RowCheckBoxes::RowCheckBoxes(QTableWidget *table, int column, SetUp setUp)
    : m_table(table), m_column(column), m_setUp(std::move(setUp))
{
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &RowCheckBoxes::boxRowsInView);
    table->viewport()->installEventFilter(this);
}

void RowCheckBoxes::boxRowsInView()
{
    // Forgets recorded rows at or past the row count, so a shrunk table leaves no stale entries.
    m_boxedRows.erase(m_boxedRows.lower_bound(m_table->rowCount()), m_boxedRows.end());
    const int first = m_table->rowAt(0);
    if (first < 0)
        return;
    // The row at the viewport's bottom edge; none when the rows end above it.
    const int bottom = m_table->rowAt(m_table->viewport()->height() - 1);
    const int last = bottom < 0 ? m_table->rowCount() - 1 : bottom;
    for (int row = first; row <= last; ++row) {
        // A row that still holds its box keeps it, so SetUp never runs twice for one box.
        if (m_table->cellWidget(row, m_column))
            continue;
        auto *box = new QCheckBox;
        m_setUp(box, row);
        m_table->setCellWidget(row, m_column, box);
        m_boxedRows.insert(row);
    }
}

QCheckBox *RowCheckBoxes::box(int row) const
{
    return qobject_cast<QCheckBox *>(m_table->cellWidget(row, m_column));
}

QList<int> RowCheckBoxes::tickedRows() const
{
    QList<int> rows;
    for (int row : m_boxedRows)
        if (const QCheckBox *b = row < m_table->rowCount() ? box(row) : nullptr;
            b && b->isChecked())
            rows << row;
    return rows;
}

bool RowCheckBoxes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        boxRowsInView();
    return QObject::eventFilter(watched, event);
}
