#pragma once

#include <QLatin1StringView>
#include <QStringList>

// The pages a user's permission rows name. The launcher's module buttons, the
// core work window's menus and the user panel's permission table all look
// them up here, so a page is spelt once.
namespace Pages {

inline constexpr QLatin1StringView PurchaseEntry{"Purchase Entry"};
inline constexpr QLatin1StringView PurchasePayment{"Purchase Payment"};
inline constexpr QLatin1StringView PurchasePaymentStatement{"Purchase Payment Statement"};
inline constexpr QLatin1StringView PurchaseOrderCreation{"Purchase Order Creation"};
inline constexpr QLatin1StringView PurchaseOrderList{"Purchase Order List"};
inline constexpr QLatin1StringView SalesEntry{"Sales Entry"};
inline constexpr QLatin1StringView SalesMainList{"Sales Main List"};
inline constexpr QLatin1StringView SalesPaymentFollowUp{"Sales Payment Follow-up"};
inline constexpr QLatin1StringView SalesPaymentStatement{"Sales Payment Statement"};
inline constexpr QLatin1StringView CustomerMaster{"Customer Master"};
inline constexpr QLatin1StringView SupplierMaster{"Supplier Master"};
inline constexpr QLatin1StringView ItemMaster{"Item Master"};
inline constexpr QLatin1StringView StockAdjustment{"Stock Adjustment"};
inline constexpr QLatin1StringView Outsource{"Outsource"};
inline constexpr QLatin1StringView Expenses{"Expenses"};
inline constexpr QLatin1StringView SalarySlip{"Salary Slip"};

// All 16, in the order the user panel lists them.
QStringList all();
// The pages behind each of the launcher's module buttons: "Core Work" has
// the first 13, the other three one each.
QStringList core();
QStringList outsource();
QStringList expenses();
QStringList salary();

} // namespace Pages
