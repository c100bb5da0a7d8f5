#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class outsource_supplier_rating;
}
QT_END_NAMESPACE

// The year's goods-received notes of a period, optionally of one supplier,
// with their quality remarks, ratings and status, closed by the average
// rating; printed as an A4 landscape PDF.
class outsource_supplier_rating : public QWidget {
    Q_OBJECT

public:
    outsource_supplier_rating(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~outsource_supplier_rating() override;

    void loadSupplierCombo();
    void setupTable();
    void loadRatings(int supplierId, QDate from, QDate to);

private slots:
    void onShow();
    void onPrint();
    void onClose();
    void onReset();

private:
    // From the year's start (today when the year has no row) to today, all suppliers.
    void setDefaultFilters();

    Ui::outsource_supplier_rating *ui;
    int fyId;
    QString fyLabel;
    // What the listed rows were shown for; the printout states these.
    QDate shownFrom;
    QDate shownTo;
    QString shownSupplier;
};
