/*
 * Gives the shared pending-payment window the supplier document kind, and builds this designer
 * form with setupUi before setUp runs.
 */
#include "payments/purchase_payment_entry.h"
#include "ui_purchase_payment_entry.h"

purchase_payment_entry::purchase_payment_entry(int fyId, QString fyLabel, QWidget *parent)
    : PendingPaymentWindow(PendingKind::supplier(), fyId, std::move(fyLabel), parent),
      ui(new Ui::purchase_payment_entry)
{
    ui->setupUi(this);
    setUp();
}

purchase_payment_entry::~purchase_payment_entry() { delete ui; }
