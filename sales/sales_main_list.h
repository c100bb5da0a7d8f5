#pragma once

#include "common/transaction.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class RowCheckBoxes;

QT_BEGIN_NAMESPACE
namespace Ui {
class sales_main_list;
}
QT_END_NAMESPACE

// The invoice register: the year's tax invoices with their tax split and
// totals, filtered by customer and dates; cancels, soft-deletes and reprints
// the ticked invoices and exports the listed rows as JSON or a workbook.
class sales_main_list : public QWidget {
    Q_OBJECT

public:
    sales_main_list(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~sales_main_list() override;

    void loadCustomers();
    // A customerId of 0 or less lists every customer; the dates filter only
    // when both are valid.
    void loadInvoices(int customerId, QDate from, QDate to);

private slots:
    void onShow();
    void onReset();
    void onCancelInvoice();
    void onDelete();
    void onPrint();
    void onPrintStatement();
    void onClose();

private:
    void setupTable();
    // The ticked rows, top to bottom; the table's selection plays no part.
    QList<int> tickedRows() const;
    int invoiceId(int row) const;
    // Flags each ticked invoice that `confirm` lets through, top to bottom,
    // and counts those the server changed. The first failure stops it with
    // "Error" and reloads the list; it then gives -1.
    int flagTicked(const std::function<bool(int row)> &confirm,
                   const std::function<DbResult(int id, bool &changed)> &flag);
    void printFirstTicked();

    Ui::sales_main_list *ui;
    int fyId;
    QString fyLabel;
    // The listed invoices' ids, row by row, for the boxes made later.
    QList<int> listedIds;
    // Goes before the table and the ids it reads.
    std::unique_ptr<RowCheckBoxes> checkBoxes;
};
