#pragma once

#include "common/typednumber.h"

#include <QDate>
#include <QMainWindow>
#include <QString>

QT_BEGIN_NAMESPACE
namespace Ui {
class expenses_ledger;
}
QT_END_NAMESPACE

class QLineEdit;
struct DbResult;
namespace ExpenseStore {
struct Draft;
}

// Money out (debits) and money in (credits) under free-text headings for the
// working year, listed for a period with a running balance and three totals,
// and written to a workbook.
class expenses_ledger : public QMainWindow {
    Q_OBJECT

public:
    expenses_ledger(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~expenses_ledger() override;

    void clearForm();
    void loadHeadingCombo();
    void setEditMode(bool on);
    void loadExpenses();
    void setupTable();
    void loadHeadingCompleter();
    void loadDetailsCompleter();

private slots:
    void onSave();
    void onEdit();
    void onUpdate();
    void onDelete();
    void onShow();
    void onReset();
    void onClose();
    void onPrint();

private:
    void onRowClicked(int row);
    // The entry fields: heading and details trimmed, the amount checked into
    // `check` (0 when empty or refused).
    ExpenseStore::Draft readFields(TypedNumber::SaveCheck &check) const;
    void upperCase(QLineEdit *edit, const QString &text);
    void loadCompleter(QLineEdit *edit, const QStringList &texts);
    // Reports how an update or delete of the selected entry went; true when
    // it was written. A refused statement shows the driver's text; an entry
    // gone from the database (`found` false) is said so and the list reloaded.
    bool wroteSelected(const DbResult &result, bool found);

    Ui::expenses_ledger *ui;
    int fyId;
    QString fyLabel;
    int selectedExpenseId = -1;
    // The period of the rows listed by the last load.
    QDate listedFrom;
    QDate listedTo;
};
