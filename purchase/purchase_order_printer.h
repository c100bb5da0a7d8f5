#pragma once

#include "purchase/purchase_order_store.h"

#include <QList>
#include <QString>

struct CompanyInfo;
class QWidget;

// The printed purchase order: one A4 landscape sheet per order, as stored.
namespace PurchaseOrderPrinter {

// One order's block: header, parties and terms, lines with filler rows up
// to 15 and their totals, special instructions, signatures.
QString orderHtml(const PurchaseOrderStore::PrintedOrder &order, const CompanyInfo &company,
                  const QString &leftLogo, const QString &rightLogo);

// The page of these orders, each on a sheet of its own.
QString pageHtml(const QList<PurchaseOrderStore::PrintedOrder> &orders, const CompanyInfo &company,
                 const QString &leftLogo, const QString &rightLogo);

// Reads the orders with these ids (ones that are gone are left out), lays
// them out in this order and prints them to "purchase_order.pdf". A read
// that fails gives the driver's text and prints nothing; the converter's
// failures are shown by the printer itself.
DbResult print(const QList<int> &orderIds, QWidget *parent);

} // namespace PurchaseOrderPrinter
