#include "app/database.h"

#include "common/config.h"
#include "common/prompt.h"

#include <QSqlDatabase>
#include <QSqlError>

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
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"));
    db.setHostName(s.host);
    db.setPort(s.port);
    db.setDatabaseName(s.database);
    db.setUserName(s.username);
    db.setPassword(s.password);
    if (!db.open()) {
        Prompt::critical(nullptr, QStringLiteral("Connection Failed"),
                         QStringLiteral("Cannot connect to database:\n") + db.lastError().text());
        return false;
    }
    return true;
}
