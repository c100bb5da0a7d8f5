/*
 * Reads a dashboard back as the user sees it, so tests can compare it as text and numbers. Card
 * labels and chart views are found by object name under a widget, tables become one string per
 * row, and a bar chart becomes its list of values, with its category captions when asked for.
 */
#include "support/dashboard_view.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QTableWidget>

namespace DashboardView {

QString card(const QWidget &w, const char *name) { return w.findChild<QLabel *>(name)->text(); }

QChart *chartOf(const QWidget &w, const char *name)
{
    return w.findChild<QChartView *>(name)->chart();
}

QStringList rows(const QTableWidget *table)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << (table->item(r, c) ? table->item(r, c)->text() : QString("<none>"));
        out << cells.join(" | ");
    }
    return out;
}

QList<double> barsOf(QChart *chart, QStringList *captions)
{
    const auto series = chart->series();
    // Any other shape, such as two series, a line series or a bar series with two sets, gives an
    // empty list.
    if (series.size() != 1)
        return {};
    auto *bars = qobject_cast<QBarSeries *>(series.first());
    if (!bars || bars->barSets().size() != 1)
        return {};
    if (captions) {
        const auto axes = chart->axes(Qt::Horizontal);
        // Captions come only from the first horizontal axis, and only when it is a category axis;
        // otherwise the caller's list is cleared.
        auto *axis = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis *>(axes.first());
        *captions = axis ? axis->categories() : QStringList();
    }
    QList<double> values;
    const QBarSet *set = bars->barSets().first();
    for (int i = 0; i < set->count(); ++i)
        values << set->at(i);
    return values;
}

} // namespace DashboardView
