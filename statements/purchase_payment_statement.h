#pragma once

#include "statements/party_statement.h"

QT_BEGIN_NAMESPACE
namespace Ui {
class purchase_payment_statement;
}
QT_END_NAMESPACE

// The supplier statement: purchase bills of the year, payments and the
// supplier's opening balance, which the job-work statement shares.
class purchase_payment_statement : public PartyStatement {
    Q_OBJECT

public:
    purchase_payment_statement(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~purchase_payment_statement() override;

    void loadSuppliers();

public slots:
    void onSupplierChanged(int index);

private:
    Ui::purchase_payment_statement *ui;
};
