#pragma once

#include "masters/grid_editor.h"
#include "masters/party_store.h"

#include <QList>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class master_supplier_master;
}
QT_END_NAMESPACE

// The suppliers in one grid, edited in place, with their average
// purchase-order rating. Works as a window or inside another window.
class master_supplier_master : public QWidget {
    Q_OBJECT

public:
    explicit master_supplier_master(QWidget *parent = nullptr);
    ~master_supplier_master() override;

    void loadSuppliers();
    void setTableEditable(bool editable);
    void addBlankRow();

private slots:
    void onEdit();
    void onUpdate();
    void onCancel();
    void onClose();

private:
    Ui::master_supplier_master *ui;
    GridEditor grid;
    QList<Party> loaded; // as read by the last load, in grid order
};
