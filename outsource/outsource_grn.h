#pragma once

#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class outsource_grn;
}
QT_END_NAMESPACE

// The goods-received note: material back from a job worker against one
// delivery challan of the year, with the year's receipts listed beside it.
// Empty mode (no challan), entry mode (a challan's lines ready for the
// quantities) and view mode (a saved receipt shown from the list).
class outsource_grn : public QWidget {
    Q_OBJECT

public:
    outsource_grn(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~outsource_grn() override;

    // How the outsourcing window opens it: no parent, deleted on close,
    // titled and maximised.
    static outsource_grn *open(int fyId, const QString &fyLabel);

    void onUpdate();
    void onDelete();
    void loadSupplierCombo();
    QString generateGRNNo();
    void clearForm();
    void loadDCCombo();
    void loadGRNList();
    void setupTable();

private slots:
    void onSave();
    void onReset();
    void onClose();
    void onShow();
    void onResetList();
    void onDCSelected();
    void onGRNSelected(int row, int column);

private:
    void recalculateBalance(int row, int column);

    Ui::outsource_grn *ui;
    int fyId;
    QString fyLabel;
    int selectedGrnId = -1;
    // The number the form proposed, to tell it from one typed over it.
    QString proposedNo;
    // The challan whose lines the grid shows (-1 none), where dc_combo goes
    // back to when another challan cannot be read.
    int shownDcId = -1;
};
