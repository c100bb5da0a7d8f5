#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>

class QChartView;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

// The pieces of a year's dashboard (the core work window's, the outsourcing
// window's): coloured cards, bar charts over the months April to March,
// captioned tables and the filling of those tables.
namespace DashboardParts {

// The captions of the month axis: "Apr" to "Mar".
QStringList monthCaptions();
// Where a calendar month (1 to 12) stands on that axis (April 0, March 11);
// -1 for anything else.
int monthPosition(int calendarMonth);

// A coloured card with its title over a value label, handed back through
// `value`: makeDashboardCard("Total Sales (FY)", lblTotalSales, "#2196F3").
QFrame *makeDashboardCard(const QString &title, QLabel *&value, const QString &colour,
                          const QString &firstValue = QStringLiteral("0.00"));

// A card of a dashboard's first row: its title, the member that gets its
// value label, its colour and the value label's object name.
struct Card {
    QString title;
    QLabel *&value;
    QString colour;
    QString objectName;
};

// Starts the dashboard on `area`: a vertical layout (spacing and margins 10)
// whose first row holds the cards, their values first reading `firstValue`.
QVBoxLayout *startDashboard(QWidget *area, std::initializer_list<Card> cards,
                            const QString &firstValue);
// Appends a row (spacing 10) to the dashboard and returns it.
QHBoxLayout *addRow(QVBoxLayout *dashboard);
// Closes the dashboard with the row of "🔄 Refresh Dashboard" (200 wide) at
// its right end; the caller connects the button.
QPushButton *addRefreshRow(QVBoxLayout *dashboard);

// A chart view, antialiased and at least 250 pixels high, on an empty chart
// with this title.
QChartView *makeChartView(const QString &title, const QString &objectName);

// Replaces the view's chart by a bar chart of one set: a bar per category,
// a "%.0f" value axis, no legend. The old chart is deleted.
void showBarChart(QChartView *view, const QString &title, const QString &setName,
                  const QString &colour, const QStringList &categories,
                  const QList<double> &values);
// The same over the twelve months, April to March.
void showMonthlyChart(QChartView *view, const QString &title, const QString &setName,
                      const QString &colour, const QList<double> &months);

// A caption above a read-only table with these columns, its last column
// stretched and at most `maxHeight` pixels high.
QVBoxLayout *captionedTable(const QString &caption, const QString &style,
                            const QString &objectName, const QStringList &columns,
                            int maxHeight = 150);

// Empties the table and appends one row per entry of `rows`, the cells of
// the `redColumns` in the status red. Does nothing without a table.
void fillTable(QTableWidget *table, const QList<QStringList> &rows,
               const QList<int> &redColumns = {});

} // namespace DashboardParts
