#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class QWidget;

// Where a backup goes and what makes it.
struct BackupPlaces {
    QString dumpTool;            // the PostgreSQL dump program
    QString localFolder;         // the first dump, with db.cfg and the logos beside it
    QStringList cloudCandidates; // the cloud drive's folder: the first of these that exists
};

// What one backup did.
struct BackupOutcome {
    QString localPath;
    bool localOk = false;
    QString cloudPath; // empty when no cloud drive folder was found
    bool cloudOk = false;
};

// The database backup: a plain SQL dump made by the PostgreSQL dump tool into
// a local folder and, when a Google Drive for Desktop folder is found, a
// second one there.
//
// config.ini may set "Backup/pg_dump" (the dump tool), "Backup/local_folder"
// and "Backup/cloud_folder" (used instead of searching for the drive folder).
namespace Backup {
enum class Platform { Windows, Other };

// The built-in places of a platform; `home` is the user's folder
// (USERPROFILE on Windows).
BackupPlaces platformPlaces(Platform platform, const QString &home);
// This workstation's places, with the config.ini keys applied.
BackupPlaces places();

// "korvane_backup_<yyyy-MM-dd_HHmmss>.sql"
QString fileName(const QDateTime &moment);
// The first candidate folder that exists, or empty.
QString findCloudFolder(const QStringList &candidates);

// One dump of the program's own database (config.ini's Database keys) into
// `outputPath`; true when the tool ran and ended with exit code 0 in time.
bool runPgDump(const QString &outputPath);
// How long one dump may take before it is stopped and counts as failed.
constexpr int DefaultDumpWaitMs = 30000;
void setDumpWait(int ms); // tests; 0 restores the default

// A whole backup: both dumps, then db.cfg and the logos copied into the local
// folder where they are not there yet.
BackupOutcome perform();
// The text of the "Backup Result" box.
QString resultText(const BackupOutcome &outcome);
// perform() and its "Backup Result" box.
void run(QWidget *parent);

// Asks "Do you want to backup before closing?" when someone is logged in and
// backs up on Yes; false when the launcher must stay open (Cancel).
bool askBeforeClose(QWidget *parent, bool loggedIn);
} // namespace Backup
