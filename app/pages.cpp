/*
 * Groups the page names declared in the header into the lists used by the launcher's module
 * buttons and the user panel's permission table.
 */
#include "app/pages.h"

namespace Pages {

QStringList core()
{
    return {PurchaseEntry,   PurchasePayment, PurchasePaymentStatement, PurchaseOrderCreation,
            PurchaseOrderList, SalesEntry,    SalesMainList,            SalesPaymentFollowUp,
            SalesPaymentStatement, CustomerMaster, SupplierMaster,      ItemMaster,
            StockAdjustment};
}

QStringList outsource() { return {Outsource}; }
QStringList expenses() { return {Expenses}; }
QStringList salary() { return {SalarySlip}; }

// The order core, outsource, expenses, salary is kept, giving the 16 names in one list.
QStringList all() { return core() + outsource() + expenses() + salary(); }

} // namespace Pages
