#pragma once

#include "common/gstline.h"
#include "common/typednumber.h"
#include "outsource/challan_store.h"

#include <QString>
#include <QWidget>
#include <memory>

QT_BEGIN_NAMESPACE
namespace Ui {
class outsource_job_order;
}
class QCompleter;
QT_END_NAMESPACE
class GstinLookup;
class LineTable;

// The job-work delivery challan window: the challan's header with its
// supplier, the line table with process rates and values, and the year's
// challans beside it.
class outsource_job_order : public QWidget {
    Q_OBJECT

public:
    outsource_job_order(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~outsource_job_order() override;

    void setupTable();
    void setItemCompleter(int row);
    void setUOMCombo(int row);
    void addNewRow();
    void calculateTotal();
    void loadSupplierCompleter();
    void loadGSTCompleter();
    void loadSupplierCombo();
    void clearForm();
    QString generateDCNo();
    void loadDCList();

private slots:
    void onSave();
    void onUpdate();
    void onDelete();
    void onReset();
    void onPrint();
    void onClose();
    void onShow();
    void onResetList();
    void onSaveStatus();
    void onDCSelected(int row, int column);
    void onFetchGST();

private:
    // The form as a challan: header, supplier block and the named lines, its
    // typed figures checked into `check`.
    ChallanStore::ChallanDraft readForm(TypedNumber::SaveCheck &check) const;
    void showTotals(const GstLine::Totals &totals);
    void supplierPicked(const QString &name);
    void gstinPicked(const QString &gstin);
    void showChallans(const QList<ChallanStore::ListedChallan> &rows);
    void setLoaded(bool loaded);

    Ui::outsource_job_order *ui;
    // Goes before the window's widgets, with what it connected to them.
    std::unique_ptr<LineTable> lines;
    int fyId;
    QString fyLabel;
    int selectedDcId = -1;
    QCompleter *supplierCompleter = nullptr;
    QCompleter *gstCompleter = nullptr;
    GstinLookup *gstinLookup = nullptr;
};
