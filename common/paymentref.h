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

// Count references of the on-account payments taken in the party
// statements: "RCPTNO", "PAYNO" or "OUTPAY" and a number of at least three
// digits ("RCPTNO008", "RCPTNO1000").
QString countRef(Kind kind, qint64 number);

// Chooses the count reference for a payment saved now: the number of all
// rows of the kind's table plus one or, when that reference is stored
// already (rows were deleted since), the next number whose reference is
// not. Must run inside a transaction on `db`, under the same lock as
// allocate(), so write the payment's row before committing. A failed count
// fails; it never starts again at 1.
DbResult allocateCounted(Kind kind, QString &ref, QSqlDatabase db = QSqlDatabase::database());

// The count reference a payment saved now would get, read without the
// lock: another workstation may take it first.
DbResult proposeCounted(Kind kind, QString &ref, QSqlDatabase db = QSqlDatabase::database());

} // namespace PaymentRef
