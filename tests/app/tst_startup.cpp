/*
 * Tests program startup: how Database::settings reads config.ini from a temporary program folder,
 * what runProgram does when the database cannot be reached and when it can, and how
 * AppSettings::getCompanyInfo reads the company_settings row. Each test that runs the whole
 * program ends with TestDb::instance().reopen() before checking anything, so the tests that follow
 * get their database connection back.
 */
#include "app/appsettings.h"
#include "app/database.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // Building the shared test database once, before any test slot, so the later reset and reopen
    // calls have something to work on.
    void initTestCase() { TestDb::instance(); }

    void missingConfigGivesDefaults()
    {
        TempProgramFolder folder;
        // With no config.ini in the folder every field takes its built-in default, and these
        // comparisons pin those defaults.
        const DbSettings s = Database::settings();
        QCOMPARE(s.host, QString("localhost"));
        QCOMPARE(s.port, 5432);
        QCOMPARE(s.database, QString("bremora_pro"));
        QCOMPARE(s.username, QString("postgres"));
        QCOMPARE(s.password, QString("kelnbard"));
    }

    void portThatIsNotANumberReadsAsZero()
    {
        TempProgramFolder folder;
        QSettings ini(folder.file("config.ini"), QSettings::IniFormat);
        // The port is read as a number: "abc" does not parse and gives 0 rather than the default
        // 5432, while the host beside it is still read and the unset database keeps its default.
        ini.setValue("Database/port", "abc");
        ini.setValue("Database/host", "db.example");
        ini.sync();
        const DbSettings s = Database::settings();
        QCOMPARE(s.port, 0);
        QCOMPARE(s.host, QString("db.example"));
        QCOMPARE(s.database, QString("bremora_pro"));
    }

    void failedConnectionShowsOneBoxAndReturnsMinusOne()
    {
        TempProgramFolder folder;
        // A port that nothing answers on.
        QTcpServer probe;
        // Listening on a port the system picks and then closing it leaves a local port number that
        // nothing listens on, so the connection below is refused.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int port = probe.serverPort();
        probe.close();
        QVariantMap extra{{"Database/port", port}, {"Database/host", "127.0.0.1"}};
        TestDb::instance().writeConfig(folder.path(), extra);

        // The same failing connection, opened directly, yields the driver's own error text; the
        // program's box is expected to show exactly this text after a fixed prefix.
        QSqlDatabase expected = QSqlDatabase::addDatabase("QPSQL", "expected_failure");
        expected.setHostName("127.0.0.1");
        expected.setPort(port);
        expected.setDatabaseName(TestDb::instance().name());
        expected.setUserName(TestDb::instance().settings().username);
        expected.setPassword(TestDb::instance().settings().password);
        QVERIFY(!expected.open());
        const QString driverText = expected.lastError().text();
        // The handle is dropped before removeDatabase, because Qt warns about removing a
        // connection that is still held.
        expected = QSqlDatabase();
        QSqlDatabase::removeDatabase("expected_failure");

        PromptRecorder prompts;
        bool launched = false;
        // The callback only runs once a main window exists, so launched staying false proves no
        // window was opened.
        const int code = runProgram([&](MainWindow &) { launched = true; });
        TestDb::instance().reopen();

        QCOMPARE(code, -1);
        QVERIFY(!launched);
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, PromptRequest::Critical);
        QCOMPARE(prompts.last().title, QString("Connection Failed"));
        QCOMPARE(prompts.last().text, "Cannot connect to database:\n" + driverText);
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<MainWindow *>(w));
    }

    void goodStartShowsTheLauncherMaximised()
    {
        TestDb::instance().reset();
        TestDb::exec("UPDATE company_settings SET company_name = 'Acme Tools' WHERE id = 1");
        TempProgramFolder folder;
        TestDb::instance().writeConfig(folder.path());
        PromptRecorder prompts;

        QString title, header;
        bool maximised = false, visible = false;
        const int code = runProgram([&](MainWindow &w) {
            title = w.windowTitle();
            maximised = w.windowState().testFlag(Qt::WindowMaximized);
            visible = w.isVisible();
            header = w.findChild<QLabel *>("company_header_label")->text();
            // quit() is posted from a zero-delay timer because a quit issued before the event loop
            // starts is ignored; this way runProgram's loop starts, ends at once and returns 0.
            QTimer::singleShot(0, qApp, [] { qApp->quit(); });
        });
        TestDb::instance().reopen();

        QCOMPARE(code, 0);
        QCOMPARE(prompts.count(), 0);
        QVERIFY(visible);
        QVERIFY(maximised);
        QCOMPARE(title, QString("Korvane — Dovrin Technologies"));
        QCOMPARE(header, QString("Acme Tools Management Application"));
        QCOMPARE(QCoreApplication::applicationName(), QString("Korvane"));
        QCOMPARE(QCoreApplication::applicationVersion(), QString("1.0.0"));
        QCOMPARE(QCoreApplication::organizationName(), QString("Dovrin Technologies"));
    }

    void companyInfoReader()
    {
        TestDb::instance().reset();
        // With no row at all, getCompanyInfo returns every field empty rather than failing.
        TEST_EXEC("DELETE FROM company_settings");
        CompanyInfo empty = AppSettings::getCompanyInfo();
        QVERIFY(empty.company_name.isEmpty() && empty.address.isEmpty() && empty.phone.isEmpty() &&
                empty.gst.isEmpty() && empty.email.isEmpty() && empty.website.isEmpty());

        // The E'' string puts a real newline into the address, which must come back unchanged, and
        // the NULL website must read as a null QString.
        TEST_EXEC("INSERT INTO company_settings (id, company_name, address, gst, phone, email, website) "
                  "VALUES (1, 'Acme', E'1 Road\\nPune', '27AAAAA0000A1Z5', '98200', 'a@acme.in', NULL)");
        const CompanyInfo c = AppSettings::getCompanyInfo();
        QCOMPARE(c.company_name, QString("Acme"));
        QCOMPARE(c.address, QString("1 Road\nPune"));
        QCOMPARE(c.gst, QString("27AAAAA0000A1Z5"));
        QCOMPARE(c.phone, QString("98200"));
        QCOMPARE(c.email, QString("a@acme.in"));
        QCOMPARE(c.website, QString());
    }
};

KORVANE_TEST(TestStartup)
#include "tst_startup.moc"
