#pragma once

#include "payments/pending_kind.h"
#include "payments/pending_store.h"

#include <QString>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class RowCheckBoxes;

// The pending-bill payment window, common to the supplier, customer and
// job-work windows: the party's pending documents with their totals, the
// payment fields with the net amount, and the payment history with its
// filter. Each window builds its own form on itself and then calls setUp();
// its own named operations forward here. The widgets are found by their
// object names, which the three forms share but for the total labels
// (named by the kind).
class PendingPaymentWindow : public QWidget {
    Q_OBJECT

public:
    ~PendingPaymentWindow() override;

    const PendingKind &pendingKind() const { return kind; }

public slots:
    void updateSelectedTotal();
    void onShowPayments();
    void onReset();
    void onClose();
    // Records the typed payment against the ticked documents, oldest first,
    // prints its voucher and reloads the list.
    void onPaid();
    // Prints again the voucher of the payment chosen in the history.
    void onReprint();

protected:
    PendingPaymentWindow(const PendingKind &kind, int fyId, QString fyLabel, QWidget *parent);

    // Everything the window does once its form is built: choices, tables,
    // dates, connections, the party list and the history of the last month.
    void setUp();

    void loadParties();
    // The party combo's choice: the placeholder empties the pending table
    // only; a party loads its pending documents.
    void partyChanged();
    void loadPending(int partyId);
    void setupPendingTable();
    // The history's own Reset: all parties, the last month, reloaded.
    void resetHistoryFilter();

    // The party chosen above the pending list; -1 for the placeholder.
    int selectedPartyId() const;
    // The ids of the ticked documents, in list order.
    QList<int> tickedDocuments() const;

    const PendingKind &kind;
    const int fyId;
    const QString fyLabel;

    // Widgets of the form, found by setUp().
    QComboBox *partyCombo = nullptr;
    QPushButton *resetButton = nullptr;
    QDateEdit *paymentDate = nullptr;
    QLineEdit *amountEdit = nullptr;
    QLineEdit *tdsEdit = nullptr;
    QLineEdit *netEdit = nullptr;
    QLineEdit *refEdit = nullptr;
    QComboBox *modeCombo = nullptr;
    QTableWidget *pendingTable = nullptr;
    QLabel *selectedTotal = nullptr;
    QLabel *grandTotal = nullptr;
    QPushButton *paidButton = nullptr;
    QPushButton *closeButton = nullptr;
    QComboBox *historyParty = nullptr;
    QDateEdit *historyFrom = nullptr;
    QDateEdit *historyTo = nullptr;
    QPushButton *showButton = nullptr;
    QPushButton *historyResetButton = nullptr;
    QTableWidget *historyTable = nullptr;
    QPushButton *reprintButton = nullptr;

private:
    void findWidgets();
    void emptyPendingTable();
    // A row's check box, made when the row first comes into view.
    void setUpBox(QCheckBox *box, int row);
    // Fits every column but the party's to its header, its check boxes or
    // the widest of its texts (ReportTable::widenToTexts, far quicker than
    // the view's own fitting, which lays out every cell's text). A kind with
    // fixed widths keeps them unless a figure needs more.
    void fitPendingColumns();
    void setupHistoryTable();
    // The first item with data -1, then every party with its id as data.
    void fillParties(QComboBox *combo, const QString &firstItem);
    void recalculateNet();
    void clearTotals();
    // The refusal naming the ticked documents (by id) that paying no longer
    // found, by their numbers in the list.
    QString vanishedMessage(const QList<int> &ids) const;

    // The listed documents, row by row, for the boxes made later.
    QList<PendingStore::PendingDocument> listedDocuments;
    // Goes before the table and the documents it reads.
    std::unique_ptr<RowCheckBoxes> pendingBoxes;
};
