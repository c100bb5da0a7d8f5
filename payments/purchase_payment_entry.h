#pragma once

#include "payments/pending_payment_window.h"

QT_BEGIN_NAMESPACE
namespace Ui {
class purchase_payment_entry;
}
QT_END_NAMESPACE

// Supplier Payment Entry: a supplier's purchase bills of every year that are
// not fully paid, paid from purchase_payments.
class purchase_payment_entry : public PendingPaymentWindow {
    Q_OBJECT

public:
    // A document a payment reached and a line of a reprint: both lines of
    // the voucher (number, date as shown, amount).
    using PaidBill = Voucher::Line;
    using BillRow = Voucher::Line;

    purchase_payment_entry(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~purchase_payment_entry() override;

    void loadSuppliers() { loadParties(); }
    void loadPendingBills(int supplierId) { loadPending(supplierId); }

private slots:
    void onSupplierChanged(int) { partyChanged(); }

private:
    Ui::purchase_payment_entry *ui;
};
