#pragma once

#include <QList>
#include <QStringList>

class QChart;
class QTableWidget;
class QWidget;

// A dashboard read as the user sees it.
namespace DashboardView {

// The text of the card value label `name` under `w`.
QString card(const QWidget &w, const char *name);
// The chart shown by the chart view `name` under `w`.
QChart *chartOf(const QWidget &w, const char *name);

// Each row's cells joined by " | ", "<none>" for a missing cell.
QStringList rows(const QTableWidget *table);

// The values of a chart's one bar set, and its category captions through
// `captions`; empty when the chart holds anything else.
QList<double> barsOf(QChart *chart, QStringList *captions = nullptr);

} // namespace DashboardView
