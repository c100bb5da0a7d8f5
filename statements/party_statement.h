#pragma once

#include "common/voucher.h"
#include "statements/statement_ledger.h"
#include "statements/statement_store.h"

#include <QDate>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;
QT_END_NAMESPACE

// What sets one statement window apart from its twins, besides its form.
struct StatementTwin {
    StatementStore::Party party;
    QString placeholder;         // first entry of the party list, item data -1
    QString showWarning;         // Show without a party
    QString selectPartyFirst;    // Pay or save of the opening balance without a party
    QString openingRef;          // reference of the opening line
    bool pickShowsLedger;        // picking a party builds its ledger at once
    bool openingSaveShowsLedger; // a saved opening balance builds the ledger again
    int fallbackMonths;          // From when the year has no row: today minus this many months
    bool resetReadsYear;         // Reset puts From back to the year's start, else the fallback
    Voucher::Kind voucher;       // captions and files of the payment voucher
    QString statementTitle;      // the printout's title
    QString partyCaption;        // the printout's party line: "Customer"
    QString statementHtml;       // the printout's files in the program folder
    QString statementPdf;
};

// The widgets of a statement form that the shared frame works on. The total
// fields are line edits in two forms and labels in the third.
struct StatementWidgets {
    QComboBox *party = nullptr;
    QDateEdit *from = nullptr;
    QDateEdit *to = nullptr;
    QPushButton *show = nullptr;
    QPushButton *reset = nullptr;
    QDateEdit *paymentDate = nullptr;
    QLineEdit *amount = nullptr;
    QLineEdit *reference = nullptr;
    QComboBox *mode = nullptr;
    QLineEdit *tds = nullptr;
    QLineEdit *net = nullptr;
    QPushButton *pay = nullptr;
    QLineEdit *opening = nullptr;
    QPushButton *saveOpening = nullptr;
    QTableWidget *table = nullptr;
    QWidget *totalDebit = nullptr;
    QWidget *totalCredit = nullptr;
    QWidget *balance = nullptr;
    QPushButton *reprint = nullptr;
    QPushButton *print = nullptr;
    QPushButton *close = nullptr;
};

// The widgets of a form named as the customer statement's is (the customer
// and the supplier statements).
template <class Form>
StatementWidgets namedLikeCustomerForm(Form *ui)
{
    return {ui->company_combo, ui->fromdateEdit, ui->todateEdit, ui->show_btn, ui->reset_btn,
            ui->paymentdateEdit_2, ui->amountEdit_2, ui->refEdit_2, ui->modEdit_2, ui->tds_edit_2,
            ui->net_amount_edit_2, ui->pay_btn, ui->opening_balance_edit, ui->save_opening_btn,
            ui->statment_table, ui->total_debit_lbl, ui->total_credit_lbl, ui->balance_lbl,
            ui->reprint_btn, ui->print_state_btn, ui->close_btn};
}

// The frame shared by the customer, supplier and job-work supplier
// statements: one party's ledger for a period (opening balance, documents,
// payments, running balance and totals) and its opening balance. Each twin
// is a thin class that sets up its own form and hands its widgets here.
class PartyStatement : public QWidget {
    Q_OBJECT

public:
    ~PartyStatement() override;

    // Builds the ledger of one party, both dates included, in place of the
    // one shown.
    void loadStatement(int partyId, const QDate &from, const QDate &to);

    // The ledger on screen: whose, and of which period (none before the first build).
    struct Shown {
        int partyId = -1;
        QString partyName;
        QDate from;
        QDate to;
    };
    const Shown &shownLedger() const { return shown; }

    // Prints the voucher of the payment stored under `paymentRef`; `partyId`
    // names the party when the payment carries no name of its own.
    void printVoucher(const QString &paymentRef, int partyId);
    // The count reference a payment saved now would get. The stored one is
    // taken when the payment is saved, under a lock, so two workstations
    // never share one.
    QString generatePaymentRef() const;

public slots:
    void onShow();
    void onReset();
    void onClose();
    void onSaveOpening();
    void onPrint();
    void onPay();
    void onReprint();
    void recalcNetAmount();

protected:
    PartyStatement(StatementTwin twin, int fyId, QString fyLabel, QWidget *parent);

    // Sets the form up once the twin has built it: table, dates, modes, the
    // party list and the connections of the buttons. The twin connects its
    // party list's change afterwards, so filling the list runs no slot.
    void setUp(const StatementWidgets &widgets);
    // Fills the party list: the placeholder, then the parties by name.
    void loadParties();
    // A party was chosen (or the placeholder): its opening balance and, where
    // the twin says so, its ledger.
    void partyChanged();
    // The chosen party's id; 0 or below when none is chosen.
    int chosenParty() const;

    StatementWidgets w;
    int fyId;
    QString fyLabel;

private:
    void setUpTable();
    // The year's start, or today minus the twin's fallback months.
    QDate yearStartOrFallback() const;
    void clearTotals();
    void showLedger(const Ledger::Built &built);

    const StatementTwin twin;
    Shown shown;
};
