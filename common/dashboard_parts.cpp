/*
 * Builds dashboard widgets from frames, labels, tables and Qt Charts, and refills them with data.
 * startDashboard makes the outer layout and a card row, using addRow and makeDashboardCard. Each
 * card's value label is handed back through the Card's reference. Callers then add rows, captioned
 * tables and chart views, and close with addRefreshRow. On each refresh, showBarChart and
 * fillTable replace a chart's or a table's content wholesale. Every widget here is made without a
 * parent and gets one from the layout it is added to.
 */
#include "common/dashboard_parts.h"

#include "common/colours.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace DashboardParts {

QStringList monthCaptions()
{
    return {QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
            QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
            QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec"),
            QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar")};
}

int monthPosition(int calendarMonth)
{
    if (calendarMonth < 1 || calendarMonth > 12)
        return -1;
    // Shifts the calendar so that April comes first. April (4) gives 12 % 12 = 0, December (12)
    // gives 20 % 12 = 8, and March (3) gives 11.
    return (calendarMonth + 8) % 12;
}

QFrame *makeDashboardCard(const QString &title, QLabel *&value, const QString &colour,
                          const QString &firstValue)
{
    auto *card = new QFrame;
    // The colour text goes into the style sheet as given, for example #2196F3.
    card->setStyleSheet(QStringLiteral("QFrame { background: %1; border-radius: 8px; }").arg(colour));
    card->setFixedHeight(100);
    auto *layout = new QVBoxLayout(card);
    auto *caption = new QLabel(title);
    caption->setStyleSheet(QStringLiteral("color: white; font-size: 11pt; font-weight: bold;"));
    caption->setAlignment(Qt::AlignCenter);
    // Assigning through the reference hands the new label to the caller's member, which later
    // refreshes set.
    value = new QLabel(firstValue);
    value->setStyleSheet(QStringLiteral("color: white; font-size: 16pt; font-weight: bold;"));
    value->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    layout->addWidget(value);
    return card;
}

QVBoxLayout *startDashboard(QWidget *area, std::initializer_list<Card> cards,
                            const QString &firstValue)
{
    auto *layout = new QVBoxLayout(area);
    layout->setSpacing(10);
    layout->setContentsMargins(10, 10, 10, 10);
    QHBoxLayout *row = addRow(layout);
    for (const Card &card : cards) {
        row->addWidget(makeDashboardCard(card.title, card.value, card.colour, firstValue));
        // card.value now refers to the label just made, so the object name lands on that label.
        card.value->setObjectName(card.objectName);
    }
    return layout;
}

QHBoxLayout *addRow(QVBoxLayout *dashboard)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    dashboard->addLayout(row);
    return row;
}

QPushButton *addRefreshRow(QVBoxLayout *dashboard)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *refresh = new QPushButton(QStringLiteral("🔄 Refresh Dashboard"));
    refresh->setObjectName(QStringLiteral("refresh_dashboard_btn"));
    refresh->setFixedWidth(200);
    row->addWidget(refresh);
    dashboard->addLayout(row);
    return refresh;
}

QChartView *makeChartView(const QString &title, const QString &objectName)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    // The view is built on this chart, so showBarChart always finds a previous chart to replace.
    auto *view = new QChartView(chart);
    view->setObjectName(objectName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(250);
    return view;
}

void showBarChart(QChartView *view, const QString &title, const QString &setName,
                  const QString &colour, const QStringList &categories,
                  const QList<double> &values)
{
    // One bar per value, matched to the categories by position.
    auto *set = new QBarSet(setName);
    set->setColor(QColor(colour));
    for (double value : values)
        set->append(value);
    auto *series = new QBarSeries;
    series->append(set);

    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->addSeries(series);
    chart->legend()->hide();
    auto *axisX = new QBarCategoryAxis;
    axisX->append(categories);
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto *axisY = new QValueAxis;
    // %.0f shows whole numbers on the value axis.
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);

    // The view lets go of its old chart without deleting it.
    QChart *previous = view->chart();
    // The new chart is set before the old one is deleted, so the view never holds a deleted chart.
    view->setChart(chart);
    delete previous;
}

void showMonthlyChart(QChartView *view, const QString &title, const QString &setName,
                      const QString &colour, const QList<double> &months)
{
    // monthCaptions has twelve entries, so months should hold twelve values in monthPosition
    // order.
    showBarChart(view, title, setName, colour, monthCaptions(), months);
}

QVBoxLayout *captionedTable(const QString &caption, const QString &style,
                            const QString &objectName, const QStringList &columns, int maxHeight)
{
    auto *layout = new QVBoxLayout;
    auto *label = new QLabel(caption);
    label->setStyleSheet(style);
    // The table starts with no rows; fillTable adds them.
    auto *table = new QTableWidget(0, int(columns.size()));
    table->setObjectName(objectName);
    table->setHorizontalHeaderLabels(columns);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setMaximumHeight(maxHeight);
    layout->addWidget(label);
    layout->addWidget(table);
    return layout;
}

void fillTable(QTableWidget *table, const QList<QStringList> &rows, const QList<int> &redColumns)
{
    if (!table)
        return;
    // Clearing the rows first makes each refresh replace what was shown instead of adding to it.
    table->setRowCount(0);
    for (const QStringList &cells : rows) {
        const int row = table->rowCount();
        table->insertRow(row);
        // A row with fewer cells than columns leaves its remaining cells empty.
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            // A column listed in redColumns is red in every row; for example, {2} colours the
            // third column.
            if (redColumns.contains(column))
                item->setForeground(StatusColour::Red);
            table->setItem(row, column, item);
        }
    }
}

} // namespace DashboardParts
