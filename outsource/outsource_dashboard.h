#pragma once

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <optional>

// The figures of the outsourcing window's dashboard for one financial year.
namespace OutsourceDashboard {

struct Cards {
    int challansThisMonth = 0;
    int receiptsThisMonth = 0;
    int pendingChallans = 0;  // "Open" and "Partial"
    double payable = 0;       // may go below 0
};

struct SupplierValue {
    QString name;
    double total = 0;
};

struct OverdueChallan {
    QString dcNo;
    QString supplier;
    QDate targetDate;
    int daysOverdue = 0;
};

struct LowRatedSupplier {
    QString name;
    double averageRating = 0;
    int receipts = 0;
};

struct UnpaidSupplier {
    QString name;
    double pending = 0;
    int days = 0; // the oldest supplier invoice's age
};

struct Figures {
    // Empty when its statement failed: the cards then keep what they showed.
    std::optional<Cards> cards;
    // Twelve challan values, April to March (all 0 when the statement failed).
    QList<double> monthlyValue;
    QList<SupplierValue> topSuppliers;     // highest first, at most 5
    QList<OverdueChallan> overdue;         // longest overdue first, at most 10
    QList<LowRatedSupplier> lowRated;      // lowest average first, at most 5
    QList<UnpaidSupplier> unpaid;          // oldest first, at most 5
};

// The statements of one load, in the order they run.
enum class Statement { Cards, MonthlyValue, TopSuppliers, Overdue, LowRated, Unpaid };
inline constexpr Statement kStatements[] = {Statement::Cards,    Statement::MonthlyValue,
                                            Statement::TopSuppliers, Statement::Overdue,
                                            Statement::LowRated, Statement::Unpaid};

// Prepares one statement on `q` with its values bound. `today` is the
// workstation's date, which picks the month of the "(Month)" cards; the
// alert tables measure age against the server's date.
bool prepare(QSqlQuery &q, Statement which, int fyId, const QDate &today);

// Every figure of the year `fyId`, one statement each. The month cards count
// documents of the year dated in the calendar month of `today`. The payable
// is the year's receipts less the payments that point to them; payments on
// account lower nothing.
Figures load(int fyId, const QDate &today);

// The rows of the three alert tables as shown.
QList<QStringList> overdueRows(const QList<OverdueChallan> &challans);
QList<QStringList> lowRatedRows(const QList<LowRatedSupplier> &suppliers);
QList<QStringList> unpaidRows(const QList<UnpaidSupplier> &suppliers);

} // namespace OutsourceDashboard
