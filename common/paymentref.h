#pragma once

#include "common/transaction.h"

#include <QSqlDatabase>
#include <QString>

// Timestamp references of payments: "RCPT/<fyLabel>/<yyyyMMddHHmmss>" for
// customer receipts (invoice_payments), "PAY/…" for supplier vouchers
// (purchase_payments) and "OPAY/…" for outsourcing vouchers
// (outsource_payments). All rows of one payment share one reference.
namespace PaymentRef {

enum class Kind { CustomerReceipt, SupplierVoucher, OutsourceVoucher };

// Chooses the reference for a payment saved now (Clock::now()), or for the
// next second whose reference is not stored yet, so that two payments never
// share one. Must run inside a transaction on `db`: it takes the kind's lock,
// which holds until that transaction ends, so write the payment's rows
// before committing.
DbResult allocate(Kind kind, const QString &fyLabel, QString &ref,
                  QSqlDatabase db = QSqlDatabase::database());

} // namespace PaymentRef
