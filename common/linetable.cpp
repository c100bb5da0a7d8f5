/*
 * Drives the rows of one document's line table. Each row gets an item line edit with a shared name
 * completer, a unit combo and a GST-rate combo as cell widgets, and the other columns get plain
 * items. Changes arrive through the table's cellChanged, a completer pick, the edit's
 * editingFinished and the GST combo, and each ends in recalculate, which rewrites every row's
 * computed cells and emits totalsChanged. Code that writes cells itself blocks the table's signals
 * so those writes are not taken for typing. Columns are found by Cell through the configured
 * column list, so any column may be absent, and lookups skip or return null on -1.
 */
#include "common/linetable.h"

#include "common/format.h"
#include "common/line_text.h"

#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTableWidget>

namespace {
// The computed cells, in the order GstLine::cellTexts gives them.
constexpr LineTable::Cell kComputed[] = {LineTable::Cell::Base, LineTable::Cell::Cgst,
                                         LineTable::Cell::Sgst, LineTable::Cell::Igst,
                                         LineTable::Cell::Tax,  LineTable::Cell::Total};

// Item, unit and GST-rate columns carry cell widgets, so resetRows puts no QTableWidgetItem under
// them.
bool holdsWidget(LineTable::Cell cell)
{
    return cell == LineTable::Cell::Item || cell == LineTable::Cell::Unit
        || cell == LineTable::Cell::GstRate;
}

// Makes `text` current when the combo has it exactly (letter case counts);
// otherwise the combo keeps its entry.
void selectEntry(QComboBox *combo, const QString &text)
{
    if (!combo)
        return;
    // findText matches exactly and case-sensitively by default, so "kgs" does not select "KGS",
    // and a miss leaves the current entry.
    const int index = combo->findText(text);
    if (index >= 0) {
        // Blocked so the GST combo's currentTextChanged does not recalculate mid-fill; fillItem
        // recomputes once at its end.
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(index);
    }
}

// Makes a stored `text` current, without recomputing anything yet. A unit
// stored in other letter case ("kgs") is the list's entry; a unit or GST
// rate outside the fixed lists is added to this row's combo.
void selectOrAdd(QComboBox *combo, const QString &text)
{
    // An empty stored text leaves the combo on whatever entry it already has.
    if (!combo || text.isEmpty())
        return;
    const QSignalBlocker block(combo);
    int index = combo->findText(text);
    // Qt::MatchFixedString alone compares without letter case, so a stored "kgs" selects a listed
    // "KGS" instead of adding a second entry.
    if (index < 0)
        index = combo->findText(text, Qt::MatchFixedString);
    if (index < 0) {
        // The added entry exists only in this row's combo; other rows and rows added later keep
        // the fixed list.
        combo->addItem(text);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

// On an item line edit: the name its row was last filled from, picked,
// confirmed or loaded.
constexpr char kFilledName[] = "filledName";
} // namespace

QList<LineTable::Column> LineTable::gstBillColumns()
{
    // The order here is the column order, and columnOf takes the first match, so a Cell listed
    // twice resolves to its first column.
    return {{QStringLiteral("SL No"), Cell::Serial},      {QStringLiteral("Item Description"), Cell::Item},
            {QStringLiteral("HSN/SAC Code"), Cell::Code}, {QStringLiteral("Qty"), Cell::Qty},
            {QStringLiteral("UOM"), Cell::Unit},          {QStringLiteral("Rate"), Cell::Rate},
            {QStringLiteral("Base Amount"), Cell::Base},  {QStringLiteral("GST %"), Cell::GstRate},
            {QStringLiteral("CGST"), Cell::Cgst},         {QStringLiteral("SGST"), Cell::Sgst},
            {QStringLiteral("IGST"), Cell::Igst},         {QStringLiteral("Tax Amount"), Cell::Tax},
            {QStringLiteral("Line Total"), Cell::Total}};
}

void LineTable::showTotals(const GstLine::Totals &totals, QLineEdit *base, QLineEdit *cgst,
                           QLineEdit *sgst, QLineEdit *igst, QLineEdit *net)
{
    base->setText(Fmt::amount(totals.base()));
    cgst->setText(Fmt::amount(totals.cgst()));
    sgst->setText(Fmt::amount(totals.sgst()));
    igst->setText(Fmt::amount(totals.igst()));
    net->setText(Fmt::amount(totals.net()));
}

LineTable::LineTable(QTableWidget *table, Config config)
    : m_table(table), m_config(std::move(config))
{
    // The model outlives the rows' completers: the table deletes it.
    m_names = new QStringListModel(table);

    // Headers follow the configured columns in order, so column index i is m_config.columns[i]
    // everywhere in this class.
    QStringList headers;
    for (const Column &column : m_config.columns)
        headers << column.header;
    table->setColumnCount(int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(36);
    table->setAlternatingRowColors(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // With no horizontal scrollbar, the stretched item column takes whatever width the
    // content-sized columns leave.
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (const int item = columnOf(Cell::Item); item >= 0)
        table->horizontalHeader()->setSectionResizeMode(item, QHeaderView::Stretch);

    // Only the row is passed on: the column does not matter, because cellEdited recomputes every
    // row.
    connect(table, &QTableWidget::cellChanged, this, [this](int row) { cellEdited(row); });
}

LineTable::~LineTable()
{
    // What this table connected ends here, before the window's widgets go:
    // a cell losing the focus as the window closes reaches nothing.
    if (!m_table)
        return;
    // m_table is a QPointer, so a table already deleted was skipped above; this drops the lambdas
    // connected to the table.
    disconnect(m_table, nullptr, this, nullptr);
    // Cell widgets and their completers are separate senders, so each one is disconnected and
    // unfiltered in turn.
    for (int row = 0; row < m_table->rowCount(); ++row)
        for (int column = 0; column < m_table->columnCount(); ++column)
            if (QWidget *widget = m_table->cellWidget(row, column)) {
                // Only item edits of PickOnly tables had this filter installed; removing a filter
                // that was never installed does nothing.
                widget->removeEventFilter(this);
                disconnect(widget, nullptr, this, nullptr);
                if (auto *edit = qobject_cast<QLineEdit *>(widget); edit && edit->completer())
                    disconnect(edit->completer(), nullptr, this, nullptr);
            }
}

int LineTable::columnOf(Cell cell) const
{
    for (int i = 0; i < m_config.columns.size(); ++i)
        if (m_config.columns[i].cell == cell)
            return i;
    return -1;
}

QLineEdit *LineTable::itemEdit(int row) const
{
    const int column = columnOf(Cell::Item);
    // qobject_cast gives null when the cell holds no widget or a widget of another type.
    return column < 0 ? nullptr : qobject_cast<QLineEdit *>(m_table->cellWidget(row, column));
}

QComboBox *LineTable::combo(int row, Cell cell) const
{
    const int column = columnOf(cell);
    return column < 0 ? nullptr : qobject_cast<QComboBox *>(m_table->cellWidget(row, column));
}

QString LineTable::text(int row, int column) const
{
    // A column of -1 and a cell without an item both read as an empty string.
    const QTableWidgetItem *item = column < 0 ? nullptr : m_table->item(row, column);
    return item ? item->text() : QString();
}

int LineTable::rowOf(const QWidget *cellWidget, int column) const
{
    // Rows are found by scanning rather than stored, because inserted rows shift indexes; -1 means
    // the widget is no longer in that column.
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (m_table->cellWidget(row, column) == cellWidget)
            return row;
    return -1;
}

// ---- Rows -------------------------------------------------------------------------

void LineTable::reloadItemNames()
{
    // Replacing the string list updates every row's completer at once, since they all read this
    // one model.
    m_names->setStringList(m_config.itemNames ? m_config.itemNames() : QStringList());
}

void LineTable::makeItemEdit(int row)
{
    const int column = columnOf(Cell::Item);
    if (column < 0)
        return;
    // setCellWidget below hands the edit to the table; the completer is parented to the edit and
    // goes with it.
    auto *edit = new QLineEdit;
    auto *completer = new QCompleter(m_names, edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // MatchContains lets "BRACKET" offer "S BRACKET 40MM", and letter case is ignored while
    // matching.
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    edit->setCompleter(completer);
    LineText::showPicksFromBeginning(edit);
    m_table->setCellWidget(row, column, edit);

    // The row is looked up when the signal comes, so it is always the edit's own.
    connect(completer, qOverload<const QString &>(&QCompleter::activated), this,
            [this, edit, column](const QString &name) { fillItem(rowOf(edit, column), name); });
    // Qt sends editingFinished on every Return and on the first focus loss
    // after a pick or a load set the text: only a new name may fill, or the
    // master's values would overwrite what was typed or stored since.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, column] {
        // Trimmed like the stored filled name, so a trailing space typed after a pick does not
        // count as a new name.
        const QString name = edit->text().trimmed();
        // For example, a row loaded as "Bolt" and confirmed as "Bolt" only recalculates, while
        // "Nut" calls fillItem; in PickOnly mode typing never fills.
        if (m_config.triggers == Triggers::PickOrConfirm && !name.isEmpty()
            && name != edit->property(kFilledName).toString())
            fillItem(rowOf(edit, column), name);
        else
            recalculate(); // an emptied row stops counting at once
    });
    // PickOrConfirm tables get Return through the window's table filter instead, so their edits
    // are not watched.
    if (m_config.triggers == Triggers::PickOnly)
        edit->installEventFilter(this); // Return in it appends a row
}

void LineTable::makeUnitCombo(int row)
{
    const int column = columnOf(Cell::Unit);
    if (column < 0)
        return;
    auto *combo = new QComboBox;
    // A new combo shows the first unit listed until a fill or a load selects another.
    combo->addItems(m_config.units);
    m_table->setCellWidget(row, column, combo); // a unit changes no number
}

void LineTable::makeGstCombo(int row)
{
    const int column = columnOf(Cell::GstRate);
    if (column < 0)
        return;
    auto *combo = new QComboBox;
    combo->addItems(GST_RATE_LIST);
    // Choosing a rate recomputes every row; changes made under a QSignalBlocker in selectEntry or
    // selectOrAdd do not.
    connect(combo, &QComboBox::currentTextChanged, this, &LineTable::recalculate);
    m_table->setCellWidget(row, column, combo);
}

// Builds only the widgets and the stock cell; resetRows and loadRows each supply the serial and
// plain cells their own way.
void LineTable::makeRow(int row)
{
    makeItemEdit(row);
    makeUnitCombo(row);
    makeGstCombo(row);
    if (const int stock = columnOf(Cell::Stock); stock >= 0) {
        // The stock cell is read-only and greyed; fillItem and loadRows later change only its
        // text, which keeps that look.
        auto *item = new QTableWidgetItem(Fmt::qty(0));
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setBackground(QColor(240, 240, 240));
        m_table->setItem(row, stock, item);
    }
}

void LineTable::resetRows(int count)
{
    reloadItemNames();
    // Blocking the table keeps each setItem below from raising cellChanged and recalculating
    // mid-build.
    const QSignalBlocker block(m_table);
    // Dropping to zero rows first deletes every old cell widget, so no earlier name, unit or GST
    // rate survives.
    m_table->setRowCount(0);
    m_table->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        for (int column = 0; column < m_config.columns.size(); ++column)
            if (!holdsWidget(m_config.columns[column].cell))
                m_table->setItem(row, column, new QTableWidgetItem);
        // The loop above created the serial item, so item() is not null here.
        if (const int serial = columnOf(Cell::Serial); serial >= 0)
            m_table->item(row, serial)->setText(QString::number(row + 1));
        makeRow(row);
    }
}

void LineTable::addRow()
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    // Only the serial cell gets an item; other plain cells stay without one until typed into, and
    // text() reads them as empty.
    if (const int serial = columnOf(Cell::Serial); serial >= 0)
        m_table->setItem(row, serial, new QTableWidgetItem(QString::number(row + 1)));
    makeRow(row);
}

void LineTable::loadRows(const QList<RowTexts> &rows)
{
    if (rows.isEmpty()) {
        resetRows(); // a document without lines still gets two rows to type into
        recalculate();
        return;
    }
    reloadItemNames();
    {
        const QSignalBlocker block(m_table);
        m_table->setRowCount(0);
        // Each row is inserted and its widgets made before its texts, so itemEdit and combo find
        // them.
        for (int r = 0; r < rows.size(); ++r) {
            const RowTexts &line = rows[r];
            m_table->insertRow(r);
            makeRow(r);
            // put replaces the cell's item, and a column this document lacks is skipped.
            const auto put = [this, r](Cell cell, const QString &text) {
                if (const int column = columnOf(cell); column >= 0)
                    m_table->setItem(r, column, new QTableWidgetItem(text));
            };
            put(Cell::Serial, QString::number(r + 1));
            if (QLineEdit *edit = itemEdit(r)) {
                // The stored name becomes the filled name, so confirming it unchanged later keeps
                // the stored code and rate rather than refilling from the master.
                LineText::set(edit, line.item);
                edit->setProperty(kFilledName, line.item.trimmed());
            }
            put(Cell::Code, line.code);
            put(Cell::Qty, line.qty);
            selectOrAdd(combo(r, Cell::Unit), line.unit);
            put(Cell::Rate, line.rate);
            selectOrAdd(combo(r, Cell::GstRate), line.gstRate);
            put(Cell::Text, line.text);
            // An empty stored stock keeps makeRow's Fmt::qty(0); setText rather than setItem keeps
            // the cell read-only.
            if (!line.stock.isEmpty())
                if (QTableWidgetItem *stock = m_table->item(r, columnOf(Cell::Stock)))
                    stock->setText(line.stock);
        }
    }
    // One recalculate after the blocker ends fills every row's computed cells and emits the
    // totals.
    recalculate();
}

void LineTable::fillItem(int row, const QString &name)
{
    // A row of -1 means the edit was not found in the table; without an itemFill callback nothing
    // is filled or recomputed.
    if (row < 0 || !m_config.itemFill)
        return;
    // The name is recorded before the lookup, so a name outside the master is not looked up again
    // on the next focus loss.
    if (QLineEdit *edit = itemEdit(row))
        edit->setProperty(kFilledName, name.trimmed());
    const std::optional<ItemFill> fill = m_config.itemFill(name);
    if (!fill) {
        recalculate(); // a name outside the master still makes the row a line
        return;
    }
    {
        // Blocked so these writes do not each raise cellChanged; the change is reported once
        // below.
        const QSignalBlocker block(m_table);
        const auto put = [this, row](Cell cell, const std::optional<QString> &text) {
            if (const int column = columnOf(cell); column >= 0 && text) {
                QTableWidgetItem *item = m_table->item(row, column);
                if (item && cell == Cell::Stock)
                    item->setText(*text); // keeps its read-only look
                else
                    m_table->setItem(row, column, new QTableWidgetItem(*text));
            }
        };
        put(Cell::Code, fill->code);
        if (fill->unit)
            selectEntry(combo(row, Cell::Unit), *fill->unit);
        if (fill->gstRate)
            selectEntry(combo(row, Cell::GstRate), *fill->gstRate);
        put(Cell::Rate, fill->rate);
        put(Cell::Stock, fill->stock);
    }
    // Only cells count as a change of the row: a unit or GST rate is a combo.
    const auto wrote = [this](Cell cell, const std::optional<QString> &text) {
        return text && columnOf(cell) >= 0;
    };
    // For example, a fill with only a code, on a table without a Code column, writes no cell and
    // just recalculates; one with a rate runs cellEdited, which may grow the table.
    if (wrote(Cell::Code, fill->code) || wrote(Cell::Rate, fill->rate)
        || wrote(Cell::Stock, fill->stock))
        cellEdited(row);
    else
        recalculate();
}

void LineTable::cellEdited(int row)
{
    recalculate();
    // Growth applies only to the last row, so editing an earlier row never appends.
    if (!m_config.growFromLastRow || row != m_table->rowCount() - 1)
        return;
    const QLineEdit *edit = itemEdit(row);
    // A row counts as started once it has a name or a quantity: a rate typed alone on the last row
    // appends nothing.
    if ((edit && !edit->text().trimmed().isEmpty())
        || !text(row, columnOf(Cell::Qty)).isEmpty())
        addRow();
}

// ---- Arithmetic -------------------------------------------------------------------

std::optional<GstLine::Amounts> LineTable::recalculateRow(int row)
{
    // A table without an item column computes nothing, so none of its rows is a line.
    const QLineEdit *edit = itemEdit(row);
    if (!edit)
        return std::nullopt;
    std::optional<GstLine::Amounts> amounts;
    // isLine decides from the item name alone; a named row with an empty quantity still computes,
    // with a zero figure.
    if (GstLine::isLine(edit->text())) {
        const QComboBox *gst = combo(row, Cell::GstRate);
        amounts = GstLine::compute(GstLine::number(text(row, columnOf(Cell::Qty))),
                                   GstLine::number(text(row, columnOf(Cell::Rate))),
                                   gst ? GstLine::number(gst->currentText()) : 0.0,
                                   m_config.interState && m_config.interState());
    }
    // A row that is not a line gets six empty texts, which clears amounts left from when it had a
    // name.
    const QStringList texts = amounts ? GstLine::cellTexts(*amounts) : QStringList(6, QString());

    const QSignalBlocker block(m_table);
    // A row without a name keeps the serial cell it was made with.
    if (const int serial = columnOf(Cell::Serial); serial >= 0 && amounts)
        m_table->setItem(row, serial, new QTableWidgetItem(QString::number(row + 1)));
    // kComputed follows cellTexts' order, so texts[i] belongs to the i-th computed cell; columns
    // the document lacks are skipped.
    for (int i = 0; i < 6; ++i)
        if (const int column = columnOf(kComputed[i]); column >= 0) {
            auto *item = new QTableWidgetItem(texts[i]);
            // An empty computedAlignment leaves each new item's default alignment.
            if (m_config.computedAlignment)
                item->setTextAlignment(m_config.computedAlignment);
            m_table->setItem(row, column, item);
        }
    return amounts;
}

GstLine::Totals LineTable::recalculate()
{
    GstLine::Totals totals;
    // Rows that are not lines add nothing, so a table without lines emits a default-constructed
    // Totals.
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (const auto amounts = recalculateRow(row))
            totals.add(*amounts);
    emit totalsChanged(totals);
    return totals;
}

QList<LineTable::Line> LineTable::lines() const
{
    QList<Line> rows;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QLineEdit *edit = itemEdit(row);
        // Rows that are not lines are skipped, so Line::row keeps the table row number that
        // messages show; figures are parsed here, not bounded.
        if (!edit || !GstLine::isLine(edit->text()))
            continue;
        const QComboBox *unit = combo(row, Cell::Unit);
        const QComboBox *gst = combo(row, Cell::GstRate);
        rows.append({row, edit->text().trimmed(), text(row, columnOf(Cell::Code)).trimmed(),
                     GstLine::number(text(row, columnOf(Cell::Qty))),
                     unit ? unit->currentText() : QString(),
                     GstLine::number(text(row, columnOf(Cell::Rate))),
                     gst ? GstLine::number(gst->currentText()) : 0.0,
                     text(row, columnOf(Cell::Stock)), text(row, columnOf(Cell::Text))});
    }
    return rows;
}

void LineTable::checkFigures(TypedNumber::SaveCheck &check, const QString &totalField) const
{
    const auto figure = [this, &check](Cell cell, int row) {
        const int column = columnOf(cell);
        if (column < 0)
            return 0.0;
        // check.quantity parses and bounds the cell, naming it like "Qty in row 3" when refused.
        return check.quantity(text(row, column), QStringLiteral("%1 in row %2")
                                                     .arg(m_config.columns[column].header)
                                                     .arg(row + 1));
    };
    // Uses the current interState, as recalculate does, so the amounts checked are those the rows
    // show.
    const bool interState = m_config.interState && m_config.interState();
    const int totalColumn = columnOf(Cell::Total);
    // The count taken before the loop tells whether this call refused anything, even when check
    // already held refusals.
    const qsizetype refusedBefore = check.refusals().size();
    double total = 0;
    for (const Line &line : lines()) {
        const double qty = figure(Cell::Qty, line.row);
        const double rate = figure(Cell::Rate, line.row);
        // Computed from the figures check.quantity returned, not from the computed cells' text.
        const GstLine::Amounts amounts = GstLine::compute(qty, rate, line.gstRate, interState);
        // The line total holds the base and its tax: one bound covers both.
        if (totalColumn >= 0)
            check.within(amounts.total, QStringLiteral("%1 in row %2")
                                            .arg(m_config.columns[totalColumn].header)
                                            .arg(line.row + 1));
        // Lines are summed even after a refusal; the sum is checked only when none was refused.
        total += amounts.total;
    }
    // A total past the bound because of a refused line says nothing new.
    if (check.refusals().size() == refusedBefore)
        check.within(total, totalField);
}

bool LineTable::eventFilter(QObject *watched, QEvent *event)
{
    // Once the QPointer table is gone, no key is handled.
    if (!m_table || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    const int last = m_table->rowCount() - 1;
    // In PickOnly mode every Return goes on to its target, and a row is appended only from the
    // last row's item cell.
    if (m_config.triggers == Triggers::PickOnly) {
        // In an item cell only; the edit still gets the key. A Return that
        // chooses from the completer's pop-up never comes this way.
        const auto *edit = qobject_cast<const QLineEdit *>(watched);
        if (edit && rowOf(edit, columnOf(Cell::Item)) == last)
            addRow();
        return false;
    }
    // In PickOrConfirm mode only the table's own key presses count: Return on the last current row
    // appends, and elsewhere it is consumed with nothing done.
    if (watched != m_table)
        return false;
    if (m_table->currentRow() == last)
        addRow();
    return true;
}
