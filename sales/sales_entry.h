#pragma once

#include "common/gstline.h"
#include "common/party_fields.h"
#include "sales/invoice_store.h"

#include <QString>
#include <QWidget>
#include <memory>

QT_BEGIN_NAMESPACE
namespace Ui {
class sales_entry;
}
class QLineEdit;
QT_END_NAMESPACE
class GstinLookup;
class LineTable;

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
    void loadSalesList();
    // False when the invoice could not be read: the form stays as it was.
    bool loadInvoiceForEdit(int invoiceId);

public slots:
    void calculateRowTotal(int row);
    void calculateGrandTotal();

private slots:
    void onSave();
    void onUpdate();
    void onDelete();
    void onShowList();
    void onResetList();
    void onInvoiceSelected(int row, int column);
    void onReset();
    void onClose();
    void onPrint();
    void onFetchGST();

protected:
    // Passes the line table's events on to it (the Return rule).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTotals(const GstLine::Totals &totals);
    // Puts a picked customer's name into the name field as stored.
    void showPickedName(const QString &name);
    void upperCaseLineEdit(QLineEdit *edit);
    void upperCaseAddress();
    // The form as an invoice: header, customer block and the filled rows.
    InvoiceStore::InvoiceDraft readForm() const;
    // Warns and answers true when a line's figure cannot be saved.
    bool figuresRefused();
    // The customer filter of the list: "All Customers" (-1), then every customer.
    void loadCustomerFilter();
    // Reloads what a saved customer may have changed: completers and, for a
    // new customer, the list's customer filter.
    void customerSaved(bool inserted);

    Ui::sales_entry *ui;
    PartyFields customer; // the customer block and its completers
    // Goes before the window's widgets, with what it connected to them.
    std::unique_ptr<LineTable> lines;
    int fyId;
    QString fyLabel;
    int currentInvoiceId = -1;
    QString proposedInvoiceNo; // what clearForm put into invnoEdit
    // The loaded invoice's customer and Local/IGST choice: an update that
    // keeps both keeps the customer's stored type.
    QString loadedCustomerName;
    bool loadedInterState = false;
    // The name of a customer picked from a completer, kept as stored (not
    // upper-cased) so that Save finds that customer again.
    QString pickedCustomerName;
    GstinLookup *gstinLookup = nullptr;
};
