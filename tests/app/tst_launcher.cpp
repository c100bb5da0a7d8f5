/*
 * Checks the launcher main window before and around login: text fitting, the financial-year list,
 * header text, control visibility, focus on Return, removal of temporary print files at start-up
 * and the About box icon. Each slot resets the database and pins the clock to a fixed moment
 * inside the 26-27 year, so which year counts as current is known; cleanup resets the fixed time
 * after every slot. Windows are built after the rows and files they read are in place.
 */
#include "app/mainwindow.h"
#include "common/clock.h"
#include "support/fit.h"
#include "support/launcher.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>

namespace {
void touch(const QString &path)
{
    QFile f(path);
    // QVERIFY returns only from this helper on failure, so the caller's loop goes on, though the
    // test is marked failed.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}
} // namespace

class TestLauncher : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        // Fixed time inside 26-27, so that year is the one holding the clock date.
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void textsFitBeforeAndAfterLogin()
    {
        TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        TestDb::addUser("admin", "pw", "admin");
        PromptRecorder prompts;
        Fit::ProgramLook look; // the launcher adds the sheet again: the same rules
        MainWindow w;
        w.show();
        // Fit::window returns the texts that do not fit their widgets; an empty list means all
        // fit, and failures print one per line.
        QStringList unfit = Fit::window(&w);
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join('\n')));
        typeLogin(w, "admin", "pw");
        QCOMPARE(w.currentUser(), QString("admin"));
        unfit = Fit::window(&w);
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join('\n')));
    }

    void yearListPreselectsTodaysYear()
    {
        TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
        const int current = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        TestDb::addYear("27-28", QDate(2027, 4, 1), QDate(2028, 3, 31));
        TempProgramFolder folder;
        MainWindow w;
        auto *combo = w.findChild<QComboBox *>("fy_combo");
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(0), QString("25-26"));
        // The combo lists years oldest first but selects the one containing the clock date,
        // storing its id as item data.
        QCOMPARE(combo->currentText(), QString("26-27"));
        QCOMPARE(combo->currentData().toInt(), current);
    }

    void yearListWithoutTodayOrEmpty()
    {
        TempProgramFolder folder;
        {
            MainWindow w;
            QCOMPARE(w.findChild<QComboBox *>("fy_combo")->count(), 0);
        }
        TestDb::addYear("24-25", QDate(2024, 4, 1), QDate(2025, 3, 31));
        TestDb::addYear("23-24", QDate(2023, 4, 1), QDate(2024, 3, 31));
        MainWindow w;
        // Neither year holds the clock date, and 24-25 is expected to be selected.
        QCOMPARE(w.findChild<QComboBox *>("fy_combo")->currentText(), QString("24-25"));
    }

    void initialStateAndHeader()
    {
        TempProgramFolder folder;
        MainWindow w;
        QCOMPARE(w.windowTitle(), QString("Korvane — Dovrin Technologies"));
        QVERIFY(w.windowState().testFlag(Qt::WindowMaximized));
        // The seeded profile has no name yet.
        QCOMPARE(w.findChild<QLabel *>("company_header_label")->text(),
                 QString(" Management Application"));
        QVERIFY(w.findChild<QWidget *>("groupBox")->isHidden());
        QVERIFY(w.findChild<QWidget *>("settings_btn")->isHidden());
        QVERIFY(w.findChild<QWidget *>("relogin_btn")->isHidden());
        QVERIFY(!w.findChild<QWidget *>("backup_btn")->isHidden());
        QCOMPARE(w.findChild<QLineEdit *>("usernameEdit")->echoMode(), QLineEdit::Password);
        QCOMPARE(w.findChild<QLineEdit *>("passwordEdit")->echoMode(), QLineEdit::Password);
        QVERIFY(qApp->styleSheet().contains("QHeaderView::section"));

        TEST_EXEC("DELETE FROM company_settings");
        MainWindow none;
        // With no profile row at all the header is empty, not the suffix alone.
        QCOMPARE(none.findChild<QLabel *>("company_header_label")->text(), QString());
    }

    void returnInUserNameMovesToPassword()
    {
        TempProgramFolder folder;
        MainWindow w;
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *user = w.findChild<QLineEdit *>("usernameEdit");
        auto *pass = w.findChild<QLineEdit *>("passwordEdit");
        // The user name edit takes focus once the window is active, and Return there moves focus
        // to the password edit.
        QVERIFY(user->hasFocus());
        QTest::keyClick(user, Qt::Key_Return);
        QVERIFY(pass->hasFocus());
    }

    void temporaryPrintFilesAreRemoved()
    {
        TempProgramFolder folder;
        // Removed are temp_ and numbered receipt, voucher, statement, po and estimate print files;
        // kept are plain names, other extensions and matching names inside subfolders.
        const QStringList gone = {"temp_invoice.html", "temp_x.pdf", "receipt_1.pdf", "voucher_PAY.pdf",
                                  "statement_a.pdf", "po_7.pdf", "estimate_3.pdf"};
        const QStringList kept = {"receipt.pdf", "invoice.pdf", "left_logo.png", "temp_invoice.txt",
                                  "sub/temp_invoice.html"};
        QDir().mkpath(folder.file("sub"));
        for (const QString &f : gone + kept)
            touch(folder.file(f));
        MainWindow w;
        for (const QString &f : gone)
            QVERIFY2(!QFile::exists(folder.file(f)), qPrintable(f));
        for (const QString &f : kept)
            QVERIFY2(QFile::exists(folder.file(f)), qPrintable(f));
    }

    void aboutBoxIconFromLeftLogo()
    {
        TempProgramFolder folder;
        MainWindow w;
        PromptRecorder prompts;
        auto *about = w.findChild<QPushButton *>("app_info_btn");
        about->click();
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().title, QString("About Korvane"));
        // Without a left logo file the About box has no icon.
        QVERIFY(prompts.last().icon.isNull());

        QImage logo(200, 100, QImage::Format_ARGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(folder.file("left_logo.png")));
        about->click();
        QCOMPARE(prompts.count(), 2);
        // A 200x100 logo becomes a 64x32 icon, keeping its 2:1 ratio.
        QCOMPARE(prompts.last().icon.size(), QSize(64, 32));
    }
};

KORVANE_TEST(TestLauncher)
#include "tst_launcher.moc"
