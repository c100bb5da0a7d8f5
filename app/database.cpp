/*
 * Reads the PostgreSQL connection settings from config.ini, with a default for each key, and opens
 * the program's default connection with them; settings() is also what the backup reads for each
 * dump.
 */
#include "app/database.h"

#include "common/config.h"
#include "common/prompt.h"

#include <QSqlDatabase>
#include <QSqlError>

void DbSettings::applyTo(QSqlDatabase &db) const
{
    db.setHostName(host);
    db.setPort(port);
    db.setDatabaseName(database);
    db.setUserName(username);
    db.setPassword(password);
}

DbSettings Database::settings()
{
    DbSettings s;
    s.host = Config::value(QStringLiteral("Database/host"), QStringLiteral("localhost")).toString();
    s.port = Config::value(QStringLiteral("Database/port"), 5432).toInt();
    s.database =
        Config::value(QStringLiteral("Database/database"), QStringLiteral("bremora_pro")).toString();
    s.username =
        Config::value(QStringLiteral("Database/username"), QStringLiteral("postgres")).toString();
    s.password =
        Config::value(QStringLiteral("Database/password"), QStringLiteral("kelnbard")).toString();
    return s;
}

bool Database::connect()
{
    const DbSettings s = settings();
    // A connection added without a name is the default one, which every plain QSqlQuery in the
    // program uses.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"));
    s.applyTo(db);
    if (!db.open()) {
        Prompt::critical(nullptr, QStringLiteral("Connection Failed"),
                         QStringLiteral("Cannot connect to database:\n") + db.lastError().text());
        return false;
    }
    return true;
}
