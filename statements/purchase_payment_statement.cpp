/*
 * Gives the shared statement frame the supplier settings, builds the supplier form and passes
 * party-list changes on to the frame. Picking a supplier fills in only its opening balance; Show
 * builds the ledger, and a saved opening balance builds it again.
 */
#include "statements/purchase_payment_statement.h"
#include "ui_purchase_payment_statement.h"

namespace {
// Reset puts From at today minus one month, not at the year's start.
const StatementTwin kSupplierTwin{
    StatementStore::Party::Supplier,
    QStringLiteral("-- Select Supplier --"),
    QStringLiteral("Please select a supplier."),
    QStringLiteral("Please select a supplier first."),
    QStringLiteral("Opening Balance"),
    /*pickShowsLedger=*/false,
    /*openingSaveShowsLedger=*/true,
    /*fallbackMonths=*/1,
    /*resetReadsYear=*/false,
    Voucher::Kind::StatementPayment,
    QStringLiteral("Supplier Account Statement"),
    QStringLiteral("Supplier"),
    QStringLiteral("temp_purch_statement.html"),
    QStringLiteral("purchase_statement.pdf"),
};
} // namespace

purchase_payment_statement::purchase_payment_statement(int fyId, QString fyLabel, QWidget *parent)
    : PartyStatement(kSupplierTwin, fyId, std::move(fyLabel), parent),
      ui(new Ui::purchase_payment_statement)
{
    ui->setupUi(this);
    // setUp fills the party list before the connection below exists, so adding the placeholder and
    // the suppliers never runs onSupplierChanged.
    setUp(namedLikeCustomerForm(ui));
    connect(ui->company_combo, &QComboBox::currentIndexChanged, this,
            &purchase_payment_statement::onSupplierChanged);
}

purchase_payment_statement::~purchase_payment_statement() { delete ui; }

void purchase_payment_statement::loadSuppliers() { loadParties(); }

void purchase_payment_statement::onSupplierChanged(int) { partyChanged(); }
