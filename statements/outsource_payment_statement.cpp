/*
 * Sets up the outsource supplier statement. The window hands PartyStatement the outsource settings
 * in kOutsourceTwin and its own widgets; the base class does the ledger, payments, opening balance
 * and printing.
 */
#include "statements/outsource_payment_statement.h"
#include "ui_outsource_payment_statement.h"

namespace {
// Picking a supplier only fills its opening balance, while saving one reloads the ledger. A
// fallbackMonths of 0 makes the fallback From date today, and reset goes back to the year start.
const StatementTwin kOutsourceTwin{
    StatementStore::Party::Outsource,
    QStringLiteral("-- Select Supplier --"),
    QStringLiteral("Please select a supplier."),
    QStringLiteral("Please select a supplier first."),
    QStringLiteral("Opening Balance"),
    /*pickShowsLedger=*/false,
    /*openingSaveShowsLedger=*/true,
    /*fallbackMonths=*/0,
    /*resetReadsYear=*/true,
    Voucher::Kind::StatementOutsourcePayment,
    QStringLiteral("Outsource Supplier Account Statement"),
    QStringLiteral("Supplier"),
    QStringLiteral("temp_out_statement.html"),
    QStringLiteral("outsource_statement.pdf"),
};
} // namespace

outsource_payment_statement::outsource_payment_statement(int fyId, QString fyLabel,
                                                         QWidget *parent)
    : PartyStatement(kOutsourceTwin, fyId, std::move(fyLabel), parent),
      ui(new Ui::outsource_payment_statement)
{
    ui->setupUi(this);
    // The widgets go in the order of StatementWidgets' fields, after setupUi has made them.
    setUp({ui->supplier_combo, ui->from_date_edit, ui->to_date_edit, ui->show_btn, ui->reset_btn,
           ui->paymentdateEdit_2, ui->amountEdit_2, ui->refEdit_2, ui->modEdit_2, ui->tds_edit_2,
           ui->net_amount_edit_2, ui->pay_btn, ui->opening_balance_edit, ui->save_opening_btn,
           ui->statement_table, ui->total_debit_lbl, ui->total_credit_lbl, ui->balance_lbl,
           ui->reprint_btn, ui->print_btn, ui->close_btn});
    // Connected after setUp, so the combo's first fill there runs no party change. Later refills
    // through loadSuppliers do run it.
    connect(ui->supplier_combo, &QComboBox::currentIndexChanged, this,
            &outsource_payment_statement::onSupplierChanged);
}

outsource_payment_statement::~outsource_payment_statement() { delete ui; }

// Refills the combo from the store, with the placeholder first.
void outsource_payment_statement::loadSuppliers() { loadParties(); }

void outsource_payment_statement::onSupplierChanged(int) { partyChanged(); }
