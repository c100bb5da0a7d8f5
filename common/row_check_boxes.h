#pragma once

#include <QList>
#include <QObject>
#include <functional>
#include <set>

class QCheckBox;
class QTableWidget;

// A check box per table row, placed as the cell's widget in one column.
// Thousands of child widgets make a long list slow to fill and to scroll, so
// a row gets its box only when it first comes into view; until then it is
// not ticked, as a row without a box is not. The owner fills the rows and
// then calls boxRowsInView(); scrolling and resizing box the rows that come
// into view afterwards.
class RowCheckBoxes : public QObject {
public:
    // Gives a new box its properties and connections; runs once per row.
    using SetUp = std::function<void(QCheckBox *box, int row)>;

    RowCheckBoxes(QTableWidget *table, int column, SetUp setUp);

    void boxRowsInView();
    // The row's box, null while the row has not been in view.
    QCheckBox *box(int row) const;
    // The rows whose box is ticked, top to bottom.
    QList<int> tickedRows() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableWidget *m_table;
    int m_column;
    SetUp m_setUp;
    // The rows given a box; a refill of the table removes the boxes, so each
    // row is looked at again before it counts.
    std::set<int> m_boxedRows;
};
