#pragma once

#include "masters/grid_editor.h"
#include "masters/party_store.h"

#include <QList>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class master_customer_master;
}
QT_END_NAMESPACE

// The customers in one grid, edited in place.
class master_customer_master : public QWidget {
    Q_OBJECT

public:
    explicit master_customer_master(QWidget *parent = nullptr);
    ~master_customer_master() override;

    void loadCustomers();
    void setTableEditable(bool editable);
    void addBlankRow();

private slots:
    void onEdit();
    void onUpdate();
    void onCancel();
    void onClose();

private:
    Ui::master_customer_master *ui;
    GridEditor grid;
    QList<Party> loaded; // as read by the last load, in grid order
};
