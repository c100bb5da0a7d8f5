/*
 * Tests the backup module. It checks the per-platform places for the dump tool and folders, the
 * choice of cloud folder, and that the dump tool runs once per target while program files are
 * copied. It also checks how failures are reported, the question asked before closing, and that a
 * real dump restores the same rows into a new database. Each test gets a fresh program folder with
 * its own config.ini, a temporary work directory, HOME pointed into it and a fixed clock. Dump
 * runs are observed through small shell scripts that log their arguments and password to files in
 * the work directory.
 */
#include "app/backup.h"
#include "common/clock.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Must match the time fixed in init, which the backup writes into its file name.
const QString kName = QStringLiteral("korvane_backup_2026-12-14_090507.sql");
// The exact text resultText gives when no cloud folder was found. The failure tests compare
// against it whole.
const QString kNoCloud = QStringLiteral(
    "Google Drive Backup: ⚠️ Not found or failed\n"
    "Please ensure Google Drive for Desktop is running and signed in.");

// Returns empty bytes for a missing file, so a comparison against an absent file fails instead of
// erroring.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first. Returns true only when the whole buffer was written.
bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}
} // namespace

class TestBackup : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> m_program;
    // Dropped in cleanup, removing every file that the backup and the scripts wrote.
    std::unique_ptr<QTemporaryDir> m_work;
    // HOME as it was before init, restored in cleanup.
    QByteArray m_home;

    QString work(const QString &name) const { return m_work->filePath(name); }
    // Paths under the fake HOME, where the non-Windows cloud candidates are looked for.
    QString home(const QString &name) const { return work("home/" + name); }

    // Writes into the program folder's config.ini, which the backup reads. sync flushes the file
    // before the backup runs.
    void setConfig(const QVariantMap &values)
    {
        QSettings ini(m_program->file("config.ini"), QSettings::IniFormat);
        for (auto it = values.begin(); it != values.end(); ++it)
            ini.setValue(it.key(), it.value());
        ini.sync();
    }

    // A stand-in dump tool that logs its arguments and PGPASSWORD, then
    // writes the file named after -f ("ok"), fails ("fail") or never ends ("hang").
    QString fakeDump(const QString &mode)
    {
        // Each run appends its arguments, ended by | and a newline, so loggedRuns() gives one
        // entry per run. The password log shows what arrived in the environment. The loop finds
        // the file after -f wherever it sits among the arguments.
        const QString path = work("fake_pg_dump_" + mode);
        QByteArray script = "#!/bin/sh\n"
                            "printf '%s|' \"$@\" >> '" + work("args.log").toUtf8() + "'\n"
                            "printf '\\n' >> '" + work("args.log").toUtf8() + "'\n"
                            "printf '%s\\n' \"$PGPASSWORD\" >> '" + work("password.log").toUtf8() + "'\n"
                            "out=\n"
                            "while [ $# -gt 0 ]; do [ \"$1\" = -f ] && out=$2; shift; done\n";
        // "ok" writes a known short body that the tests compare. Any mode other than "ok" or
        // "fail" sleeps and has to be stopped by the backup's dump wait.
        if (mode == "ok")
            script += "printf -- '-- dump\\n' > \"$out\"\nexit 0\n";
        else if (mode == "fail")
            script += "exit 1\n";
        else
            script += "exec sleep 60\n";
        writeFile(path, script);
        // The script needs the owner execute bit, or the backup cannot start it.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    }

    QStringList loggedRuns() const
    {
        // SkipEmptyParts drops the empty piece after the last newline and gives an empty list when
        // nothing ran.
        return QString::fromUtf8(readFile(work("args.log"))).split('\n', Qt::SkipEmptyParts);
    }

private slots:
    // The program folder must exist before setConfig writes into it, and HOME is saved before it
    // is replaced.
    void init()
    {
        m_program = std::make_unique<TempProgramFolder>();
        m_work = std::make_unique<QTemporaryDir>();
        m_home = qgetenv("HOME");
        QDir().mkpath(work("home"));
        qputenv("HOME", work("home").toUtf8());
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
        setConfig({{"Database/host", "db.lan"},
                   {"Database/port", 6543},
                   {"Database/database", "firm_db"},
                   {"Database/username", "clerk"},
                   {"Database/password", "s3cret pw"},
                   {"Backup/local_folder", work("local/backups")}});
    }
    // Undoes init's global changes (dump wait, clock and HOME) before removing the folders, so the
    // next test starts from defaults.
    void cleanup()
    {
        Backup::setDumpWait(0);
        Clock::setFixed(QDateTime());
        qputenv("HOME", m_home);
        m_program.reset();
        m_work.reset();
    }

    // Passes the platform and home explicitly, so both branches are checked on any host. Windows
    // gets one candidate per drive letter from G to Z (20), then three under the home folder;
    // other platforms get only those three.
    void platformPlaces()
    {
        const BackupPlaces win = Backup::platformPlaces(Backup::Platform::Windows, "C:/Users/ravi");
        QCOMPARE(win.dumpTool, QString("C:\\Program Files\\PostgreSQL\\16\\bin\\pg_dump.exe"));
        QCOMPARE(win.localFolder, QString("D:/Korvane_Backup"));
        QCOMPARE(win.cloudCandidates.size(), 20 + 3);
        QCOMPARE(win.cloudCandidates.first(), QString("G:/My Drive"));
        QCOMPARE(win.cloudCandidates.at(1), QString("H:/My Drive"));
        QCOMPARE(win.cloudCandidates.at(19), QString("Z:/My Drive"));
        QCOMPARE(win.cloudCandidates.mid(20),
                 QStringList({"C:/Users/ravi/Google Drive/My Drive", "C:/Users/ravi/My Drive",
                              "C:/Users/ravi/Google Drive"}));

        const BackupPlaces other = Backup::platformPlaces(Backup::Platform::Other, "/home/ravi");
        QCOMPARE(other.dumpTool, QString("pg_dump"));
        QCOMPARE(other.localFolder, QString("/home/ravi/Korvane_Backup"));
        QCOMPARE(other.cloudCandidates,
                 QStringList({"/home/ravi/Google Drive/My Drive", "/home/ravi/My Drive",
                              "/home/ravi/Google Drive"}));
    }

    // Each row lists folders to make under HOME, or a plain file for entries ending in :file, and
    // the candidate expected. The search order of the candidates decides, not the order of
    // creation.
    void cloudFolderIsTheFirstThatExists_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("Google Drive/My Drive before My Drive")
            << QStringList{"My Drive", "Google Drive/My Drive"} << "Google Drive/My Drive";
        QTest::newRow("My Drive before Google Drive")
            << QStringList{"Google Drive", "My Drive"} << "My Drive";
        QTest::newRow("Google Drive alone") << QStringList{"Google Drive"} << "Google Drive";
        QTest::newRow("a file is no folder") << QStringList{"My Drive:file"} << "";
        QTest::newRow("none") << QStringList{} << "";
    }
    void cloudFolderIsTheFirstThatExists()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, chosen);
        for (const QString &e : existing) {
            // Rows marked :file write a file where the folder would be, with the marker chopped
            // off.
            if (e.endsWith(":file"))
                QVERIFY(writeFile(home(e.chopped(5)), "x"));
            else
                QVERIFY(QDir().mkpath(home(e)));
        }
        const BackupPlaces p = Backup::places();
        QCOMPARE(Backup::findCloudFolder(p.cloudCandidates),
                 chosen.isEmpty() ? QString() : home(chosen));

        // A cloud folder set in config.ini replaces the search.
        setConfig({{"Backup/cloud_folder", work("sync")}});
        // The configured folder becomes the only candidate, even though it was never created.
        QCOMPARE(Backup::places().cloudCandidates, QStringList{work("sync")});
    }

    // Both cloud candidates exist, so the one earlier in the search order receives the dump.
    void backupDumpsTwiceAndCopiesWithoutReplacing()
    {
        QVERIFY(QDir().mkpath(home("My Drive")));
        QVERIFY(QDir().mkpath(home("Google Drive/My Drive")));
        setConfig({{"Backup/pg_dump", fakeDump("ok")}});
        QVERIFY(writeFile(m_program->file("db.cfg"), "cfg"));
        QVERIFY(writeFile(m_program->file("left_logo.png"), "new left"));
        // A file the backup does not copy, so the folder listing below shows that only the chosen
        // files go over.
        QVERIFY(writeFile(m_program->file("config.ini.bak"), "not copied"));
        // A logo copied by an earlier backup stays as it was.
        const QString local = work("local/backups");
        QVERIFY(writeFile(local + "/left_logo.png", "old left"));

        PromptRecorder prompts;
        QWidget launcher;
        // Runs the whole backup with a parent, which shows exactly one information box.
        Backup::run(&launcher);

        const QString localPath = local + "/" + kName;
        const QString cloudPath = home("Google Drive/My Drive/Korvane_Backups/") + kName;
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, PromptRequest::Information);
        QCOMPARE(prompts.last().title, QString("Backup Result"));
        QCOMPARE(prompts.last().parent, &launcher);
        QCOMPARE(prompts.last().text, "Local Backup: ✅ Success\nLocation: " + localPath +
                                          "\n\nGoogle Drive Backup: ✅ Success\nLocation: " +
                                          cloudPath);

        // The program's own connection, the password only in the environment.
        const QString args = "-h|db.lan|-p|6543|-U|clerk|-w|-d|firm_db|-f|";
        // One dump per target, local first. -w keeps the tool from prompting for a password.
        QCOMPARE(loggedRuns(), QStringList({args + localPath + "|", args + cloudPath + "|"}));
        QCOMPARE(readFile(work("password.log")), QByteArray("s3cret pw\ns3cret pw\n"));

        QCOMPARE(readFile(localPath), QByteArray("-- dump\n"));
        QCOMPARE(readFile(cloudPath), QByteArray("-- dump\n"));
        QCOMPARE(readFile(local + "/db.cfg"), QByteArray("cfg"));
        // The logo already present keeps its old bytes, and right_logo.png, absent from the
        // program folder, is not created.
        QCOMPARE(readFile(local + "/left_logo.png"), QByteArray("old left"));
        QVERIFY(!QFile::exists(local + "/right_logo.png"));
        // entryList sorts by name by default, which gives this order.
        QCOMPARE(QDir(local).entryList(QDir::Files),
                 QStringList({"db.cfg", kName, "left_logo.png"}));
        QCOMPARE(QDir(home("Google Drive/My Drive/Korvane_Backups")).entryList(QDir::Files),
                 QStringList{kName});
    }

    // runs counts logged dump runs. Without a cloud folder only the local dump runs, a failing or
    // hanging tool is still tried for both targets, and a missing tool never runs.
    void failedDumpsAreReported_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("cloudFound");
        QTest::addColumn<bool>("localOk");
        QTest::addColumn<int>("runs");
        QTest::newRow("no cloud folder") << "ok" << false << true << 1;
        QTest::newRow("exit 1, both tried") << "fail" << true << false << 2;
        QTest::newRow("hang, both stopped") << "hang" << true << false << 2;
        QTest::newRow("no dump tool") << "missing" << true << false << 0;
    }
    void failedDumpsAreReported()
    {
        QFETCH(QString, mode);
        QFETCH(bool, cloudFound);
        QFETCH(bool, localOk);
        QFETCH(int, runs);
        if (cloudFound)
            QVERIFY(QDir().mkpath(home("My Drive")));
        setConfig({{"Backup/pg_dump",
                    mode == "missing" ? work("no/such/pg_dump") : fakeDump(mode)}});
        // A short wait ends the hanging script quickly. cleanup sets the wait back.
        Backup::setDumpWait(500);

        const BackupOutcome out = Backup::perform();
        QCOMPARE(out.localOk, localOk);
        QVERIFY(!out.cloudOk);
        // cloudPath is set whenever a cloud folder was found, even though the cloud dump then
        // fails or is never started.
        QCOMPARE(out.cloudPath.isEmpty(), !cloudFound);
        QCOMPARE(loggedRuns().size(), runs);
        const QString localPath = work("local/backups/") + kName;
        QCOMPARE(Backup::resultText(out),
                 QString("Local Backup: ") + (localOk ? "✅ Success" : "❌ Failed") +
                     "\nLocation: " + localPath + "\n\n" + kNoCloud);
        // The local folder is made even when the dump fails.
        QVERIFY(QFileInfo(work("local/backups")).isDir());
    }

    // boxes lists the titles of the boxes shown: the question whenever the user is logged in, then
    // the result box only after Yes.
    void closeQuestion_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("yes backs up, then closes")
            << true << int(QMessageBox::Yes) << true << QStringList{"Backup", "Backup Result"};
        QTest::newRow("no closes") << true << int(QMessageBox::No) << true << QStringList{"Backup"};
        QTest::newRow("cancel stays open")
            << true << int(QMessageBox::Cancel) << false << QStringList{"Backup"};
        QTest::newRow("logged out closes without asking")
            << false << int(QMessageBox::Cancel) << true << QStringList{};
    }
    void closeQuestion()
    {
        QFETCH(bool, loggedIn);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(QStringList, boxes);
        setConfig({{"Backup/pg_dump", fakeDump("ok")}});
        PromptRecorder prompts;
        prompts.answerButton(QMessageBox::StandardButton(answer));
        QWidget launcher;
        QCOMPARE(Backup::askBeforeClose(&launcher, loggedIn), closes);
        QCOMPARE(prompts.titles(), boxes);
        if (!boxes.isEmpty()) {
            const PromptRequest &q = prompts.requests.first();
            QCOMPARE(q.kind, PromptRequest::Question);
            QCOMPARE(q.text, QString("Do you want to backup before closing?"));
            QCOMPARE(q.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            QCOMPARE(q.parent, &launcher);
        }
        // The backup file exists only when Yes ran the backup, that is when two boxes were shown.
        QCOMPARE(QFile::exists(work("local/backups/") + kName), boxes.size() == 2);
    }

    // Needs a running PostgreSQL and psql. It dumps the test database through the program's
    // settings, loads the file into a new database and compares a text digest of several tables.
    void realDumpRestoresTheSameRows()
    {
        TestDb &db = TestDb::instance();
        db.reset();
        const int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        // Quotes, an ampersand, a rupee sign, a NULL address and an empty GST number exercise the
        // dump's escaping and encoding.
        TEST_EXEC("INSERT INTO customers (name, address, gst_no) VALUES "
                  "('O''BRIEN & SONS', 'Plot 4, ₹ Lane', '27AAPFU0939F1ZV'), ('ACME', NULL, '')");
        TEST_EXEC("INSERT INTO expense_headings (name) VALUES ('Rent')");
        db.writeConfig(m_program->path(), {{"Backup/local_folder", work("local/backups")}});

        const BackupOutcome out = Backup::perform();
        QVERIFY2(out.localOk, qPrintable(Backup::resultText(out)));
        QVERIFY(out.cloudPath.isEmpty());

        // Dropped before it is created, so a database left by an earlier run does not make the
        // create fail.
        const QString restored = db.name() + "_restored";
        QVERIFY(TestDb::runPsql({"-d", "postgres", "-c", "DROP DATABASE IF EXISTS " + restored}));
        QVERIFY(TestDb::runPsql({"-d", "postgres", "-c", "CREATE DATABASE " + restored}));
        QString output;
        const bool loaded = TestDb::runPsql({"-d", restored, "-f", out.localPath}, &output);
        const auto rows = [&](const QString &database) {
            QString text;
            TestDb::runPsql({"-d", database, "-At", "-c",
                             "SELECT string_agg(concat_ws('|', id, name, address, gst_no), ';' "
                             "ORDER BY id) FROM customers UNION ALL "
                             "SELECT string_agg(concat_ws('|', id, fy_label, start_date), ';') "
                             "FROM financial_years UNION ALL "
                             "SELECT string_agg(name, ';') FROM expense_headings UNION ALL "
                             "SELECT count(*)::text FROM users"},
                            &text);
            return text;
        };
        // Both digests are taken before the drop and the checks come after it, so a failed check
        // still leaves the restored database removed.
        const QString original = rows(db.name());
        const QString copy = rows(restored);
        TestDb::runPsql({"-d", "postgres", "-c", "DROP DATABASE IF EXISTS " + restored});
        QVERIFY2(loaded, qPrintable(output));
        // These content checks keep two empty digests from passing the final comparison.
        QVERIFY2(original.contains("O'BRIEN & SONS|Plot 4, ₹ Lane|27AAPFU0939F1ZV"),
                 qPrintable(original));
        QVERIFY(original.contains(QString::number(year) + "|26-27|2026-04-01"));
        QCOMPARE(copy, original);
    }
};

KORVANE_TEST(TestBackup)
#include "tst_backup.moc"
