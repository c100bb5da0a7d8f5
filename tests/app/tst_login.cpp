/*
 * Exercises login and logout on the launcher window, which module buttons each role and permission
 * set shows, the backup question on close, upgrading a plain stored password to a hash, and the
 * developer password prompt and dialog. typeLogin enters a name and password; the prompt recorder
 * records every message box and input dialog and gives queued answers, so tests assert exact
 * prompt sequences. Each slot resets the database and fixes the clock inside the 26-27 year, then
 * seeds years, users, permissions and module switches before constructing MainWindow.
 */
#include "app/mainwindow.h"
#include "common/clock.h"
#include "common/password.h"
#include "support/launcher.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
// The launcher's module buttons in display order; shownButtons compares against this order.
const QStringList kModuleButtons = {"core_btn", "outsource_btn", "expenses_btn", "salary_slip_btn"};
const QString kLoggedOutTitle = QStringLiteral("Korvane — Dovrin Technologies");

// The module buttons that are not hidden, in the launcher's order.
QStringList shownButtons(MainWindow &w)
{
    QStringList shown;
    for (const QString &name : kModuleButtons)
        if (!w.findChild<QWidget *>(name)->isHidden())
            shown << name;
    return shown;
}

bool hidden(MainWindow &w, const char *name) { return w.findChild<QWidget *>(name)->isHidden(); }

// Collects every message the program logs while it lives.
struct LogCapture {
    // Static so the capture-less handler, which must convert to a plain function pointer, can
    // append to it; cleared whenever a new capture starts.
    static inline QStringList lines;
    QtMessageHandler previous;
    LogCapture()
    {
        lines.clear();
        // Keeps the handler that was active so the destructor can put it back when the capture
        // ends.
        previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &msg) { lines << msg; });
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
};
} // namespace

class TestLogin : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void loginLogoutAndSecondUser()
    {
        const int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        TestDb::addUser("admin", "s3cret", "admin");
        const int clerk = TestDb::addUser("clerk", "clerk pw", "user");
        // The clerk is allowed only the Expenses page, so after the clerk logs in just the
        // expenses button shows.
        TEST_EXEC("INSERT INTO user_permissions (user_id, page_name, is_allowed) "
                  "VALUES (:id, 'Expenses', TRUE)", {{"id", clerk}});
        TempProgramFolder folder;
        PromptRecorder prompts;
        MainWindow w;

        // A trailing blank is not part of the password.
        typeLogin(w, " admin", "s3cret ");
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(w.currentUser(), QString("admin"));
        QCOMPARE(w.currentRole(), QString("admin"));
        // The working year is the one holding the fixed clock date.
        QCOMPARE(w.workingFyId(), year);
        QCOMPARE(w.workingFyLabel(), QString("26-27"));
        QCOMPARE(w.windowTitle(), QString("Korvane — admin | FY: 26-27"));
        for (const char *name : {"usernameEdit", "passwordEdit", "submit_btn", "fy_combo", "label"})
            QVERIFY2(hidden(w, name), name);
        for (const char *name : {"groupBox", "settings_btn", "relogin_btn", "backup_btn", "label_3"})
            QVERIFY2(!hidden(w, name), name);
        QCOMPARE(shownButtons(w), kModuleButtons);

        // Logging out returns the id to -1, empties user and role, shows the login controls again
        // and clears both edits.
        w.findChild<QPushButton *>("relogin_btn")->click();
        QCOMPARE(w.windowTitle(), kLoggedOutTitle);
        QCOMPARE(w.workingFyId(), -1);
        QCOMPARE(w.currentUser(), QString());
        QCOMPARE(w.currentRole(), QString());
        for (const char *name : {"usernameEdit", "passwordEdit", "submit_btn", "fy_combo", "label"})
            QVERIFY2(!hidden(w, name), name);
        for (const char *name : {"groupBox", "settings_btn", "relogin_btn"})
            QVERIFY2(hidden(w, name), name);
        QCOMPARE(w.findChild<QLineEdit *>("usernameEdit")->text(), QString());
        QCOMPARE(w.findChild<QLineEdit *>("passwordEdit")->text(), QString());

        // Another user, another title and other buttons.
        typeLogin(w, "clerk", "clerk pw");
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(w.windowTitle(), QString("Korvane — clerk | FY: 26-27"));
        QCOMPARE(shownButtons(w), QStringList{"expenses_btn"});
        // The settings button is shown for an ordinary user as well.
        QVERIFY(!hidden(w, "settings_btn"));
    }

    void closingAsksForABackupOnlyWhileLoggedIn()
    {
        TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        TestDb::addUser("admin", "s3cret", "admin");
        TempProgramFolder folder;
        PromptRecorder prompts;
        MainWindow w;
        w.show();
        // A close with nobody logged in is accepted without any prompt.
        QVERIFY(w.close()); // nobody logged in: no question
        QCOMPARE(prompts.count(), 0);

        w.show();
        typeLogin(w, "admin", "s3cret");
        // Cancel must refuse the close and keep the session; No then closes without running a
        // backup, so only the two questions are recorded.
        prompts.answerButton(QMessageBox::Cancel);
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(prompts.last().title, QString("Backup"));
        QCOMPARE(prompts.last().text, QString("Do you want to backup before closing?"));
        QCOMPARE(prompts.last().buttons,
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(w.currentUser(), QString("admin"));

        prompts.answerButton(QMessageBox::No);
        QVERIFY(w.close());
        QCOMPARE(prompts.count(), 2); // no backup ran
    }

    void refusedLogins_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // Wrong case, an unknown name and an inactive account all give the same message, while
        // blank-only input is treated as empty and titled Login.
        const QString failed = "Login Failed", invalid = "Invalid username or password.";
        const QString empty = "Please enter username and password.";
        QTest::newRow("wrong password") << "admin" << "S3cret" << failed << invalid;
        QTest::newRow("unknown name") << "nobody" << "s3cret" << failed << invalid;
        QTest::newRow("inactive user") << "gone" << "s3cret" << failed << invalid;
        QTest::newRow("blank password") << "admin" << "   " << "Login" << empty;
        QTest::newRow("empty name") << "" << "s3cret" << "Login" << empty;
    }

    void refusedLogins()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, title);
        QFETCH(QString, text);
        TestDb::addUser("admin", "s3cret", "admin");
        TestDb::addUser("gone", "s3cret", "admin", false);
        TempProgramFolder folder;
        PromptRecorder prompts;
        MainWindow w;
        typeLogin(w, name, password);
        QCOMPARE(prompts.dump(), PromptRequest::kindName(PromptRequest::Warning) + " " + title +
                                     ": " + text);
        QCOMPARE(w.currentUser(), QString());
        QCOMPARE(w.workingFyId(), -1);
        QCOMPARE(w.windowTitle(), kLoggedOutTitle);
        QVERIFY(hidden(w, "groupBox"));
        // After a failed check the password edit is cleared but the typed name stays; empty-input
        // refusals leave both edits unchecked.
        if (title == "Login Failed") {
            QCOMPARE(w.findChild<QLineEdit *>("passwordEdit")->text(), QString());
            QCOMPARE(w.findChild<QLineEdit *>("usernameEdit")->text(), name);
        }
    }

    void moduleButtons_data()
    {
        // Rows give the role, permission rows by page, one module switched off and the buttons
        // expected.
        QTest::addColumn<QString>("role");
        QTest::addColumn<QVariantMap>("pages");
        QTest::addColumn<QString>("switchedOff");
        QTest::addColumn<QStringList>("shown");
        const QStringList all = kModuleButtons;
        // Only the exact role admin sees every button, with Purchase switched off hiding core_btn
        // and Sales not; Admin counts as an ordinary role. Ordinary users see buttons only from
        // allowed permission rows, where a core page like Stock Adjustment yields core_btn and
        // switches are ignored; denied rows and a Sales row alone give none.
        QTest::newRow("admin, all switches on") << "admin" << QVariantMap() << "" << all;
        QTest::newRow("admin, Purchase off")
            << "admin" << QVariantMap() << "Purchase"
            << QStringList{"outsource_btn", "expenses_btn", "salary_slip_btn"};
        QTest::newRow("admin, Sales off") << "admin" << QVariantMap() << "Sales" << all;
        QTest::newRow("Admin is an ordinary role") << "Admin" << QVariantMap() << "" << QStringList();
        QTest::newRow("user without rows") << "user" << QVariantMap() << "" << QStringList();
        QTest::newRow("user, denied rows")
            << "user" << QVariantMap{{"Outsource", false}, {"Stock Adjustment", false}} << ""
            << QStringList();
        QTest::newRow("user, one core page; switches do not count")
            << "user" << QVariantMap{{"Stock Adjustment", true}, {"Expenses", true}} << "Purchase"
            << QStringList{"core_btn", "expenses_btn"};
        QTest::newRow("user, outsource and salary")
            << "user" << QVariantMap{{"Outsource", true}, {"Salary Slip", true}, {"Sales", true}}
            << "" << QStringList{"outsource_btn", "salary_slip_btn"};
    }

    void moduleButtons()
    {
        QFETCH(QString, role);
        QFETCH(QVariantMap, pages);
        QFETCH(QString, switchedOff);
        QFETCH(QStringList, shown);
        TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        const int id = TestDb::addUser("someone", "pw", role);
        for (auto it = pages.begin(); it != pages.end(); ++it)
            TEST_EXEC("INSERT INTO user_permissions (user_id, page_name, is_allowed) "
                      "VALUES (:id, :page, :allowed)",
                      {{"id", id}, {"page", it.key()}, {"allowed", it.value()}});
        // With an empty switchedOff this update matches no row and every module stays enabled.
        TEST_EXEC("UPDATE modules SET is_enabled = FALSE WHERE module_name = :m", {{"m", switchedOff}});
        TempProgramFolder folder;
        PromptRecorder prompts;
        MainWindow w;
        typeLogin(w, "someone", "pw");
        QCOMPARE(prompts.count(), 0);
        QVERIFY(!hidden(w, "groupBox"));
        QVERIFY(!hidden(w, "settings_btn"));
        QCOMPARE(shownButtons(w), shown);
    }

    void legacyPlainPasswordBecomesAHash()
    {
        TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        // The stored value is the password itself, not a hash.
        TEST_EXEC("INSERT INTO users (username, password_hash, role, is_active) "
                  "VALUES ('old', 'plain-Pw1', 'admin', TRUE)");
        TempProgramFolder folder;
        LogCapture log;
        PromptRecorder prompts;
        MainWindow w;

        typeLogin(w, "old", "plain-pw1");
        // A wrong-case attempt fails and must not rewrite the stored value.
        QCOMPARE(prompts.titles(), QStringList{"Login Failed"});
        QCOMPARE(TestDb::scalar("SELECT password_hash FROM users WHERE username = 'old'").toString(),
                 QString("plain-Pw1"));

        typeLogin(w, "old", "plain-Pw1 ");
        // The correct password, trailing blank trimmed, logs in with no new prompt and the stored
        // value becomes a hash that verifies against it.
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(w.currentUser(), QString("old"));
        const QString stored =
            TestDb::scalar("SELECT password_hash FROM users WHERE username = 'old'").toString();
        QVERIFY(Password::isHash(stored));
        QVERIFY(Password::verifyHash(stored, "plain-Pw1"));

        // The hash now lets the same password in, and only that one.
        w.findChild<QPushButton *>("relogin_btn")->click();
        typeLogin(w, "old", "plain-Pw1");
        QCOMPARE(w.currentUser(), QString("old"));
        w.findChild<QPushButton *>("relogin_btn")->click();
        // Typing the stored hash itself as the password is refused.
        typeLogin(w, "old", stored);
        QCOMPARE(w.currentUser(), QString());

        const QString shown = prompts.dump() + log.lines.join('\n');
        // Neither prompts nor logged messages may contain the password or the hash prefix.
        QVERIFY2(!shown.contains("plain-P") && !shown.contains("$argon2"), qPrintable(shown));
    }

    void noFinancialYearLogsInWithYearZero()
    {
        TestDb::addUser("admin", "pw", "admin");
        TempProgramFolder folder;
        PromptRecorder prompts;
        MainWindow w;
        typeLogin(w, "admin", "pw");
        QCOMPARE(prompts.count(), 0);
        // With no years the working id is 0, unlike -1 when logged out, and the title ends with an
        // empty year label.
        QCOMPARE(w.workingFyId(), 0);
        QCOMPARE(w.workingFyLabel(), QString());
        QCOMPARE(w.windowTitle(), QString("Korvane — admin | FY: "));
    }

    void developerAccessRefused_data()
    {
        QTest::addColumn<QString>("configured");   // empty: no Developer key in config.ini
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("typed");
        // Empty configured means the built-in password applies; comparison is exact, so a trailing
        // blank or other case is refused, and the built-in one no longer works once a value is
        // configured.
        QTest::newRow("cancelled") << "" << true << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("trailing blank") << "" << false << "TOMBI@ZEK7361 ";
        QTest::newRow("other case") << "" << false << "tombi@zek7361";
        QTest::newRow("default once configured") << "N3w!Dev" << false << "TOMBI@ZEK7361";
    }

    void developerAccessRefused()
    {
        QFETCH(QString, configured);
        QFETCH(bool, cancel);
        QFETCH(QString, typed);
        TempProgramFolder folder;
        if (!configured.isEmpty())
            TestDb::instance().writeConfig(folder.path(), {{"Developer/password", configured}});
        PromptRecorder prompts;
        MainWindow w;
        if (cancel)
            prompts.cancelNext();
        else
            prompts.answerText(typed);
        bool opened = false;
        // A zero-time timer runs once events are processed; if a modal dialog were open it would
        // be recorded and closed, so a wrongly opened dialog fails the test instead of blocking
        // it.
        QTimer::singleShot(0, &w, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        w.findChild<QPushButton *>("developer_btn")->click();
        // Lets the timer fire now when no modal loop ran, so it cannot act later on another test.
        QCoreApplication::processEvents();
        QVERIFY(!opened);
        // The first request is always the password input, whose echo mode hides the typed text.
        const PromptRequest &ask = prompts.requests.first();
        QCOMPARE(ask.title, QString("Developer Access"));
        QCOMPARE(ask.text, QString("Enter developer password:"));
        QCOMPARE(ask.echo, QLineEdit::Password);
        if (cancel) {
            QCOMPARE(prompts.count(), 1);
        } else {
            QCOMPARE(prompts.count(), 2);
            QCOMPARE(prompts.last().kind, PromptRequest::Warning);
            QCOMPARE(prompts.last().title, QString("Access Denied"));
            QCOMPARE(prompts.last().text, QString("Wrong password."));
        }
    }

    // The right password opens the dialog modally over the launcher, and the
    // launcher follows what is saved there.
    void developerDialogUpdatesTheLauncher_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("typed");
        QTest::newRow("default") << "" << "TOMBI@ZEK7361";
        QTest::newRow("from config.ini") << "N3w!Dev" << "N3w!Dev";
    }

    void developerDialogUpdatesTheLauncher()
    {
        QFETCH(QString, configured);
        QFETCH(QString, typed);
        TestDb::addUser("admin", "pw", "admin");
        TempProgramFolder folder;
        if (!configured.isEmpty())
            TestDb::instance().writeConfig(folder.path(), {{"Developer/password", configured}});
        PromptRecorder prompts;
        MainWindow w;
        typeLogin(w, "admin", "pw");
        QCOMPARE(shownButtons(w), kModuleButtons);

        prompts.answerText(typed);
        bool opened = false, modalOverLauncher = false;
        QPointer<QDialog> seen;
        // Runs inside the dialog's modal loop: checks it is the DevDialog, modal and parented to
        // the launcher, saves a company name and a Purchase switch-off, then rejects to end the
        // loop.
        QTimer::singleShot(0, &w, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = true;
            seen = dialog;
            modalOverLauncher = dialog->objectName() == "DevDialog" && dialog->isModal() &&
                                dialog->parentWidget() == &w;
            dialog->findChild<QLineEdit *>("txtCompanyName")->setText("Vasant Metals");
            dialog->findChild<QPushButton *>("btnSaveCompany")->click();
            dialog->findChild<QAbstractButton *>("chkPurchase")->setChecked(false);
            dialog->findChild<QPushButton *>("btnSaveModules")->click();
            dialog->reject();
        });
        w.findChild<QPushButton *>("developer_btn")->click();
        QVERIFY(opened);
        QVERIFY(modalOverLauncher);
        // The guarded pointer is null once click returns, so the dialog was deleted after its run.
        QVERIFY2(seen.isNull(), "the dialog lives only for its run");
        QCOMPARE(prompts.titles(), (QStringList{"Developer Access", "Saved", "Saved"}));
        QCOMPARE(w.findChild<QLabel *>("company_header_label")->text(),
                 QString("Vasant Metals Management Application"));
        // After the dialog's saves the header shows the new name and core_btn is hidden by the
        // Purchase switch.
        QCOMPARE(shownButtons(w), (QStringList{"outsource_btn", "expenses_btn", "salary_slip_btn"}));
    }

    void moduleWindowIsMaximisedAndDeletedOnClose()
    {
        QPointer<QMainWindow> window = new QMainWindow;
        // Sets the title and maximises the given window, and it is expected to delete itself when
        // closed.
        MainWindow::openModuleWindow(window, "Expenses Ledger");
        QCOMPARE(window->windowTitle(), QString("Expenses Ledger"));
        QVERIFY(window->windowState().testFlag(Qt::WindowMaximized));
        window->close();
        // Deletion on close is deferred to the event loop, so QTRY_VERIFY processes events until
        // the guarded pointer clears.
        QTRY_VERIFY(window.isNull());
    }
};

KORVANE_TEST(TestLogin)
#include "tst_login.moc"
