/*
 * Runs the stock adjustment window, where each item's minimum and current stock can be
 * overwritten. The constructor syncs stock rows from the items, then loads every row read-only.
 * Edit mode opens only the two figure columns. onUpdate gathers the changed figures, refuses the
 * whole update if any is not a number, saves through StockStore and reloads. Every reload, search
 * and cancel rebuilds the grid from the database and leaves edit mode. `loaded` holds the rows in
 * grid order, so row r of the grid is loaded[r].
 */
#include "masters/inventory_stock_adjustment.h"

#include "app/appsettings.h"
#include "common/clock.h"
#include "common/colours.h"
#include "common/format.h"
#include "common/workbook_export.h"
#include "masters/stock_sheets.h"
#include "ui_inventory_stock_adjustment.h"

#include <QTableWidgetItem>

namespace {
// The name column is also the grid's id column, so the name cell carries the stock row's id in its
// user role.
const int kNameColumn = 1;
const int kMinColumn = 2;
const int kCurrentColumn = 3;
const int kColumns = 5;
} // namespace

Inventory_stock_adjustment::Inventory_stock_adjustment(QWidget *parent)
    : QWidget(parent), ui(new Ui::Inventory_stock_adjustment)
{
    ui->setupUi(this);
    // The default-built editor holds no table and is replaced here before any use.
    grid = GridEditor(ui->stock_table, kNameColumn);
    grid.setUp({QStringLiteral("SL No"), QStringLiteral("Item Description"),
                QStringLiteral("Min Stock"), QStringLiteral("Current Stock"), QStringLiteral("UOM")},
               kNameColumn);
    // The sync runs before the first load, so items that have only just gained a stock row are
    // listed.
    syncStockFromItems();
    // Which cells can be edited is decided cell by cell from here on.
    grid.setEditable(true);
    // After all triggers are opened, the item flags are cleared, so the grid starts read-only.
    setTableEditable(false);
    loadStock(QString());

    connect(ui->edit_btn, &QPushButton::clicked, this, &Inventory_stock_adjustment::onEdit);
    connect(ui->update_btn_2, &QPushButton::clicked, this, &Inventory_stock_adjustment::onUpdate);
    connect(ui->editcancel_btn, &QPushButton::clicked, this,
            &Inventory_stock_adjustment::onEditCancel);
    connect(ui->close_btn, &QPushButton::clicked, this, &Inventory_stock_adjustment::onClose);
    connect(ui->print_state_btn, &QPushButton::clicked, this,
            &Inventory_stock_adjustment::onPrintStatement);
    connect(ui->reset_btn, &QPushButton::clicked, this, &Inventory_stock_adjustment::onReset);
    connect(ui->search_itemEdit, &QLineEdit::textChanged, this, &Inventory_stock_adjustment::onSearch);
    ui->edit_mode_lbl->hide();
}

Inventory_stock_adjustment::~Inventory_stock_adjustment() { delete ui; }

void Inventory_stock_adjustment::syncStockFromItems()
{
    StockStore::syncFromItems(); // an item left without a row is simply not listed
}

void Inventory_stock_adjustment::loadStock(const QString &search)
{
    // `loaded` is replaced by this load; `search` narrows it, and an empty text lists every item.
    StockStore::load(search, loaded); // a failed load leaves the grid empty
    QList<int> ids;
    for (const StockStore::StockRow &stock : std::as_const(loaded))
        ids << stock.id;
    // The row index given to fillRow is also the index into `loaded`.
    grid.fill(ids, [this](int row) {
        const StockStore::StockRow &stock = loaded.at(row);
        grid.setText(row, 0, QString::number(row + 1));
        grid.setText(row, kNameColumn, stock.name);
        grid.setText(row, kMinColumn, Fmt::qty(stock.minStock.toDouble()));
        QTableWidgetItem *current =
            grid.setText(row, kCurrentColumn, Fmt::qty(stock.currentStock.toDouble()));
        if (stock.belowMinimum)
            current->setBackground(StatusColour::BelowMinimum);
        grid.setText(row, 4, stock.uom);
    });
    // Each reload ends edit mode, so fresh rows are never left open.
    setTableEditable(false);
}

void Inventory_stock_adjustment::setTableEditable(bool editable)
{
    grid.bulkChange([this, editable] {
        for (int r = 0; r < ui->stock_table->rowCount(); ++r) {
            for (int c = 0; c < kColumns; ++c) {
                QTableWidgetItem *item = ui->stock_table->item(r, c);
                if (!item)
                    continue;
                // Only the minimum and current stock cells ever become editable.
                const bool figure = c == kMinColumn || c == kCurrentColumn;
                const Qt::ItemFlags flags = editable && figure
                                                ? item->flags() | Qt::ItemIsEditable
                                                : item->flags() & ~Qt::ItemIsEditable;
                // Flags are set only where they differ, sparing a change notice for cells that are
                // already right.
                if (flags != item->flags())
                    item->setFlags(flags);
            }
        }
    });
    ui->edit_mode_lbl->setVisible(editable);
}

void Inventory_stock_adjustment::onEdit() { setTableEditable(true); }

void Inventory_stock_adjustment::onUpdate()
{
    // A figure still open in its editor is committed first, so it counts as changed.
    grid.commitOpenEditor();
    // Only the figures the user changed are written; every one must be a number
    // before anything is written.
    QList<StockStore::StockEdit> rows;
    TypedNumber::SaveCheck check;
    for (int r : grid.changedRows()) {
        // Both figures start as null texts, which mean "leave this figure as it is".
        StockStore::StockEdit edit{loaded.value(r), QString(), QString()};
        const struct {
            int column;
            QString *target;
        } figures[] = {{kMinColumn, &edit.minStock}, {kCurrentColumn, &edit.currentStock}};
        for (const auto &figure : figures) {
            // Only edited cells are read: when only Current Stock went from 10 to 12, minStock
            // stays null and currentStock becomes "12".
            if (!grid.cellChanged(r, figure.column))
                continue;
            QString typed;
            // A refused figure leaves its target null and is recorded in `check`.
            if (grid.typedFigure(r, figure.column, kNameColumn, typed, check))
                *figure.target = typed;
        }
        // A row with no accepted changed figure is not sent.
        if (!edit.minStock.isNull() || !edit.currentStock.isNull())
            rows << edit;
    }
    // One refused figure stops the whole update before anything is written.
    if (check.warnRefused(this))
        return;
    const GridSaveReport result = StockStore::save(rows);
    // Edit mode ends before the reload, so the reloaded grid is read-only.
    setTableEditable(false);
    loadStock(QString()); // every item, while the search box keeps its text
    // The report follows the reload, so it is read with the saved figures already on screen.
    GridEditor::report(this, result, QStringLiteral("Updated"),
                       QStringLiteral("%1 item(s) stock updated."));
}

void Inventory_stock_adjustment::onEditCancel()
{
    setTableEditable(false);
    // The edits are discarded by reading the rows again.
    loadStock(QString());
}

void Inventory_stock_adjustment::onClose() { close(); }

// Each change of the search text reloads the grid, which drops unsaved edits and ends edit mode.
void Inventory_stock_adjustment::onSearch() { loadStock(ui->search_itemEdit->text().trimmed()); }

void Inventory_stock_adjustment::onReset()
{
    ui->search_itemEdit->clear();
    loadStock(QString());
}

void Inventory_stock_adjustment::onPrintStatement()
{
    grid.commitOpenEditor(); // a figure still being typed counts as typed
    QList<QStringList> rows;
    // The export takes the rows the grid shows now, search filter included.
    for (int r = 0; r < ui->stock_table->rowCount(); ++r) {
        QStringList texts;
        for (int c = 0; c < kColumns; ++c)
            texts << grid.text(r, c);
        rows << texts;
    }
    // An empty grid yields the "No data to export." message instead of a workbook.
    exportWorkbook(this, !rows.isEmpty(),
                   {QStringLiteral("No data to export."), QString(),
                    QStringLiteral("Stock report exported successfully to:\n")},
                   [&](Workbook &book) {
                       StockSheets::writeStockList(book, AppSettings::getCompanyInfo().company_name,
                                                   Clock::today(), rows);
                   });
}
