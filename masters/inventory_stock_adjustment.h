#pragma once

#include "masters/grid_editor.h"
#include "masters/stock_store.h"

#include <QList>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class Inventory_stock_adjustment;
}
QT_END_NAMESPACE

// Every item's reorder level and quantity on hand in one grid, overwritten by
// hand, with a search by name and the stock list workbook.
class Inventory_stock_adjustment : public QWidget {
    Q_OBJECT

public:
    explicit Inventory_stock_adjustment(QWidget *parent = nullptr);
    ~Inventory_stock_adjustment() override;

    void syncStockFromItems();
    void loadStock(const QString &search);
    void setTableEditable(bool editable);

private slots:
    void onEdit();
    void onUpdate();
    void onEditCancel();
    void onClose();
    void onSearch();
    void onReset();
    void onPrintStatement();

private:
    Ui::Inventory_stock_adjustment *ui;
    GridEditor grid;
    QList<StockStore::StockRow> loaded; // as read by the last load, in grid order
};
