#pragma once

#include "common/work_windows.h"

#include <QMainWindow>
#include <QString>

QT_BEGIN_NAMESPACE
class QChartView;
class QLabel;
namespace Ui {
class outsource;
}
QT_END_NAMESPACE

// The outsourcing module's own main window: menus that open the module's
// windows over the year's job-work dashboard.
class outsource : public QMainWindow {
    Q_OBJECT

public:
    outsource(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~outsource() override;

    void hideDashboard();
    // Shows the dashboard again with fresh figures.
    void showDashboard();
    void setupDashboard();
    void loadDashboard();

private:
    void connectEntries();
    // Hides the dashboard and shows the new window maximised under `title`,
    // deleted on close; its destruction brings the dashboard back, reloaded.
    void openWindow(const WorkWindows::Factory &make, const QString &title);

    Ui::outsource *ui;
    int fyId;
    QString fyLabel;

    QChartView *monthlyChartView = nullptr;
    QChartView *supplierChartView = nullptr;
    QLabel *totalDcLabel = nullptr;
    QLabel *totalGrnLabel = nullptr;
    QLabel *pendingDcLabel = nullptr;
    QLabel *payableLabel = nullptr;
};
