/*
 * Runs the launcher window. At construction it installs the application look, fills the
 * financial-year list with the year covering today selected, shows the company header and removes
 * leftover print files. A successful login stores the user name, role, year id and year label in
 * members that the module buttons, the user panel and the core window read later; logout clears
 * them and brings back the login widgets. Module buttons are first set from the module switches
 * and then, for any role other than admin, set again from page permissions. The developer dialog,
 * behind its password, signals the launcher to reload its header and buttons.
 */
#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/backup.h"
#include "app/corewindow.h"
#include "app/devdialog.h"
#include "app/devsettings_store.h"
#include "app/login.h"
#include "app/pages.h"
#include "app/user_panel.h"
#include "common/clock.h"
#include "common/combo_lists.h"
#include "common/programfolder.h"
#include "common/prompt.h"
#include "expenses/expenses_ledger.h"
#include "outsource/outsource.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QSqlQuery>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);

    // Installed once at start-up, so every window the launcher opens later shares the style sheet
    // and the combo-list setup.
    installLook();

    setWindowTitle(QStringLiteral("Korvane — Dovrin Technologies"));
    showMaximized();

    // The logged-in controls start hidden; showLoggedIn switches them with the login widgets at
    // login and logout.
    ui->groupBox->hide();
    ui->settings_btn->hide();
    ui->relogin_btn->hide();

    setTabOrder(ui->usernameEdit, ui->passwordEdit);
    setTabOrder(ui->passwordEdit, ui->fy_combo);
    setTabOrder(ui->fy_combo, ui->submit_btn);

    // With auto-default set, pressing Enter while one of these buttons has focus clicks it.
    ui->submit_btn->setAutoDefault(true);
    ui->settings_btn->setAutoDefault(true);
    ui->relogin_btn->setAutoDefault(true);
    ui->backup_btn->setAutoDefault(true);

    // The year combo must be filled here, because onLoginClicked reads its current item.
    loadFinancialYears();
    loadCompanyHeader();

    connect(ui->app_info_btn, &QPushButton::clicked, this, &MainWindow::showAbout);
    connect(ui->submit_btn, &QPushButton::clicked, this, &MainWindow::onLoginClicked);
    connect(ui->core_btn, &QToolButton::clicked, this, &MainWindow::onCoreClicked);
    // Each click builds a new window from the year id and label stored at login; openModuleWindow
    // makes it delete itself on close.
    connect(ui->outsource_btn, &QToolButton::clicked, this, [this] {
        openModuleWindow(new outsource(workingFyId(), workingFyLabel()),
                         QStringLiteral("Outsource — Korvane"));
    });
    connect(ui->expenses_btn, &QToolButton::clicked, this, [this] {
        openModuleWindow(new expenses_ledger(workingFyId(), workingFyLabel()),
                         QStringLiteral("Expenses Ledger"));
    });
    connect(ui->settings_btn, &QPushButton::clicked, this, &MainWindow::onUserPanelClicked);
    connect(ui->backup_btn, &QPushButton::clicked, this, &MainWindow::onBackupClicked);
    connect(ui->developer_btn, &QPushButton::clicked, this, &MainWindow::onDeveloperClicked);
    // Enter in the name field only moves focus; Enter in the password field submits, just as the
    // login button does.
    connect(ui->usernameEdit, &QLineEdit::returnPressed, ui->passwordEdit,
            [this] { ui->passwordEdit->setFocus(); });
    connect(ui->passwordEdit, &QLineEdit::returnPressed, this, &MainWindow::onLoginClicked);
    connect(ui->relogin_btn, &QPushButton::clicked, this, &MainWindow::onLogoutClicked);

    ui->usernameEdit->setFocus();
    ui->passwordEdit->setEchoMode(QLineEdit::Password);
    ui->usernameEdit->setEchoMode(QLineEdit::Password);

    // Runs at every launch, so print files from an earlier session do not pile up in the program
    // folder.
    removeTemporaryPrintFiles();
}

MainWindow::~MainWindow() { delete ui; }

void MainWindow::removeTemporaryPrintFiles()
{
    QDir dir(ProgramFolder::path());
    const QStringList patterns = {"temp_*.html",      "temp_*.pdf", "receipt_*.pdf",
                                  "voucher_*.pdf",    "statement_*.pdf", "po_*.pdf",
                                  "estimate_*.pdf"};
    // QDir::Hidden also matches hidden files; a file that cannot be removed is skipped silently.
    for (const QString &name : dir.entryList(patterns, QDir::Files | QDir::Hidden))
        QFile::remove(dir.absoluteFilePath(name));
}

void MainWindow::loadCompanyHeader()
{
    QSqlQuery q;
    // LIMIT 1 takes whichever row comes first; with no row or a failed query, the label keeps the
    // text it already has.
    if (q.exec(QStringLiteral("SELECT company_name FROM company_settings LIMIT 1")) && q.next())
        ui->company_header_label->setText(q.value(0).toString() +
                                          QStringLiteral(" Management Application"));
}

void MainWindow::loadFinancialYears()
{
    ui->fy_combo->clear();
    QSqlQuery q;
    // Item text is the label and item data the id, in id order; a failed query leaves the combo
    // empty.
    if (q.exec(QStringLiteral("SELECT id, fy_label FROM financial_years ORDER BY id ASC"))) {
        while (q.next())
            ui->fy_combo->addItem(q.value(1).toString(), q.value(0).toInt());
    }

    QSqlQuery today;
    // :today is bound once and used at both ends, so a year counts when today falls on or between
    // its start and end dates.
    today.prepare(QStringLiteral(
        "SELECT id FROM financial_years WHERE start_date <= :today AND end_date >= :today"));
    today.bindValue(QStringLiteral(":today"), Clock::today());
    if (today.exec() && today.next()) {
        // findData gives -1 when the year is not in the combo, and the current item is then left
        // as it was.
        const int index = ui->fy_combo->findData(today.value(0).toInt());
        if (index >= 0)
            ui->fy_combo->setCurrentIndex(index);
    }
}

void MainWindow::showAbout()
{
    QPixmap logo(ProgramFolder::file(QStringLiteral("left_logo.png")));
    // Scaled only when the file loaded, to fit within 64 by 64 with its aspect ratio kept.
    if (!logo.isNull())
        logo = logo.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Prompt::message(this, QStringLiteral("About Korvane"),
                    QStringLiteral("<b>Korvane</b> %1<br/>"
                                   "Business management for GST-registered firms.<br/><br/>"
                                   "Dovrin Technologies<br/>"
                                   "Web: www.dovrin.in<br/>"
                                   "Support: support@dovrin.in<br/><br/>"
                                   "© Dovrin Technologies. All rights reserved.")
                        .arg(QCoreApplication::applicationVersion()),
                    logo);
}

void MainWindow::onUserPanelClicked()
{
    // Not deleted on close: a closed panel stays hidden until the program ends.
    auto *panel = new user_panel(username, role);
    panel->setWindowTitle(QStringLiteral("User Panel"));
    panel->showMaximized();
}

void MainWindow::onLoginClicked()
{
    // Both fields are trimmed here, and Login::check trims them again.
    const QString name = ui->usernameEdit->text().trimmed();
    const QString password = ui->passwordEdit->text().trimmed();
    if (name.isEmpty() || password.isEmpty()) {
        Prompt::warning(this, QStringLiteral("Login"),
                        QStringLiteral("Please enter username and password."));
        return;
    }

    const std::optional<LoginUser> user = Login::check(name, password);
    if (!user) {
        // One message for a wrong name and a wrong password alike.
        Prompt::warning(this, QStringLiteral("Login Failed"),
                        QStringLiteral("Invalid username or password."));
        ui->passwordEdit->clear();
        ui->passwordEdit->setFocus();
        return;
    }

    username = name;
    role = user->role;
    // The year is fixed at login; showLoggedIn then hides the combo, so it cannot change until
    // after a logout.
    fyId = ui->fy_combo->currentData().toInt();
    fyLabel = ui->fy_combo->currentText();

    showLoggedIn(true);
    // The switches run first; applyUserPermissions then sets the four buttons again from page
    // permissions, or runs the switches again for admin.
    refreshModuleButtons();
    applyUserPermissions();
    setWindowTitle(QStringLiteral("Korvane — %1 | FY: %2").arg(username, fyLabel));
}

void MainWindow::onLogoutClicked()
{
    // fyId goes back to -1 and the user name is emptied, as the header documents for the
    // logged-out state.
    showLoggedIn(false);
    ui->usernameEdit->clear();
    ui->passwordEdit->clear();
    ui->usernameEdit->setFocus();
    username.clear();
    role.clear();
    fyId = -1;
    setWindowTitle(QStringLiteral("Korvane — Dovrin Technologies"));
}

void MainWindow::showLoggedIn(bool loggedIn)
{
    ui->usernameEdit->setVisible(!loggedIn);
    ui->passwordEdit->setVisible(!loggedIn);
    ui->submit_btn->setVisible(!loggedIn);
    ui->fy_combo->setVisible(!loggedIn);
    ui->label->setVisible(!loggedIn);
    ui->relogin_btn->setVisible(loggedIn);
    ui->groupBox->setVisible(loggedIn);
    ui->settings_btn->setVisible(loggedIn);
}

void MainWindow::refreshModuleButtons()
{
    const QMap<QString, QWidget *> buttons = {{QStringLiteral("Purchase"), ui->core_btn},
                                              {QStringLiteral("Outsource"), ui->outsource_btn},
                                              {QStringLiteral("Expenses"), ui->expenses_btn},
                                              {QStringLiteral("Salary"), ui->salary_slip_btn}};
    // A module row with no button here is ignored, and a button with no row keeps its visibility;
    // an empty list from a failed query changes nothing.
    for (const ModuleSwitch &module : DevSettings::moduleSwitches()) {
        if (QWidget *button = buttons.value(module.name))
            button->setVisible(module.enabled);
    }
}

void MainWindow::applyUserPermissions()
{
    if (role == QLatin1String("admin")) {
        refreshModuleButtons();
        return;
    }
    const QMap<QString, bool> permissions = Login::pagePermissions(username);
    // One allowed page in a module's list is enough to show its button; an empty permissions map
    // hides all four.
    ui->core_btn->setVisible(Login::anyAllowed(permissions, Pages::core()));
    ui->outsource_btn->setVisible(Login::anyAllowed(permissions, Pages::outsource()));
    ui->expenses_btn->setVisible(Login::anyAllowed(permissions, Pages::expenses()));
    ui->salary_slip_btn->setVisible(Login::anyAllowed(permissions, Pages::salary()));
}

void MainWindow::openModuleWindow(QMainWindow *window, const QString &title)
{
    // With WA_DeleteOnClose the window frees itself when closed, so the caller keeps no pointer to
    // it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    window->showMaximized();
}

void MainWindow::onDeveloperClicked()
{
    bool ok = false;
    const QString typed = Prompt::getText(this, QStringLiteral("Developer Access"),
                                          QStringLiteral("Enter developer password:"),
                                          QLineEdit::Password, QString(), &ok);
    // A cancelled prompt returns quietly, with no warning.
    if (!ok)
        return;
    if (!Login::isDeveloperPassword(typed)) {
        Prompt::warning(this, QStringLiteral("Access Denied"), QStringLiteral("Wrong password."));
        return;
    }
    // The dialog lives on the stack for the modal exec(), so its connections end when it is
    // destroyed.
    DevDialog dialog(this);
    connect(&dialog, &DevDialog::modulesSaved, this, &MainWindow::refreshModuleButtons);
    connect(&dialog, &DevDialog::companySaved, this, &MainWindow::loadCompanyHeader);
    dialog.exec();
}

void MainWindow::onCoreClicked()
{
    QMap<QString, bool> permissions;
    // Admin passes an empty map; any other role passes its page permissions as they stand at this
    // click.
    if (role != QLatin1String("admin"))
        permissions = Login::pagePermissions(username);
    // Owned by the launcher and kept when closed; every click makes another.
    auto *core = new CoreWindow(fyId, fyLabel, username, role, permissions, this);
    core->show();
}

void MainWindow::onBackupClicked() { Backup::run(this); }

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Backup::askBeforeClose decides whether the window closes; the second argument tells it
    // whether someone is logged in.
    if (Backup::askBeforeClose(this, !username.isEmpty()))
        event->accept();
    else
        event->ignore();
}

void MainWindow::installLook()
{
    // Appended after any existing application sheet rather than replacing it.
    qApp->setStyleSheet(qApp->styleSheet() + applicationStyleSheet());
    ComboLists::install();
}

QString MainWindow::applicationStyleSheet()
{
    // Covers scroll bars, combo lists, the calendar, tables, headers, menus and input boxes; the
    // boxes named invnoEdit, grn_no_edit and mopcombo get narrower side padding than the general
    // rule gives.
    return QStringLiteral(R"(
QScrollBar:vertical { background: #f0f0f0; width: 12px; border-radius: 6px; }
QScrollBar::handle:vertical { background: #0078d4; border-radius: 6px; min-height: 30px; }
QScrollBar::handle:vertical:hover { background: #005fa3; }
QScrollBar:horizontal { background: #f0f0f0; height: 12px; border-radius: 6px; }
QScrollBar::handle:horizontal { background: #0078d4; border-radius: 6px; min-width: 30px; }
QScrollBar::handle:horizontal:hover { background: #005fa3; }
QScrollBar::add-line, QScrollBar::sub-line { background: none; border: none; }
QComboBox QAbstractItemView { selection-background-color: #0078d4; selection-color: white; outline: none; }
QComboBox QAbstractItemView::item { padding: 4px; min-height: 24px; }
QComboBox QAbstractItemView::item:hover { background-color: #cce4f7; color: black; }
QComboBox QAbstractItemView::item:selected { background-color: #0078d4; color: white; }
QCalendarWidget QWidget#qt_calendar_navigationbar { background-color: rgb(255, 255, 255); color: rgb(0, 0, 0); }
QCalendarWidget QToolButton { background-color: rgb(255, 255, 255); color: rgb(0, 0, 0); }
QCalendarWidget QSpinBox { background-color: rgb(255, 255, 255); color: rgb(0, 0, 0); }
QTableWidget { alternate-background-color: #e8f4fd; background-color: white; gridline-color: #b0c4de; }
QTableWidget::item:selected { background-color: #0078d4; color: white; }
QTableWidget::item:hover { background-color: #cce4f7; color: black; }
QHeaderView::section { background-color: #d0e8f8; color: #1a1a1a; font-weight: bold; border: 1px solid #b0c4de; padding: 4px; }
QMenu { background-color: #ffffff; border: 1px solid #c0c0c0; padding: 4px 0px; }
QMenu::item { padding: 6px 24px 6px 16px; color: #1a1a1a; background-color: transparent; }
QMenu::item:selected { background-color: #0078d4; color: #ffffff; }
QMenu::item:disabled { color: #aaaaaa; }
QMenu::separator { height: 1px; background: #e0e0e0; margin: 4px 8px; }
QLineEdit { border: 1px solid #cccccc; border-radius: 6px; padding: 4px 8px; }
QTextEdit, QPlainTextEdit { border: 1px solid #cccccc; border-radius: 6px; padding: 4px 8px; }
QComboBox { border: 1px solid #cccccc; border-radius: 6px; padding: 4px 8px; }
QSpinBox, QDoubleSpinBox { border: 1px solid #cccccc; border-radius: 6px; padding: 4px 8px; }
QLineEdit#invnoEdit, QLineEdit#grn_no_edit, QComboBox#mopcombo { padding: 4px 2px; }
QTableView QComboBox { padding: 0px 2px; }
QTableView QLineEdit, QTableView QLineEdit:focus { border: none; padding: 0px; }
QComboBox:disabled, QLineEdit:disabled { color: #6b7280; }
QLineEdit:focus { border: 1px solid #0078d4; }
QTextEdit:focus, QPlainTextEdit:focus { border: 1px solid #0078d4; }
QComboBox:focus { border: 1px solid #0078d4; }
)");
}
