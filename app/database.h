#pragma once

#include <QString>

class QSqlDatabase;

// The database settings of config.ini, with their defaults.
struct DbSettings {
    QString host;
    int port = 0;
    QString database;
    QString username;
    QString password;

    // Sets a connection's server, database and login to these.
    void applyTo(QSqlDatabase &db) const;
};

class Database {
public:
    // Opens the default connection from config.ini; on failure shows
    // "Connection Failed" and returns false.
    static bool connect();
    // Reads the "Database/..." keys of config.ini (a missing file or key gives
    // its default; a port that is not a whole number gives 0).
    static DbSettings settings();
};
