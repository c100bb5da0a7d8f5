#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The four card figures of the core window's dashboard.
struct DashboardCards {
    double totalSales = 0;
    double totalPurchase = 0;
    double pendingReceivables = 0;
    double pendingPayables = 0;
};

// A customer or supplier with its total for the year.
struct PartyTotal {
    QString name;
    double total = 0;
};

// An item whose stock is below its minimum.
struct LowStockItem {
    QString name;
    double current = 0;
    double minimum = 0;
};

// Every figure of the dashboard for one financial year.
struct DashboardFigures {
    // Empty when its statement failed: the cards then keep what they showed.
    std::optional<DashboardCards> cards;
    // Twelve monthly totals, April to March (all 0 when the statement failed).
    QList<double> monthlySales;
    QList<double> monthlyPurchase;
    QList<PartyTotal> topCustomers;   // largest first, at most 5
    QList<PartyTotal> topSuppliers;   // largest first, at most 5
    QList<LowStockItem> lowStock;     // furthest below the minimum first, at most 10
};

namespace Dashboard {

// The figures of the year `fyId`, read with a fixed number of statements.
// Nothing when the year does not exist or cannot be read.
//
// Sales leave out cancelled and deleted invoices, purchases deleted bills.
// Pending receivables are those sales less the receipts tied to them; a
// receipt on a cancelled invoice settles nothing still counted.
// On-account receipts and opening balances play no part.
std::optional<DashboardFigures> load(int fyId);

} // namespace Dashboard
