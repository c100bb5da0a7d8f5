#pragma once

#include "common/work_windows.h"

#include <QMainWindow>
#include <QMap>
#include <QString>

QT_BEGIN_NAMESPACE
class QChartView;
class QLabel;
namespace Ui {
class CoreWindow;
}
QT_END_NAMESPACE

// The day's work of one financial year: menus that open the work windows,
// filtered by the user's page permissions, over the year's dashboard.
class CoreWindow : public QMainWindow {
    Q_OBJECT

public:
    using WorkWindowFactory = WorkWindows::Factory;

    // `permissions` maps page names to allowed; it is not consulted for the
    // role "admin". Shows itself maximised.
    CoreWindow(int fyId, QString fyLabel, QString username, QString role,
               QMap<QString, bool> permissions, QWidget *parent = nullptr);
    ~CoreWindow() override;

    // Hides the menus and entries the permissions do not allow (not for "admin").
    void applyPermissions();

    void hideDashboard();
    // Shows the dashboard again with fresh figures.
    void showDashboard();
    void setupDashboard();
    void loadDashboard();

    // Opens a new work window: hides the dashboard, shows the window
    // maximised under `title`, deleted on close, and brings the dashboard
    // back, reloaded, when the window is destroyed.
    void openWorkWindow(const WorkWindowFactory &make, const QString &title);

    // For tests: core windows built afterwards open the entry behind the
    // action `actionName` with `make`; an empty factory restores the entry's own.
    static void replaceWorkWindowFactory(const QString &actionName, WorkWindowFactory make);

private:
    void connectWorkEntries();

    Ui::CoreWindow *ui;
    int fyId;
    QString fyLabel;
    QString username;
    QString role;
    QMap<QString, bool> permissions;

    QChartView *salesChartView = nullptr;
    QChartView *purchaseChartView = nullptr;
    QLabel *lblTotalSales = nullptr;
    QLabel *lblTotalPurchase = nullptr;
    QLabel *lblPendingReceivables = nullptr;
    QLabel *lblPendingPayables = nullptr;
};
