/*
 * Gives the shared pending-payment window the customer document kind, and builds this designer
 * form with setupUi before setUp runs.
 */
#include "payments/sales_payment_followup.h"
#include "ui_sales_payment_followup.h"

sales_payment_followup::sales_payment_followup(int fyId, QString fyLabel, QWidget *parent)
    : PendingPaymentWindow(PendingKind::customer(), fyId, std::move(fyLabel), parent),
      ui(new Ui::sales_payment_followup)
{
    ui->setupUi(this);
    setUp();
}

sales_payment_followup::~sales_payment_followup() { delete ui; }
