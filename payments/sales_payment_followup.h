#pragma once

#include "payments/pending_payment_window.h"

QT_BEGIN_NAMESPACE
namespace Ui {
class sales_payment_followup;
}
QT_END_NAMESPACE

// Customer Payment Entry: a customer's tax invoices of the year that are
// neither cancelled nor fully paid, receipts in invoice_payments.
class sales_payment_followup : public PendingPaymentWindow {
    Q_OBJECT

public:
    // A document a payment reached and a line of a reprint: both lines of
    // the voucher (number, date as shown, amount).
    using PaidBill = Voucher::Line;
    using InvoiceRow = Voucher::Line;

    sales_payment_followup(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~sales_payment_followup() override;

    void loadCustomers() { loadParties(); }
    void loadPendingBills(int customerId) { loadPending(customerId); }

private slots:
    void onCustomerChanged(int) { partyChanged(); }

private:
    Ui::sales_payment_followup *ui;
};
