#pragma once

#include "statements/party_statement.h"

QT_BEGIN_NAMESPACE
namespace Ui {
class outsource_payment_statement;
}
QT_END_NAMESPACE

// The job-work supplier statement: goods-received notes of every year,
// outsourcing payments and the supplier's opening balance, which the
// supplier statement shares.
class outsource_payment_statement : public PartyStatement {
    Q_OBJECT

public:
    outsource_payment_statement(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~outsource_payment_statement() override;

    void loadSuppliers();

public slots:
    void onSupplierChanged(int index);

private:
    Ui::outsource_payment_statement *ui;
};
