#include "masters/master_item_master.h"

#include "common/valuelists.h"
#include "ui_master_item_master.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

namespace {
const int kUnitColumn = 2;
const int kRateColumn = 3;
const int kGstColumn = 4;
const int kFirstScreenful = 40;

// Shows `text`, adding it to the combo when the list lacks it, so a stored
// value outside the list is kept rather than replaced by the first entry.
void selectOrAdd(QComboBox *combo, const QString &text)
{
    int index = combo->findText(text);
    if (index < 0) {
        combo->addItem(text);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}
} // namespace

master_item_master::master_item_master(QWidget *parent)
    : QWidget(parent), ui(new Ui::master_item_master)
{
    ui->setupUi(this);
    // Opened inside the purchase order window, the master paints its form's
    // background over all of its area, so nothing of the order form shows through.
    setAttribute(Qt::WA_StyledBackground);
    grid = GridEditor(ui->item_table, 0);
    grid.setUp({QStringLiteral("Item Description"), QStringLiteral("HSN/SAC Code"),
                QStringLiteral("UOM"), QStringLiteral("Rate"), QStringLiteral("Tax Percentage")},
               0);
    setTableEditable(false);
    loadItems(QString());
    ui->delete_btn->hide();
    GridEditor::showEditMode(ui->editActive_lbl, false);

    connect(ui->edit_btn, &QPushButton::clicked, this, &master_item_master::onEdit);
    connect(ui->update_btn, &QPushButton::clicked, this, &master_item_master::onUpdate);
    connect(ui->delete_btn, &QPushButton::clicked, this, &master_item_master::onDelete);
    connect(ui->cancel_btn, &QPushButton::clicked, this, &master_item_master::onCancel);
    connect(ui->close_btn, &QPushButton::clicked, this, &master_item_master::onClose);
    connect(ui->reset_btn, &QPushButton::clicked, this, &master_item_master::onReset);
    connect(ui->searchLineEdit, &QLineEdit::textChanged, this, &master_item_master::onSearch);
    connect(ui->item_table->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &master_item_master::showRowCombos);
}

void master_item_master::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The grid takes its new size in the layout pass that follows.
    QTimer::singleShot(0, this, &master_item_master::showRowCombos);
}

master_item_master::~master_item_master()
{
    // The grid's scroll bar moves as the grid goes, after this class's part of the object.
    disconnect(ui->item_table->verticalScrollBar(), nullptr, this, nullptr);
    delete ui;
}

void master_item_master::loadItems(const QString &search)
{
    ItemStore::load(search, loaded); // a failed load leaves the grid empty
    QList<int> ids;
    ids.reserve(loaded.size());
    for (const ItemStore::Item &item : std::as_const(loaded))
        ids << item.id;
    // Each row's unit and GST rate are kept in its cells; the rows get their
    // combos as they come into view (see showRowCombos).
    grid.fill(ids, [this](int row) {
        const ItemStore::Item &item = loaded.at(row);
        grid.setText(row, 0, item.name);
        grid.setText(row, 1, item.code);
        grid.setText(row, kRateColumn, ItemStore::shownRate(item.rate));
        for (const auto &[column, text] :
             {std::pair(kUnitColumn, item.uom),
              std::pair(kGstColumn, ItemStore::shownGstRate(item.taxPercent))})
            grid.setText(row, column, text)->setForeground(Qt::transparent);
    });
    setTableEditable(false);
    showRowCombos();
}

void master_item_master::setRowCombos(int row)
{
    QTableWidget *table = ui->item_table;
    const struct {
        int column;
        const QStringList &list;
    } cells[] = {{kUnitColumn, UNIT_LIST}, {kGstColumn, GST_RATE_LIST}};
    for (const auto &cell : cells) {
        auto *combo = new QComboBox;
        combo->addItems(cell.list);
        // The cell under the combo keeps its value, for rows without a combo yet.
        QTableWidgetItem *value = table->item(row, cell.column);
        if (!value)
            value = grid.setText(row, cell.column, combo->currentText());
        value->setForeground(Qt::transparent);
        selectOrAdd(combo, value->text());
        combo->setEnabled(editing);
        connect(combo, &QComboBox::currentTextChanged, this,
                [table, row, column = cell.column](const QString &text) {
                    if (QTableWidgetItem *item = table->item(row, column))
                        item->setText(text);
                });
        table->setCellWidget(row, cell.column, combo);
    }
}

void master_item_master::showRowCombos()
{
    // Thousands of combos, each polished for the style sheets, took seconds;
    // a row's pair is made when the row is shown (and the first screenful
    // at once, so a window not shown yet has them too).
    QTableWidget *table = ui->item_table;
    const int rows = table->rowCount();
    if (rows == 0)
        return;
    int first = table->rowAt(0);
    int last = table->rowAt(table->viewport()->height() - 1);
    if (first < 0)
        first = 0;
    if (last < 0) // below the last row, or a grid not laid out yet
        last = qMin(rows, first + kFirstScreenful) - 1;
    last = qMax(last, qMin(rows, kFirstScreenful) - 1);
    for (int row = first; row <= last; ++row) {
        if (!table->cellWidget(row, kUnitColumn))
            setRowCombos(row);
    }
}

void master_item_master::addBlankRow()
{
    const int row = grid.appendRow(0);
    grid.setText(row, 1, QString());
    grid.setText(row, kRateColumn, QStringLiteral("0.00"));
    setRowCombos(row);
    for (int c : {kUnitColumn, kGstColumn}) // a new row's combos work even in read mode
        ui->item_table->cellWidget(row, c)->setEnabled(true);
    grid.showNewRow(row);
}

void master_item_master::setTableEditable(bool editable)
{
    editing = editable;
    grid.setEditable(editable);
    for (int r = 0; r < ui->item_table->rowCount(); ++r) {
        for (int c : {kUnitColumn, kGstColumn}) {
            if (QWidget *combo = ui->item_table->cellWidget(r, c))
                combo->setEnabled(editable);
        }
    }
}

bool master_item_master::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->item_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (ui->item_table->currentRow() == ui->item_table->rowCount() - 1)
                addBlankRow();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void master_item_master::onEdit()
{
    setTableEditable(true);
    GridEditor::showEditMode(ui->editActive_lbl, true);
    addBlankRow();
    ui->item_table->installEventFilter(this);
}

void master_item_master::onUpdate()
{
    grid.commitOpenEditor();
    QList<ItemStore::ItemEdit> rows;
    TypedNumber::SaveCheck check; // a rate refused saves nothing
    for (int r : grid.changedRows()) {
        const bool isNew = grid.isNew(r);
        const ItemStore::Item before = isNew ? ItemStore::Item{} : loaded.value(r);
        ItemStore::Item now;
        now.id = grid.rowId(r);
        now.name = keptText(before.name, grid.text(r, 0), isNew);
        if (now.name.isEmpty())
            continue;
        now.code = keptText(before.code, grid.text(r, 1), isNew);
        // Untouched numbers and units go back as loaded, digit for digit.
        now.uom = grid.cellChanged(r, kUnitColumn) ? grid.text(r, kUnitColumn) : before.uom;
        now.rate = before.rate;
        if (grid.cellChanged(r, kRateColumn)) {
            QString typed;
            if (!grid.typedFigure(r, kRateColumn, 0, typed, check))
                continue;
            now.rate = typedNumber(typed);
        }
        now.taxPercent =
            grid.cellChanged(r, kGstColumn) ? grid.text(r, kGstColumn) : before.taxPercent;
        rows << ItemStore::ItemEdit{now, before};
    }
    if (check.warnRefused(this))
        return;
    const GridSaveReport result = ItemStore::save(rows);
    setTableEditable(false);
    loadItems(QString()); // every item, while the search box keeps its text
    GridEditor::showEditMode(ui->editActive_lbl, false);
    GridEditor::report(this, result, QStringLiteral("Updated"),
                       QStringLiteral("%1 item(s) updated."));
}

void master_item_master::onDelete()
{
    // Items are never deleted: documents refer to them.
}

void master_item_master::onCancel()
{
    setTableEditable(false);
    loadItems(QString());
    GridEditor::showEditMode(ui->editActive_lbl, false);
}

void master_item_master::onClose() { close(); }

void master_item_master::onSearch()
{
    loadItems(ui->searchLineEdit->text().trimmed());
    GridEditor::showEditMode(ui->editActive_lbl, false);
}

void master_item_master::onReset()
{
    ui->searchLineEdit->clear();
    loadItems(QString());
    GridEditor::showEditMode(ui->editActive_lbl, false);
}
