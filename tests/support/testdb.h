#pragma once

#include "app/database.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The test database of one test executable: a copy of a template database
// made from db/schema.sql, open as the default connection (as in the program)
// and as the named connection "other", which plays a second workstation.
//
// The server comes from KORVANE_TEST_PGHOST, _PGPORT, _PGUSER and
// _PGPASSWORD (scripts/test starts a throwaway server and sets them).
class TestDb {
public:
    static TestDb &instance();      // creates the database on first use
    static void shutdown();         // drops it (end of the executable)

    static QSqlDatabase db();       // the default connection
    static QSqlDatabase other();    // the second workstation

    // Throws everything away: a fresh copy of the template, both connections reopened.
    void reset();
    // Reopens both connections to the same database (after a test replaced the default one).
    void reopen();

    DbSettings settings() const;    // the values a config.ini needs to reach this database
    // Writes config.ini into `folder` with the Database keys for this database
    // plus any extra "Group/key" values.
    void writeConfig(const QString &folder, const QVariantMap &extra = {}) const;

    // Small fixture helpers (all on the default connection unless given one).
    static bool exec(const QString &sql, const QVariantMap &binds = {},
                     QSqlDatabase conn = QSqlDatabase());
    static QVariant scalar(const QString &sql, const QVariantMap &binds = {},
                           QSqlDatabase conn = QSqlDatabase());
    static int insertId(const QString &sql, const QVariantMap &binds = {}); // "... RETURNING id"
    static int addYear(const QString &label, const QDate &start, const QDate &end);
    static int addUser(const QString &name, const QString &password, const QString &role,
                       bool active = true);
    // Runs a statement that the server cannot prepare (DDL) on the default connection.
    static bool ddl(const QString &sql);
    // Makes every insert into `table` fail with `message`, through a trigger
    // named "refuse" that reset() throws away with the rest.
    static bool refuseInserts(const QString &table, const QString &message);
    // The same for `operation`: "INSERT", "UPDATE" or "DELETE", of the rows
    // that meet `condition` (SQL over NEW or OLD, e.g. "NEW.status = 'X'").
    static bool refuseWrites(const QString &table, const QString &operation,
                             const QString &message,
                             const QString &condition = QStringLiteral("TRUE"));

    // Runs psql on this database's server (used for the template and a few tests).
    static bool runPsql(const QStringList &args, QString *output = nullptr);

    QString name() const { return m_name; }

private:
    TestDb();
    void ensureTemplate();
    void openConnections();
    void closeConnections();
    QSqlDatabase admin();

    QString m_name;
    bool m_ready = false;
};

// Asserts inside a test function that a fixture statement worked.
#define TEST_EXEC(...) QVERIFY2(TestDb::exec(__VA_ARGS__), "fixture statement failed")
