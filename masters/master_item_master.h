#pragma once

#include "masters/grid_editor.h"
#include "masters/item_store.h"

#include <QList>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class master_item_master;
}
QT_END_NAMESPACE

// The items in one grid, edited in place, with a search by name. Works as a
// window or inside another window.
class master_item_master : public QWidget {
    Q_OBJECT

public:
    explicit master_item_master(QWidget *parent = nullptr);
    ~master_item_master() override;

    void loadItems(const QString &search);
    void setRowCombos(int row);
    void addBlankRow();
    void setTableEditable(bool editable);
    // Gives the rows in view (and the first screenful) their combos.
    void showRowCombos();

protected:
    // Return or Enter on the grid's last row appends a blank row.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void onEdit();
    void onUpdate();
    void onDelete();
    void onCancel();
    void onClose();
    void onSearch();
    void onReset();

private:
    Ui::master_item_master *ui;
    GridEditor grid;
    QList<ItemStore::Item> loaded; // as read by the last load, in grid order
    bool editing = false;
};
