#pragma once

#include "common/gstline.h"

#include <QString>
#include <QWidget>
#include <optional>

QT_BEGIN_NAMESPACE
namespace Ui {
class sales_entry;
}
class QCompleter;
class QLineEdit;
class GstinLookup;
QT_END_NAMESPACE

// The GST tax-invoice entry window: invoice header, customer block, the line
// table with its GST arithmetic and totals, and the year's invoice list.
class sales_entry : public QWidget {
    Q_OBJECT

public:
    sales_entry(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~sales_entry() override;

    void clearForm();
    void loadCustomerCompleter();
    void loadGSTCompleter();
    void setupTable();
    void addNewRow();
    void setUOMCombo(int row);
    void setItemCompleter(int row);
    QString generateInvoiceNo();

public slots:
    void calculateRowTotal(int row);
    void calculateGrandTotal();

private slots:
    void onReset();
    void onClose();
    void onPrint();
    void onFetchGST();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeRowWidgets(int row);
    void setGstCombo(int row);
    QLineEdit *itemEdit(int row) const;
    void fillItem(int row, const QString &name);
    // Recomputes one row's cells; the row's amounts when it is a line.
    std::optional<GstLine::Amounts> writeRow(int row);
    void customerPicked(const QString &name);
    void gstinPicked(const QString &gstin);
    void upperCaseLineEdit(QLineEdit *edit);
    void upperCaseAddress();

    Ui::sales_entry *ui;
    int fyId;
    QString fyLabel;
    int currentInvoiceId = -1;
    QCompleter *customerCompleter = nullptr;
    QCompleter *gstCompleter = nullptr;
    GstinLookup *gstinLookup = nullptr;
};
