/*
 * Gives the shared statement frame the customer settings, builds the customer form and passes
 * party-list changes on to the frame, where picking a customer builds its ledger at once.
 */
#include "statements/sales_payment_statement.h"
#include "ui_sales_payment_statement.h"

namespace {
// Reset puts From back at the year's start, and a saved opening balance leaves the ledger on
// screen as it is.
const StatementTwin kCustomerTwin{
    StatementStore::Party::Customer,
    QStringLiteral("-- Select Customer --"),
    QStringLiteral("Please select a customer."),
    QStringLiteral("Please select a customer first."),
    QString(), // the customer's opening line carries no reference
    /*pickShowsLedger=*/true,
    /*openingSaveShowsLedger=*/false,
    /*fallbackMonths=*/1,
    /*resetReadsYear=*/true,
    Voucher::Kind::StatementReceipt,
    QStringLiteral("Customer Account Statement"),
    QStringLiteral("Customer"),
    QStringLiteral("temp_cust_statement.html"),
    QStringLiteral("customer_statement.pdf"),
};
} // namespace

sales_payment_statement::sales_payment_statement(int fyId, QString fyLabel, QWidget *parent)
    : PartyStatement(kCustomerTwin, fyId, std::move(fyLabel), parent),
      ui(new Ui::sales_payment_statement)
{
    ui->setupUi(this);
    // The list is filled inside setUp before onCustomerChanged is connected, so loading the
    // customers builds no ledger.
    setUp(namedLikeCustomerForm(ui));
    connect(ui->company_combo, &QComboBox::currentIndexChanged, this,
            &sales_payment_statement::onCustomerChanged);
}

sales_payment_statement::~sales_payment_statement() { delete ui; }

void sales_payment_statement::loadCustomers() { loadParties(); }

void sales_payment_statement::onCustomerChanged(int) { partyChanged(); }
