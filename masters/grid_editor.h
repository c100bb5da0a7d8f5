#pragma once

#include "common/typednumber.h"
#include "masters/grid_store.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

// The edit-in-place rules the master grids share: read and edit mode, rows
// identified by the database id in one cell's user role (0 = not stored yet),
// what changed since the last load, and the messages after an Update.
class GridEditor {
public:
    explicit GridEditor(QTableWidget *table = nullptr, int idColumn = 0);

    // Headers and the grid's look: no row numbers, 32-pixel rows, whole rows
    // selected one at a time, alternating colours. Column `stretch` takes the
    // spare width, the columns in `widths` start at that width and stay
    // resizable, the others fit their contents.
    void setUp(const QStringList &headers, int stretch, const QMap<int, int> &widths = {});
    // All edit triggers, or none.
    void setEditable(bool editable);
    // The red caption of edit mode, or an empty label.
    static void showEditMode(QLabel *label, bool on);

    // Empties the grid and forgets the last load.
    void clear();
    // Fills the grid anew with one row per id (`fillRow` sets row r's cells)
    // and remembers it as loaded. Columns sized to their contents are sized
    // once at the end and nothing is painted meanwhile, so a fill of n rows
    // takes n steps, not n².
    void fill(const QList<int> &ids, const std::function<void(int row)> &fillRow);
    // Runs `change`, which touches many cells, with the same care: columns
    // sized to their contents are sized once at the end, nothing is painted
    // meanwhile.
    void bulkChange(const std::function<void()> &change);
    // Appends an empty row holding `id`; returns its index.
    int appendRow(int id);
    QTableWidgetItem *setText(int row, int column, const QString &text, bool editable = true);
    // Remembers what every row shows now: call after a load.
    void markLoaded();
    // Scrolls to the bottom and makes the row's first cell current.
    void showNewRow(int row);
    // Ends an edit still open in a cell, so its text counts.
    void commitOpenEditor();

    int rowId(int row) const;          // -1 when the id cell is missing
    bool isNew(int row) const;         // not stored yet
    bool isChanged(int row) const;     // new, or a cell shows other than after the load
    bool cellChanged(int row, int column) const;
    // The rows an Update writes: those added or changed since the load.
    QList<int> changedRows() const;
    QString text(int row, int column) const; // a cell's text, or its combo's current text

    // The figure typed into a cell, trimmed, in `figure` when it is a number
    // ("." as the decimal point) within the figure bound; otherwise false,
    // and `check` refuses it, naming the row (by the text of `nameColumn`)
    // and the column. An empty cell is no number.
    bool typedFigure(int row, int column, int nameColumn, QString &figure,
                     TypedNumber::SaveCheck &check) const;

    // After an Update: the count in an information box when above 0, then
    // every row left unsaved in one warning.
    static void report(QWidget *parent, const GridSaveReport &result, const QString &title,
                       const QString &message);

private:
    QTableWidget *m_table;
    int m_idColumn;
    QList<QStringList> m_loaded; // texts shown per row after the load
};
