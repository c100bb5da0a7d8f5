/*
 * GridEditor drives a QTableWidget that it does not own. fill or markLoaded takes a snapshot of
 * every cell's text in m_loaded. isChanged, cellChanged and changedRows then compare the current
 * texts against that snapshot. Each row's database id sits in the user role of the id column's
 * cell, where 0 marks a row not yet stored. Rows past the snapshot count as new, so call fill or
 * markLoaded before asking what changed. typedFigure checks typed numbers before a save, and
 * report shows the outcome afterwards.
 */
#include "masters/grid_editor.h"

#include "common/prompt.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

// Every method dereferences m_table unchecked, so a default-built editor must be replaced by one
// holding a table before use.
GridEditor::GridEditor(QTableWidget *table, int idColumn) : m_table(table), m_idColumn(idColumn) {}

void GridEditor::setUp(const QStringList &headers, int stretch, const QMap<int, int> &widths)
{
    m_table->setColumnCount(int(headers.size()));
    m_table->setHorizontalHeaderLabels(headers);
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setDefaultSectionSize(32);
    // The grid starts read-only; setEditable opens it.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setAlternatingRowColors(true);
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < headers.size(); ++c) {
        // A `stretch` of -1 matches no column, so then no column stretches.
        if (c == stretch)
            header->setSectionResizeMode(c, QHeaderView::Stretch);
        else if (widths.contains(c))
            header->resizeSection(c, widths.value(c));
        else
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
}

void GridEditor::setEditable(bool editable)
{
    // Items whose flags lack ItemIsEditable stay read-only even under AllEditTriggers.
    m_table->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers
                                      : QAbstractItemView::NoEditTriggers);
}

void GridEditor::showEditMode(QLabel *label, bool on)
{
    if (!on) {
        // Only the text is cleared; the red style stays for the next time edit mode is shown.
        label->setText(QString());
        return;
    }
    label->setText(QStringLiteral("⚠ Edit Mode Active — make changes and click Update"));
    label->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
}

void GridEditor::clear()
{
    m_table->setRowCount(0);
    m_loaded.clear();
}

void GridEditor::fill(const QList<int> &ids, const std::function<void(int row)> &fillRow)
{
    // The old snapshot is dropped first, so no stale row survives a fill that yields fewer rows.
    clear();
    bulkChange([&] {
        m_table->setRowCount(int(ids.size()));
        for (int row = 0; row < ids.size(); ++row) {
            // setText reuses an existing item, so when fillRow writes text into the id column, the
            // id in the user role survives.
            setText(row, m_idColumn, QString())->setData(Qt::UserRole, ids.at(row));
            fillRow(row);
        }
    });
    // The snapshot is taken after the fill, so a freshly filled grid has no changed row.
    markLoaded();
}

void GridEditor::bulkChange(const std::function<void()> &change)
{
    // Every changed cell makes a column sized to its contents measure all its
    // rows again: a change to each of n rows would take n² steps.
    QHeaderView *header = m_table->horizontalHeader();
    // These columns are held at Interactive during the change and put back afterwards, which
    // resizes each of them only once.
    QList<int> fitted;
    for (int c = 0; c < header->count(); ++c) {
        if (header->sectionResizeMode(c) == QHeaderView::ResizeToContents) {
            fitted << c;
            header->setSectionResizeMode(c, QHeaderView::Interactive);
        }
    }
    // The previous painting state is restored, so a caller that had already turned painting off
    // keeps it off.
    const bool painting = m_table->updatesEnabled();
    m_table->setUpdatesEnabled(false);
    change();
    for (int c : std::as_const(fitted))
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    m_table->setUpdatesEnabled(painting);
}

int GridEditor::appendRow(int id)
{
    // The new row lies past the snapshot, so isNew and cellChanged treat it as new and changed.
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    setText(row, m_idColumn, QString())->setData(Qt::UserRole, id);
    return row;
}

QTableWidgetItem *GridEditor::setText(int row, int column, const QString &text, bool editable)
{
    QTableWidgetItem *item = m_table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        m_table->setItem(row, column, item);
    }
    item->setText(text);
    // The flag is only ever removed; with `editable` true, a reused item keeps whatever flags it
    // had.
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

void GridEditor::markLoaded()
{
    m_loaded.clear();
    for (int r = 0; r < m_table->rowCount(); ++r) {
        QStringList texts;
        for (int c = 0; c < m_table->columnCount(); ++c)
            texts << text(r, c);
        m_loaded << texts;
    }
}

void GridEditor::showNewRow(int row)
{
    m_table->scrollToBottom();
    m_table->setCurrentCell(row, 0);
}

void GridEditor::commitOpenEditor()
{
    // Moving the current cell away makes the view commit and close its editor.
    m_table->setCurrentIndex(QModelIndex());
}

int GridEditor::rowId(int row) const
{
    const QTableWidgetItem *item = m_table->item(row, m_idColumn);
    // A missing id cell gives -1, which changedRows skips.
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

// A row is new when it was appended after the load or holds id 0.
bool GridEditor::isNew(int row) const { return row >= m_loaded.size() || rowId(row) == 0; }

bool GridEditor::isChanged(int row) const
{
    if (isNew(row))
        return true;
    for (int c = 0; c < m_table->columnCount(); ++c) {
        if (cellChanged(row, c))
            return true;
    }
    return false;
}

bool GridEditor::cellChanged(int row, int column) const
{
    if (row >= m_loaded.size())
        return true;
    // Texts are compared, so a cell edited and then edited back counts as unchanged; value() gives
    // an empty text for a column the snapshot lacks.
    return text(row, column) != m_loaded.at(row).value(column);
}

QList<int> GridEditor::changedRows() const
{
    QList<int> rows;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        // Rows without an id cell are never reported as changed.
        if (rowId(r) >= 0 && isChanged(r))
            rows << r;
    }
    return rows;
}

QString GridEditor::text(int row, int column) const
{
    // A combo placed in the cell takes precedence over the item beneath it.
    if (const auto *combo = qobject_cast<QComboBox *>(m_table->cellWidget(row, column)))
        return combo->currentText();
    const QTableWidgetItem *item = m_table->item(row, column);
    return item ? item->text() : QString();
}

bool GridEditor::typedFigure(int row, int column, int nameColumn, QString &figure,
                             TypedNumber::SaveCheck &check) const
{
    const QString typed = text(row, column).trimmed();
    const QTableWidgetItem *header = m_table->horizontalHeaderItem(column);
    // The field names the row and column, e.g. "Bolt — Min Stock".
    const QString field = QStringLiteral("%1 — %2").arg(text(row, nameColumn),
                                                        header ? header->text() : QString());
    using Empty = TypedNumber::SaveCheck::Empty;
    // The empty cell is passed as refused; on false, `figure` keeps its old value and the refusal
    // stays recorded in `check`.
    if (!check.figure(typed, field, TypedNumber::kMaxFigure, Empty::Refused))
        return false;
    figure = typed;
    return true;
}

void GridEditor::report(QWidget *parent, const GridSaveReport &result, const QString &title,
                        const QString &message)
{
    // The count fills "%1": 3 rows written with "%1 item(s) stock updated." reads "3 item(s) stock
    // updated.".
    if (result.written > 0)
        Prompt::information(parent, title, message.arg(result.written));
    // The warning follows the information box, so a partial save shows both.
    if (!result.notSaved.isEmpty())
        Prompt::warning(parent, QStringLiteral("Error"),
                        QStringLiteral("These changes were not saved:\n") +
                            result.notSaved.join(QLatin1Char('\n')));
}
