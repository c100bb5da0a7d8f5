#pragma once

#include "payments/pending_payment_window.h"

QT_BEGIN_NAMESPACE
namespace Ui {
class outsource_payment;
}
QT_END_NAMESPACE

// OutSource Supplier Payments: a job worker's goods-received notes of the
// year that carry a supplier invoice not fully paid, paid from
// outsource_payments.
class outsource_payment : public PendingPaymentWindow {
    Q_OBJECT

public:
    // A document a payment reached and a line of a reprint: both lines of
    // the voucher (number, date as shown, amount).
    using PaidInvoice = Voucher::Line;
    using InvoiceRow = Voucher::Line;

    outsource_payment(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~outsource_payment() override;

    void loadSupplierCombo() { loadParties(); }
    void setupTable() { setupPendingTable(); }

public slots:
    void loadPendingGRNs(int supplierId) { loadPending(supplierId); }

private:
    Ui::outsource_payment *ui;
};
