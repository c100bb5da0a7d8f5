/*
 * Backs up the PostgreSQL database by running the dump tool as a separate process: once into a
 * local folder and, when a cloud drive folder is found, again into a subfolder there. places()
 * starts from the platform's defaults and lets config.ini replace the tool, the local folder and
 * the cloud folder. perform() names both dumps from one clock reading, runs them one after the
 * other, copies the settings file and the logos beside the local dump, and reports each result,
 * which run() and askBeforeClose() show. The dump time limit is state shared by every later dump
 * until setDumpWait changes it.
 */
#include "app/backup.h"

#include "app/database.h"
#include "common/clock.h"
#include "common/config.h"
#include "common/format.h"
#include "common/programfolder.h"
#include "common/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace {
int g_dumpWaitMs = Backup::DefaultDumpWaitMs;

// Copied from the program folder into the local backup folder only, and only when the file is
// there.
const QStringList kCopiedFiles = {QStringLiteral("db.cfg"), QStringLiteral("left_logo.png"),
                                  QStringLiteral("right_logo.png")};
} // namespace

BackupPlaces Backup::platformPlaces(Platform platform, const QString &home)
{
    BackupPlaces p;
    if (platform == Platform::Windows) {
        p.dumpTool = QStringLiteral("C:\\Program Files\\PostgreSQL\\16\\bin\\pg_dump.exe");
        p.localFolder = QStringLiteral("D:/Korvane_Backup");
        // Twenty drive letters, G to Z, each tried as a mounted drive's "My Drive" folder, e.g.
        // "H:/My Drive".
        for (char letter = 'G'; letter <= 'Z'; ++letter)
            p.cloudCandidates << QStringLiteral("%1:/My Drive").arg(QLatin1Char(letter));
    } else {
        p.dumpTool = QStringLiteral("pg_dump"); // from PATH
        p.localFolder = home + QStringLiteral("/Korvane_Backup");
    }
    // The home-based folders come after the drive letters, so on Windows a lettered drive wins
    // when both exist.
    p.cloudCandidates << home + QStringLiteral("/Google Drive/My Drive")
                      << home + QStringLiteral("/My Drive")
                      << home + QStringLiteral("/Google Drive");
    return p;
}

BackupPlaces Backup::places()
{
#ifdef Q_OS_WIN
    BackupPlaces p =
        platformPlaces(Platform::Windows, qEnvironmentVariable("USERPROFILE"));
#else
    BackupPlaces p = platformPlaces(Platform::Other, QDir::homePath());
#endif
    p.dumpTool = Config::value(QStringLiteral("Backup/pg_dump"), p.dumpTool).toString();
    p.localFolder = Config::value(QStringLiteral("Backup/local_folder"), p.localFolder).toString();
    // A configured cloud folder replaces the whole search list; if that folder does not exist,
    // there is no cloud dump at all.
    const QString cloud = Config::value(QStringLiteral("Backup/cloud_folder")).toString();
    if (!cloud.isEmpty())
        p.cloudCandidates = {cloud};
    return p;
}

QString Backup::fileName(const QDateTime &moment)
{
    return QStringLiteral("korvane_backup_") + Fmt::fileStamp(moment) + QStringLiteral(".sql");
}

QString Backup::findCloudFolder(const QStringList &candidates)
{
    for (const QString &folder : candidates)
        if (QFileInfo(folder).isDir())
            return folder;
    return QString();
}

// Any value of zero or less restores the default, not only 0.
void Backup::setDumpWait(int ms) { g_dumpWaitMs = ms > 0 ? ms : DefaultDumpWaitMs; }

bool Backup::runPgDump(const QString &outputPath)
{
    // The same database the program works on, read afresh for every dump.
    const DbSettings db = Database::settings();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), db.password); // never on the command line

    QProcess dump;
    dump.setProcessEnvironment(env);
    // Both output streams are discarded; the dump itself is written by the tool to the -f file.
    dump.setStandardOutputFile(QProcess::nullDevice());
    dump.setStandardErrorFile(QProcess::nullDevice());
    // -w: fail rather than wait for a password nobody can type.
    dump.start(places().dumpTool,
               {QStringLiteral("-h"), db.host, QStringLiteral("-p"), QString::number(db.port),
                QStringLiteral("-U"), db.username, QStringLiteral("-w"), QStringLiteral("-d"),
                db.database, QStringLiteral("-f"), outputPath});
    // A missing or unrunnable tool fails here.
    if (!dump.waitForStarted())
        return false;
    // After the time limit the process is killed and then waited for, so no dump is left running
    // behind a QProcess that is about to be destroyed.
    if (!dump.waitForFinished(g_dumpWaitMs)) {
        dump.kill();
        dump.waitForFinished();
        return false;
    }
    // A crash ends with CrashExit and counts as a failure whatever its exit code reads.
    return dump.exitStatus() == QProcess::NormalExit && dump.exitCode() == 0;
}

BackupOutcome Backup::perform()
{
    const QString name = fileName(Clock::now());
    const BackupPlaces where = places();
    BackupOutcome out;

    // A folder that cannot be created is not checked here; the dump into it then fails and localOk
    // stays false.
    QDir().mkpath(where.localFolder);
    out.localPath = where.localFolder + QLatin1Char('/') + name;
    const QString cloud = findCloudFolder(where.cloudCandidates);

    // The local dump runs whether or not a cloud folder exists, and the cloud dump runs even after
    // a local failure.
    out.localOk = runPgDump(out.localPath);
    if (!cloud.isEmpty()) {
        const QString folder = cloud + QStringLiteral("/Korvane_Backups");
        QDir().mkpath(folder);
        out.cloudPath = folder + QLatin1Char('/') + name;
        out.cloudOk = runPgDump(out.cloudPath);
    }

    // QFile::copy never replaces a file, so copies from earlier backups stay as they were.
    for (const QString &file : kCopiedFiles) {
        const QString source = ProgramFolder::file(file);
        if (QFile::exists(source))
            QFile::copy(source, where.localFolder + QLatin1Char('/') + file);
    }
    return out;
}

QString Backup::resultText(const BackupOutcome &o)
{
    QString text = QStringLiteral("Local Backup: ") +
                   (o.localOk ? QStringLiteral("✅ Success") : QStringLiteral("❌ Failed")) +
                   QStringLiteral("\nLocation: ") + o.localPath + QStringLiteral("\n\n");
    // An absent cloud folder and a failed cloud dump share one message, since cloudOk is false in
    // both cases.
    if (o.cloudOk)
        text += QStringLiteral("Google Drive Backup: ✅ Success\nLocation: ") + o.cloudPath;
    else
        text += QStringLiteral("Google Drive Backup: ⚠️ Not found or failed\n"
                               "Please ensure Google Drive for Desktop is running and signed in.");
    return text;
}

void Backup::run(QWidget *parent)
{
    Prompt::information(parent, QStringLiteral("Backup Result"), resultText(perform()),
                        Qt::PlainText);
}

bool Backup::askBeforeClose(QWidget *parent, bool loggedIn)
{
    // With nobody logged in, the launcher closes without asking.
    if (!loggedIn)
        return true;
    switch (Prompt::question(parent, QStringLiteral("Backup"),
                             QStringLiteral("Do you want to backup before closing?"),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    // Yes backs up and then allows closing, whatever the backup's outcome.
    case QMessageBox::Yes:
        run(parent);
        return true;
    case QMessageBox::No:
        return true;
    default: // Cancel, Escape or the box closed
        return false;
    }
}
