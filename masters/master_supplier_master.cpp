#include "masters/master_supplier_master.h"

#include "masters/party_grid.h"
#include "masters/supplier_store.h"
#include "ui_master_supplier_master.h"

static const int kRatingColumn = 8;

master_supplier_master::master_supplier_master(QWidget *parent)
    : QWidget(parent), ui(new Ui::master_supplier_master)
{
    ui->setupUi(this);
    // Opened inside the purchase order window, the master paints its form's
    // background over all of its area, so nothing of the order form shows through.
    setAttribute(Qt::WA_StyledBackground);
    grid = GridEditor(ui->supplierTable, 0);
    PartyGrid::setUp(grid, QStringLiteral("Supplier Name"));
    GridEditor::showEditMode(ui->editActive_lbl, false);
    loadSuppliers();

    connect(ui->edit_btn, &QPushButton::clicked, this, &master_supplier_master::onEdit);
    connect(ui->update_btn, &QPushButton::clicked, this, &master_supplier_master::onUpdate);
    connect(ui->cancel_btn, &QPushButton::clicked, this, &master_supplier_master::onCancel);
    connect(ui->close_btn, &QPushButton::clicked, this, &master_supplier_master::onClose);
}

master_supplier_master::~master_supplier_master() { delete ui; }

void master_supplier_master::loadSuppliers()
{
    loaded.clear();
    QList<SupplierStore::Supplier> suppliers;
    SupplierStore::load(suppliers); // a failed load leaves the grid empty
    QList<int> ids;
    for (const SupplierStore::Supplier &supplier : std::as_const(suppliers)) {
        ids << supplier.party.id;
        loaded << supplier.party;
    }
    grid.fill(ids, [&](int row) {
        PartyGrid::showParty(grid, row, loaded.at(row));
        grid.setText(row, kRatingColumn,
                     SupplierStore::ratingText(suppliers.at(row).averageRating), false);
    });
    setTableEditable(false);
}

void master_supplier_master::setTableEditable(bool editable) { grid.setEditable(editable); }

void master_supplier_master::addBlankRow()
{
    // A new supplier has no rating cell until it is saved and reloaded.
    grid.showNewRow(PartyGrid::appendBlank(grid));
}

void master_supplier_master::onEdit()
{
    setTableEditable(true);
    GridEditor::showEditMode(ui->editActive_lbl, true);
    addBlankRow();
}

void master_supplier_master::onUpdate()
{
    grid.commitOpenEditor();
    // A value that was NULL and is still empty stays NULL.
    const GridSaveReport result =
        SupplierStore::save(PartyGrid::changedRows(grid, loaded, /*keepNulls=*/true));
    setTableEditable(false);
    GridEditor::showEditMode(ui->editActive_lbl, false);
    loadSuppliers();
    GridEditor::report(this, result, QStringLiteral("Saved"),
                       QStringLiteral("%1 supplier(s) saved."));
}

void master_supplier_master::onCancel()
{
    setTableEditable(false);
    GridEditor::showEditMode(ui->editActive_lbl, false);
    loadSuppliers();
}

void master_supplier_master::onClose() { close(); }
