#include "app/database.h"
#include "app/login.h"
#include "common/programfolder.h"
#include "support/testregistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {
// Runs one function of scripts/lib.sh with the given arguments; returns its
// exit code and puts what it printed into `output`.
int runLib(const QString &function, const QStringList &args, QString *output = nullptr)
{
    QProcess bash;
    bash.setProcessChannelMode(QProcess::MergedChannels);
    bash.start("bash", QStringList{"-c", "set -euo pipefail; source \"$0/scripts/lib.sh\"; " + function
                                             + " \"$@\"",
                                   KORVANE_SOURCE_DIR}
                           + args);
    if (!bash.waitForFinished(180000)) {
        bash.kill();
        bash.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromUtf8(bash.readAll());
    return bash.exitStatus() == QProcess::NormalExit ? bash.exitCode() : -1;
}

// The program's own view of its config.ini.
QString configValue(const QString &folder, const QString &key)
{
    return QSettings(folder + "/config.ini", QSettings::IniFormat).value(key).toString();
}
} // namespace

// What scripts/run does on this machine besides building and starting the
// program: its own PostgreSQL server, the database and config.ini.
class TestRunScript : public QObject {
    Q_OBJECT

private slots:
    void secondRunKeepsTheUsersSettings()
    {
        if (geteuid() != 0 || QStandardPaths::findExecutable("runuser").isEmpty())
            QSKIP("the set-up runs its server as the postgres user, which needs root");
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadGroup | QFile::ExeGroup
                                                      | QFile::ReadOther | QFile::ExeOther));
        const QString state = dir.filePath("state");
        const QString bin = dir.filePath("bin");
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QFile::copy(KORVANE_HASH_TOOL, bin + "/korvane-hash-password"));
        // Whatever happens below, the server goes.
        struct Stop {
            QString state;
            ~Stop() { runLib("stop_local_server", {state}); }
        } stop{state};

        QString output;
        QVERIFY2(runLib("prepare_local_server", {state, bin}, &output) == 0, qPrintable(output));
        QVERIFY2(output.contains("First login"), qPrintable(output));
        const QString port = configValue(bin, "Database/port");
        const QString password = configValue(bin, "Database/password");
        QVERIFY(!password.isEmpty());
        QCOMPARE(QFile::permissions(bin + "/config.ini") & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());

        // The user sets a developer password and a GST key, and puts a wrong
        // port into [Database].
        {
            QSettings ini(bin + "/config.ini", QSettings::IniFormat);
            ini.setValue("Developer/password", "Our Own #1");
            ini.setValue("GST/rapidapi_key", "k-123");
            ini.setValue("Database/port", "1");
        }
        QCOMPARE(runLib("prepare_local_server", {state, bin}, &output), 0);
        QVERIFY2(!output.contains("First login"), qPrintable(output));
        QCOMPARE(configValue(bin, "Developer/password"), QString("Our Own #1"));
        QCOMPARE(configValue(bin, "GST/rapidapi_key"), QString("k-123"));
        QCOMPARE(configValue(bin, "Database/port"), port);
        QCOMPARE(configValue(bin, "Database/password"), password);

        // The program reads them so.
        ProgramFolder::setOverride(bin);
        const DbSettings s = Database::settings();
        QCOMPARE(Login::developerPassword(), QString("Our Own #1"));
        ProgramFolder::setOverride(QString());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "run_script");
            s.applyTo(db);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("SELECT count(*) FROM users WHERE role = 'admin'") && q.next());
            QCOMPARE(q.value(0).toInt(), 1);
        }
        QSqlDatabase::removeDatabase("run_script");

        // Stopped, the server no longer runs; the next run starts it again.
        QCOMPARE(runLib("stop_local_server", {state}), 0);
        QVERIFY(runLib("cluster_running", {state + "/pgdata"}) != 0);
        QCOMPARE(runLib("prepare_local_server", {state, bin}, &output), 0);
        QCOMPARE(runLib("cluster_running", {state + "/pgdata"}), 0);
        QCOMPARE(configValue(bin, "Developer/password"), QString("Our Own #1"));
    }
};

KORVANE_TEST(TestRunScript)
#include "tst_run_script.moc"
