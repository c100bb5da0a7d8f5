#pragma once

#include "common/gstline.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

QT_BEGIN_NAMESPACE
namespace Ui {
class purchase_order_creation;
}
QT_END_NAMESPACE
class LineTable;

// Raises a numbered purchase order to one supplier: supplier with its
// rating, order terms, and the line table whose tax split follows the
// supplier's type. The supplier and item masters open inside the window.
class purchase_order_creation : public QWidget {
    Q_OBJECT

public:
    purchase_order_creation(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~purchase_order_creation() override;

    void loadSuppliers();
    // The number the next order of the year would get; the order is
    // numbered when it is created.
    QString generatePONo();
    void setupTable();
    void addNewRow();
    void setRowCombos(int row);
    void setItemCompleter(int row);

public slots:
    void calculateRowTotal(int row);
    void calculateGrandTotal();

private slots:
    void onCreatePO();
    void onReset();
    void onClose();
    void onSupplierChanged(int index);
    void onItemSearch();
    void onItemResetSearch();
    void onAddSupplier();
    void onAddItem();

protected:
    // Passes the line table's events on to it (the Return rule).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTotals(const GstLine::Totals &totals);
    // The chosen supplier's type is "IGST" (exactly): the tax goes whole to IGST.
    bool interState() const;
    // Shows a master over the form; `reload` runs when the master is closed.
    void openMaster(QWidget *master, const QString &title, void (purchase_order_creation::*reload)());
    void reloadItemNames();

    Ui::purchase_order_creation *ui;
    // Goes before the window's widgets, with what it connected to them.
    std::unique_ptr<LineTable> lines;
    int fyId;
    QString fyLabel;
    QList<QPointer<QWidget>> masters; // open masters, closed before the form goes
};
