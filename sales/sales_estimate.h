#pragma once

#include "common/gstline.h"
#include "common/typednumber.h"
#include "sales/estimate_store.h"

#include <QString>
#include <QWidget>
#include <memory>

QT_BEGIN_NAMESPACE
namespace Ui {
class sales_estimate;
}
class QCompleter;
QT_END_NAMESPACE
class LineTable;

// The estimate window: a quotation to a typed customer without tax, its
// line table (total = qty × rate, net in whole rupees), the choice to take
// its quantities out of stock, and the year's estimates beside it.
class sales_estimate : public QWidget {
    Q_OBJECT

public:
    sales_estimate(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~sales_estimate() override;

    void setupTable();
    void addNewRow();
    void setItemCompleter(int row);
    void setUOMCombo(int row);
    void loadCustomerCompleter();
    void loadEstimateList();
    void loadEstimateForEdit(int id);
    void clearForm();
    QString generateEstimateNo();

public slots:
    void calculateRowTotal(int row);
    void calculateGrandTotal();

private slots:
    void onSave();
    void onPrint();
    void onUpdate();
    void onDelete();
    void onReset();
    void onClose();
    void onShowList();
    void onResetList();
    void onEstimateSelected(int row, int column);

protected:
    // Passes the line table's events on to it (the Return rule).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTotals(const GstLine::Totals &totals);
    // The form as an estimate: the customer fields, net total, flag and lines,
    // its typed figures checked into `check`.
    EstimateStore::Draft readForm(TypedNumber::SaveCheck &check) const;

    Ui::sales_estimate *ui;
    // Goes before the window's widgets, with what it connected to them.
    std::unique_ptr<LineTable> lines;
    int fyId;
    QString fyLabel;
    int currentEstimateId = -1;
    QCompleter *customerCompleter = nullptr;
};
