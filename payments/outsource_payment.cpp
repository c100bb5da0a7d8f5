/*
 * Runs the shared pending-payment window with the job-work description; setUp is called once the
 * form's widgets exist.
 */
#include "payments/outsource_payment.h"
#include "ui_outsource_payment.h"

outsource_payment::outsource_payment(int fyId, QString fyLabel, QWidget *parent)
    : PendingPaymentWindow(PendingKind::jobWork(), fyId, std::move(fyLabel), parent),
      ui(new Ui::outsource_payment)
{
    ui->setupUi(this);
    setUp();
}

outsource_payment::~outsource_payment() { delete ui; }
