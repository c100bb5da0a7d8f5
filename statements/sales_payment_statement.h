#pragma once

#include "statements/party_statement.h"

QT_BEGIN_NAMESPACE
namespace Ui {
class sales_payment_statement;
}
QT_END_NAMESPACE

// The customer statement: invoices of the year, receipts and the customer's
// opening balance. Picking a customer shows its ledger at once.
class sales_payment_statement : public PartyStatement {
    Q_OBJECT

public:
    sales_payment_statement(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~sales_payment_statement() override;

    void loadCustomers();

public slots:
    void onCustomerChanged(int index);

private:
    Ui::sales_payment_statement *ui;
};
