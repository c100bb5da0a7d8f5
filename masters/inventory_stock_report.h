#pragma once

#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class inventory_stock_report;
}
QT_END_NAMESPACE

// One calendar month of stock movements, day by day per item, rebuilt from
// the documents on every Show, with the stock movement workbook.
class inventory_stock_report : public QWidget {
    Q_OBJECT

public:
    inventory_stock_report(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~inventory_stock_report() override;

    void setupTable(int days);
    void loadReport();

private slots:
    void onShow();
    void onReset();
    void onPrintList();
    void onClose();

private:
    void selectToday();

    Ui::inventory_stock_report *ui;
    int fyId;
    QString fyLabel;
    QString shownTitle; // the workbook title of the report on screen
};
