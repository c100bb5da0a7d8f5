#pragma once

#include "common/typednumber.h"
#include "purchase/purchase_order_store.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class purchase_list_monitoring;
}
QT_END_NAMESPACE

// The year's purchase orders, followed line by line until delivery:
// received quantities, dates, delay reasons, ratings and statuses, which set
// the order's status. Ticked orders print one per sheet.
class purchase_list_monitoring : public QWidget {
    Q_OBJECT

public:
    purchase_list_monitoring(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~purchase_list_monitoring() override;

    void loadSuppliers();
    // Every order of the year when either date is invalid; else those dated
    // from `from` to `to` (both included), of one supplier when its id is above 0.
    void loadPoList(int supplierId, const QDate &from, const QDate &to);
    // False when the order's lines could not be read: the grid stays as it was.
    bool loadPoMonitoring(int poId);

private slots:
    void onShow();
    void onReset();
    void onPoSelected(int row, int column);
    void onSave();
    void onPrint();
    void onClose();

private:
    // The grid's rows as the save writes them, the typed quantities checked
    // into `check`.
    QList<PurchaseOrderStore::LineMonitoring> readGrid(TypedNumber::SaveCheck &check) const;

    Ui::purchase_list_monitoring *ui;
    int fyId;
    QString fyLabel;
    int selectedPoId = -1;
};
