/*
 * Shows the customers in one grid and lets them be edited in place. Edit makes the cells editable
 * and appends a blank row. Update commits the open editor, compares the grid with the loaded list,
 * saves the changed rows, reloads and reports. Cancel throws away the edits by reloading. The
 * loaded list and the grid rows must stay in the same order, because a row's original values are
 * looked up by its index.
 */
#include "masters/master_customer_master.h"

#include "masters/customer_store.h"
#include "masters/party_grid.h"
#include "ui_master_customer_master.h"

#include <QTableWidgetItem>

// The rating sits after the eight party columns that PartyGrid fills.
static const int kRatingColumn = 8;

master_customer_master::master_customer_master(QWidget *parent)
    : QWidget(parent), ui(new Ui::master_customer_master)
{
    ui->setupUi(this);
    grid = GridEditor(ui->customerTable, 0);
    PartyGrid::setUp(grid, QStringLiteral("Customer Name"));
    GridEditor::showEditMode(ui->editActive_lbl, false);
    loadCustomers();

    connect(ui->edit_btn, &QPushButton::clicked, this, &master_customer_master::onEdit);
    connect(ui->update_btn, &QPushButton::clicked, this, &master_customer_master::onUpdate);
    connect(ui->cancel_btn, &QPushButton::clicked, this, &master_customer_master::onCancel);
    connect(ui->close_btn, &QPushButton::clicked, this, &master_customer_master::onClose);
}

master_customer_master::~master_customer_master() { delete ui; }

void master_customer_master::loadCustomers()
{
    CustomerStore::load(loaded); // a failed load leaves the grid empty
    QList<int> ids;
    for (const Party &customer : std::as_const(loaded))
        ids << customer.id;
    // The ids are passed in load order, so row n shows loaded[n].
    grid.fill(ids, [this](int row) {
        PartyGrid::showParty(grid, row, loaded.at(row));
        // Customers have no rating, so the column gets a fixed text.
        grid.setText(row, kRatingColumn, QStringLiteral("Not rated"), false);
    });
    setTableEditable(false);
}

void master_customer_master::setTableEditable(bool editable)
{
    grid.setEditable(editable);
    // Once setEditable has made the cells editable, the loop clears the editable flag on every
    // rating cell, so the rating stays read-only even in edit mode.
    grid.bulkChange([this] {
        for (int r = 0; r < ui->customerTable->rowCount(); ++r) {
            QTableWidgetItem *rating = ui->customerTable->item(r, kRatingColumn);
            // The null check skips rows that have no item in the rating column.
            if (rating && rating->flags().testFlag(Qt::ItemIsEditable))
                rating->setFlags(rating->flags() & ~Qt::ItemIsEditable);
        }
    });
}

void master_customer_master::addBlankRow()
{
    const int row = PartyGrid::appendBlank(grid);
    // A new row gets the same fixed rating text as a loaded one.
    grid.setText(row, kRatingColumn, QStringLiteral("Not rated"), false);
    grid.showNewRow(row);
}

void master_customer_master::onEdit()
{
    setTableEditable(true);
    GridEditor::showEditMode(ui->editActive_lbl, true);
    addBlankRow();
}

void master_customer_master::onUpdate()
{
    // An edit still open in a cell is committed first; otherwise it would be missing when the
    // changed rows are read.
    grid.commitOpenEditor();
    // Customers store an empty text where a cell is empty, never NULL.
    const GridSaveReport result =
        CustomerStore::save(PartyGrid::changedRows(grid, loaded, /*keepNulls=*/false));
    setTableEditable(false);
    GridEditor::showEditMode(ui->editActive_lbl, false);
    // Reloading after the save gives new rows their database ids and brings loaded back in line
    // with the grid.
    loadCustomers();
    GridEditor::report(this, result, QStringLiteral("Saved"),
                       QStringLiteral("%1 customer(s) saved."));
}

void master_customer_master::onCancel()
{
    setTableEditable(false);
    GridEditor::showEditMode(ui->editActive_lbl, false);
    // Reloading drops every unsaved edit, along with the blank row.
    loadCustomers();
}

void master_customer_master::onClose() { close(); }
