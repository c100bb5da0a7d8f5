#pragma once

class QTableView;

// A column that fills what the other columns leave of a table's width, but
// never less than `minWidth`: where the others (sized to their figures) need
// more, the column keeps that width and the table scrolls sideways instead,
// so that neither the column nor the figures are cut. The table's horizontal
// scroll bar shows as needed from then on.
namespace StretchColumn {
void keepAtLeast(QTableView *table, int column, int minWidth);
} // namespace StretchColumn
