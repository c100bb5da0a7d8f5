/*
 * Builds and serves one PostgreSQL database per test executable. The first call to instance()
 * holds an advisory lock on an admin connection and rebuilds a shared template database with psql
 * when the checksum stored with it differs from the schema file's. It then copies the template
 * into a database named after the executable and process id, and opens the default and "other"
 * connections on it. reset() repeats the drop and copy, and shutdown() closes the connections and
 * drops the copy. Fixture helpers given no connection go through db(), which creates the database
 * on first use.
 */
#include "support/testdb.h"

#include "common/password.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>
#include <cstdlib>

namespace {
const char *kAdminConnection = "korvane_test_admin";
const char *kOtherConnection = "other";
const char *kTemplate = "korvane_template";

// An unset or empty variable gives the fallback. A set one is decoded from the local 8-bit
// encoding.
QString env(const char *name, const char *fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? QString::fromLatin1(fallback) : QString::fromLocal8Bit(v);
}

[[noreturn]] void die(const QString &why)
{
    std::fprintf(stderr, "test database: %s\n", qPrintable(why));
    // Ends the process at once with status 3, without running further tests or dropping databases.
    std::exit(3);
}

// Drops a test database. The server's own autovacuum worker may be busy on
// it, and the test role may not end that worker: wait for it to finish.
bool dropDatabase(QSqlQuery &q, const QString &name)
{
    // FORCE ends other sessions on the database. The name is double-quoted because it holds the
    // executable's name verbatim.
    const QString sql = QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name);
    // Up to 100 tries 100 ms apart, about ten seconds in all, and only while the failure carries
    // code 42501. Any other error fails at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (q.exec(sql))
            return true;
        if (q.lastError().nativeErrorCode() != QLatin1String("42501"))
            return false;
        QThread::msleep(100);
    }
    return false;
}

// The path comes from a source directory fixed at build time, so the working directory does not
// matter.
QString schemaPath() { return QStringLiteral(KORVANE_SOURCE_DIR "/db/schema.sql"); }

QString schemaChecksum()
{
    QFile f(schemaPath());
    if (!f.open(QIODevice::ReadOnly))
        die(QStringLiteral("cannot read ") + schemaPath());
    return QString::fromLatin1(
        QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

// Created by instance() and deleted by shutdown(). runPsql checks it to choose between the copy's
// settings and the bare server settings.
TestDb *g_instance = nullptr;

DbSettings serverSettings()
{
    DbSettings s;
    s.host = env("KORVANE_TEST_PGHOST", "127.0.0.1");
    s.port = env("KORVANE_TEST_PGPORT", "5432").toInt();
    s.username = env("KORVANE_TEST_PGUSER", "korvane_test");
    s.password = env("KORVANE_TEST_PGPASSWORD", "");
    // The maintenance database. settings() replaces it with the copy's name.
    s.database = QStringLiteral("postgres");
    return s;
}
} // namespace

TestDb &TestDb::instance()
{
    // The constructor does the whole build and copy, so the first call can take as long as loading
    // the schema.
    if (!g_instance)
        g_instance = new TestDb;
    return *g_instance;
}

void TestDb::shutdown()
{
    if (!g_instance)
        return;
    // This process's connections are closed before the drop, so they are not left pointing at a
    // removed database.
    g_instance->closeConnections();
    QSqlQuery q(g_instance->admin());
    dropDatabase(q, g_instance->m_name);
    QSqlDatabase::database(kAdminConnection).close();
    delete g_instance;
    // A later instance() would build a new copy from scratch.
    g_instance = nullptr;
}

TestDb::TestDb()
{
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).baseName();
    // For example, an executable test_sales with pid 4242 gets a name ending in
    // "_test_sales_4242", so executables running at once never share a database.
    m_name = QStringLiteral("korvane_%1_%2").arg(exe).arg(QCoreApplication::applicationPid());
    ensureTemplate();
    reset();
}

DbSettings TestDb::settings() const
{
    DbSettings s = serverSettings();
    s.database = m_name;
    return s;
}

QSqlDatabase TestDb::admin()
{
    // The cached admin connection is reused only while it is still open. Otherwise addDatabase
    // replaces it under the same name.
    if (QSqlDatabase::contains(kAdminConnection)) {
        QSqlDatabase db = QSqlDatabase::database(kAdminConnection);
        if (db.isOpen())
            return db;
    }
    const DbSettings s = settings();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kAdminConnection);
    s.applyTo(db);
    // The same server and user as the copy, but connected to postgres, since a database cannot be
    // dropped or created from a session inside it.
    db.setDatabaseName(QStringLiteral("postgres"));
    if (!db.open())
        die(QStringLiteral("cannot reach the test server (%1:%2 as %3): %4 — run scripts/test")
                .arg(s.host)
                .arg(s.port)
                .arg(s.username, db.lastError().text()));
    return db;
}

bool TestDb::runPsql(const QStringList &args, QString *output)
{
    // Only host, port, user and password are used, so the database must be passed in args with -d.
    const DbSettings s = g_instance ? g_instance->settings() : serverSettings();
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // The password is passed through PGPASSWORD, not on the command line.
    e.insert(QStringLiteral("PGPASSWORD"), s.password);
    p.setProcessEnvironment(e);
    QStringList all = {QStringLiteral("-h"), s.host, QStringLiteral("-p"), QString::number(s.port),
                       QStringLiteral("-U"), s.username, QStringLiteral("-v"),
                       QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-q")};
    all += args;
    p.start(QStringLiteral("psql"), all);
    // A run longer than two minutes counts as a failure, and no output is captured for it.
    if (!p.waitForFinished(120000))
        return false;
    if (output)
        *output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void TestDb::ensureTemplate()
{
    // Several test executables may start together: one builds the template, the others wait.
    QSqlQuery q(admin());
    // Every executable uses the same key on the same server, so only one checks and rebuilds the
    // template at a time, and the rest block here until it is released.
    if (!q.exec(QStringLiteral("SELECT pg_advisory_lock(7311001)")))
        die(q.lastError().text());
    const QString sum = schemaChecksum();
    q.prepare(QStringLiteral("SELECT shobj_description(oid, 'pg_database') FROM pg_database "
                             "WHERE datname = :name"));
    q.bindValue(QStringLiteral(":name"), QString::fromLatin1(kTemplate));
    // The checksum lives in the template's database comment. A missing template, a missing comment
    // or an old checksum all count as stale.
    bool current = q.exec() && q.next() && q.value(0).toString() == sum;
    if (!current) {
        QSqlQuery d(admin());
        // The result of the drop is not checked. If the drop failed, the create below fails and
        // dies.
        d.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kTemplate));
        if (!d.exec(QStringLiteral("CREATE DATABASE %1").arg(kTemplate)))
            die(d.lastError().text());
        // psql reads the file as any administrator would.
        QString out;
        if (!runPsql({QStringLiteral("-d"), QString::fromLatin1(kTemplate), QStringLiteral("-f"),
                      schemaPath()},
                     &out))
            die(QStringLiteral("loading db/schema.sql failed:\n") + out);
        // The checksum is written last, so a template whose load stopped part way is never taken
        // as current.
        if (!d.exec(QStringLiteral("COMMENT ON DATABASE %1 IS '%2'").arg(kTemplate, sum)))
            die(d.lastError().text());
    }
    // On every die() above the process exits, which ends the session and with it the advisory
    // lock.
    q.exec(QStringLiteral("SELECT pg_advisory_unlock(7311001)"));
}

void TestDb::closeConnections()
{
    // database(name, false) looks the connection up without opening it, so closing a connection
    // that was never opened costs nothing.
    if (QSqlDatabase::contains(QSqlDatabase::defaultConnection))
        QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
    if (QSqlDatabase::contains(kOtherConnection))
        QSqlDatabase::database(kOtherConnection, false).close();
}

void TestDb::openConnections()
{
    const DbSettings s = settings();
    for (const QString &name :
         {QString::fromLatin1(QSqlDatabase::defaultConnection), QString::fromLatin1(kOtherConnection)}) {
        // Existing connections are re-pointed and reused rather than added again, so QSqlDatabase
        // handles that tests keep by name stay usable.
        QSqlDatabase db = QSqlDatabase::contains(name)
                              ? QSqlDatabase::database(name, false)
                              : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        s.applyTo(db);
        if (!db.open())
            die(QStringLiteral("cannot open %1: %2").arg(s.database, db.lastError().text()));
    }
}

void TestDb::reset()
{
    // Closing first keeps this process's own sessions from being cut by the forced drop.
    closeConnections();
    QSqlQuery q(admin());
    if (!dropDatabase(q, m_name) ||
        !q.exec(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE %2").arg(m_name, kTemplate)))
        die(q.lastError().text());
    openConnections();
}

void TestDb::reopen()
{
    closeConnections();
    openConnections();
}

QSqlDatabase TestDb::db()
{
    instance();
    // The connection is looked up by name only after instance() has made sure the database exists.
    return QSqlDatabase::database();
}

QSqlDatabase TestDb::other()
{
    instance();
    return QSqlDatabase::database(kOtherConnection);
}

void TestDb::writeConfig(const QString &folder, const QVariantMap &extra) const
{
    const DbSettings s = settings();
    QSettings ini(folder + QStringLiteral("/config.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Database/host"), s.host);
    ini.setValue(QStringLiteral("Database/port"), s.port);
    ini.setValue(QStringLiteral("Database/database"), s.database);
    ini.setValue(QStringLiteral("Database/username"), s.username);
    ini.setValue(QStringLiteral("Database/password"), s.password);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        ini.setValue(it.key(), it.value());
    // Written to disk now, before a test starts code that reads the file.
    ini.sync();
}

static bool prepareAndRun(QSqlQuery &q, const QString &sql, const QVariantMap &binds)
{
    if (!q.prepare(sql)) {
        // Failures are logged together with the statement, and the caller sees only false.
        qWarning("fixture prepare failed: %s\n  %s", qPrintable(q.lastError().text()),
                 qPrintable(sql));
        return false;
    }
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(),
                    it.value());
    if (!q.exec()) {
        qWarning("fixture statement failed: %s\n  %s", qPrintable(q.lastError().text()),
                 qPrintable(sql));
        return false;
    }
    return true;
}

bool TestDb::exec(const QString &sql, const QVariantMap &binds, QSqlDatabase conn)
{
    QSqlQuery q(conn.isValid() ? conn : db());
    return prepareAndRun(q, sql, binds);
}

QVariant TestDb::scalar(const QString &sql, const QVariantMap &binds, QSqlDatabase conn)
{
    QSqlQuery q(conn.isValid() ? conn : db());
    // A failed statement and an empty result both give an invalid QVariant.
    if (!prepareAndRun(q, sql, binds) || !q.next())
        return QVariant();
    return q.value(0);
}

int TestDb::insertId(const QString &sql, const QVariantMap &binds)
{
    const QVariant v = scalar(sql, binds);
    // -1 stands for a failed insert or an insert that returned no row.
    return v.isValid() ? v.toInt() : -1;
}

bool TestDb::ddl(const QString &sql)
{
    QSqlQuery q(db());
    // Executed unprepared, because DDL statements take no bound parameters.
    return q.exec(sql);
}

bool TestDb::refuseInserts(const QString &table, const QString &message)
{
    return refuseWrites(table, QStringLiteral("INSERT"), message);
}

bool TestDb::refuseWrites(const QString &table, const QString &operation, const QString &message,
                          const QString &condition)
{
    // For example, table invoices with "UPDATE" gives refuse_invoices_update. A second call for
    // the same table and operation fails because the function already exists.
    const QString function = QStringLiteral("refuse_%1_%2").arg(table, operation.toLower());
    // The message and condition are written into the SQL text as given, not bound. The function is
    // created before the trigger that calls it.
    return ddl(QString("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$ BEGIN RAISE EXCEPTION '%2'; END $$").arg(function, message))
        && ddl(QString("CREATE TRIGGER refuse BEFORE %1 ON %2 FOR EACH ROW WHEN (%3) "
                       "EXECUTE FUNCTION %4()").arg(operation, table, condition, function));
}

int TestDb::addYear(const QString &label, const QDate &start, const QDate &end)
{
    return insertId(QStringLiteral("INSERT INTO financial_years (fy_label, start_date, end_date) "
                                   "VALUES (:l, :s, :e) RETURNING id"),
                    {{"l", label}, {"s", start}, {"e", end}});
}

int TestDb::addUser(const QString &name, const QString &password, const QString &role, bool active)
{
    // Stored through the program's own Password::hash, so logins in tests check against the same
    // hashing.
    return insertId(QStringLiteral("INSERT INTO users (username, password_hash, role, is_active) "
                                   "VALUES (:u, :p, :r, :a) RETURNING id"),
                    {{"u", name}, {"p", Password::hash(password)}, {"r", role}, {"a", active}});
}
