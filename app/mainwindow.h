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
    // Shows the module buttons that the module switches allow.
    void refreshModuleButtons();
    // Shows the module buttons that the user's page permissions allow; the
    // role "admin" gets the module switches instead.
    void applyUserPermissions();

    // The working context; the user name is empty and the year id -1 while
    // nobody is logged in.
    QString currentUser() const { return username; }
    QString currentRole() const { return role; }
    int workingFyId() const { return fyId; }
    QString workingFyLabel() const { return fyLabel; }

    // Shows a window opened by a module button: deleted on close, titled,
    // maximised; the launcher keeps no hold on it.
    static void openModuleWindow(QMainWindow *window, const QString &title);

    // The application-wide style sheet the launcher appends at start-up. The
    // invoice and goods-receipt number boxes and the invoice's payment mode
    // were drawn narrower than its padding allows: they keep thinner sides, so
    // a proposed number and every mode show whole.
    static QString applicationStyleSheet();
    // The program's look, which the launcher installs as it starts: the
    // application style sheet after whatever sheet the application has, and
    // every combo box's list shown by it (ComboLists).
    static void installLook();
    // Removes the temporary print files left in the program folder.
    static void removeTemporaryPrintFiles();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void onLoginClicked();
    void onLogoutClicked();
    void onDeveloperClicked();
    void onUserPanelClicked();
    void onCoreClicked();
    void onBackupClicked();
    void showAbout();

private:
    void showLoggedIn(bool loggedIn);

    Ui::MainWindow *ui;
    int fyId = -1;
    QString username;
    QString role;
    QString fyLabel;
};
