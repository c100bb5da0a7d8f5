#pragma once

#include "common/gstline.h"
#include "common/party_fields.h"
#include "common/typednumber.h"
#include "purchase/purchase_store.h"

#include <QString>
#include <QWidget>
#include <memory>

QT_BEGIN_NAMESPACE
namespace Ui {
class Purchase_Entry;
}
class QNetworkAccessManager;
QT_END_NAMESPACE
class GstinLookup;
class LineTable;

// The purchase bill window: the supplier's bill number and date, the
// supplier block, the line table with its GST arithmetic and totals, the
// year's bill list and the purchase register export.
class Purchase_Entry : public QWidget {
    Q_OBJECT

public:
    Purchase_Entry(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~Purchase_Entry() override;

    void setupTable();
    void addNewRow();
    void clearForm();
    void setItemCompleter(int row);
    void setUOMCombo(int row);
    void loadSupplierCompleter();
    void loadGSTCompleter();
    void loadPurchaseList();
    void loadInvoiceForEdit(int id);
    void onFetchGST();

public slots:
    void calculateRowTotal(int row);
    void calculateGrandTotal();

private slots:
    void onSave();
    void onUpdate();
    void onDelete();
    void onReset();
    void onClose();
    void onShowList();
    void onResetList();
    void onInvoiceSelected(int row, int column);
    void onPrintStatement();

protected:
    // Passes the line table's events on to it (the Return rule).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTotals(const GstLine::Totals &totals);
    // The supplier filter of the list: "All Suppliers" (-1), then every supplier.
    void loadSupplierFilter();
    // The form as a bill: number, date, supplier block, net total, filled rows,
    // its typed figures checked into `check`.
    PurchaseStore::BillDraft readForm(TypedNumber::SaveCheck &check) const;
    // Warns about a missing supplier name or bill number.
    bool checkForm(const PurchaseStore::BillDraft &draft);
    // After a save or an update: the year's list, the header completers, the
    // list's supplier filter when a supplier was added, and a new bill.
    void billWritten(bool supplierInserted);

    Ui::Purchase_Entry *ui;
    PartyFields supplier; // the supplier block and its completers
    // Goes before the window's widgets, with what it connected to them.
    std::unique_ptr<LineTable> lines;
    int fyId;
    QString fyLabel;
    int currentPurchaseId = -1;
    QNetworkAccessManager *networkManager = nullptr; // the GSTIN lookup's requests
    GstinLookup *gstinLookup = nullptr;
};
