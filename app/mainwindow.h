#pragma once

#include <QMainWindow>
#include <QString>

QT_BEGIN_NAMESPACE
namespace Ui {
class MainWindow;
}
QT_END_NAMESPACE

// The launcher: company header, financial year and login, the module buttons,
// backup and re-login.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    void loadFinancialYears();
    void loadCompanyHeader();

    // The application-wide style sheet the launcher appends at start-up.
    static QString applicationStyleSheet();
    // Removes the temporary print files left in the program folder.
    static void removeTemporaryPrintFiles();

private slots:
    void onLoginClicked();
    void onCoreClicked();
    void onBackupClicked();
    void showAbout();

private:
    Ui::MainWindow *ui;
    int fyId = -1;
    QString username;
    QString role;
    QString fyLabel;
};
