/*
 * Checks login credentials, page permissions and developer access. check and passwordMatches both
 * trim the name, fetch the row through storedUser and pass it to matches. matches verifies a
 * hashed value directly; for a stored value that is not a hash it compares plain text in constant
 * time and, on a match, rewrites it as a hash. pagePermissions turns the name into an id before
 * asking UserStore for the map. anyAllowed and the developer-password pair use no database.
 */
#include "app/login.h"

#include "app/user_store.h"

#include "common/config.h"
#include "common/password.h"

#include <QSqlQuery>
#include <QVariant>

namespace {
// Replaces a matched plain-text password by its hash. Guarded by the old value
// so that a password changed meanwhile on another workstation is kept. A
// failure leaves the plain value, to be upgraded at the next login.
void upgradeLegacyPassword(int userId, const QString &plain, const QString &stored)
{
    const QString hashed = Password::hash(plain);
    // An empty result means hashing failed; the stored plain value is left as it is.
    if (hashed.isEmpty())
        return;
    QSqlQuery q;
    q.prepare(QStringLiteral("UPDATE users SET password_hash = :hash "
                             "WHERE id = :id AND password_hash = :old"));
    q.bindValue(QStringLiteral(":hash"), hashed);
    q.bindValue(QStringLiteral(":id"), userId);
    q.bindValue(QStringLiteral(":old"), stored);
    // The result is ignored: the login has already matched, and an update that changes nothing
    // leaves the old value for the next attempt.
    q.exec();
}
} // namespace

namespace Login {

namespace {
struct StoredUser {
    int id = 0;
    QString role;
    QString hash;
    bool active = false;
};

std::optional<StoredUser> storedUser(const QString &name)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT id, role, password_hash, is_active FROM users "
                             "WHERE username = :u"));
    q.bindValue(QStringLiteral(":u"), name);
    // A failed statement and an unknown name both give nullopt, so callers cannot tell them apart.
    if (!q.exec() || !q.next())
        return std::nullopt;
    return StoredUser{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                      q.value(3).toBool()};
}

// Compares a typed password with the stored value; an old plain-text value
// that matches is upgraded to its hash.
bool matches(const StoredUser &user, const QString &typed)
{
    // An empty typed password never matches, even when the stored value is empty too.
    if (typed.isEmpty())
        return false;
    if (Password::isHash(user.hash))
        return Password::verifyHash(user.hash, typed);
    // An empty stored value is refused before the plain comparison, so a user with no password
    // cannot log in with an empty entry.
    if (user.hash.isEmpty() || !Password::equalConstantTime(user.hash, typed))
        return false;
    upgradeLegacyPassword(user.id, typed, user.hash);
    return true;
}
} // namespace

std::optional<LoginUser> check(const QString &username, const QString &password)
{
    const QString name = username.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    const std::optional<StoredUser> user = storedUser(name);
    // An inactive user is refused before matches runs, so, unlike in passwordMatches, their plain
    // password is not upgraded here.
    if (!user || !user->active || !matches(*user, password.trimmed()))
        return std::nullopt;
    return LoginUser{user->id, name, user->role};
}

bool passwordMatches(const QString &username, const QString &typed)
{
    const QString name = username.trimmed();
    if (name.isEmpty())
        return false;
    const std::optional<StoredUser> user = storedUser(name);
    return user && matches(*user, typed.trimmed());
}

QMap<QString, bool> pagePermissions(const QString &username)
{
    QSqlQuery user;
    user.prepare(QStringLiteral("SELECT id FROM users WHERE username = :u"));
    user.bindValue(QStringLiteral(":u"), username);
    if (!user.exec() || !user.next())
        return {};
    QMap<QString, bool> permissions;
    // A failed read clears whatever it had partly filled, so the caller sees no page allowed
    // rather than a partial map.
    if (!UserStore::permissions(user.value(0).toInt(), permissions))
        permissions.clear();
    return permissions;
}

bool anyAllowed(const QMap<QString, bool> &permissions, const QStringList &pages)
{
    for (const QString &page : pages) {
        if (permissions.value(page, false))
            return true;
    }
    return false;
}

QString developerPassword()
{
    const QString configured =
        Config::value(QStringLiteral("Developer/password")).toString();
    // A missing or empty config key falls back to the built-in value.
    return configured.isEmpty() ? QStringLiteral("TOMBI@ZEK7361") : configured;
}

bool isDeveloperPassword(const QString &typed)
{
    // The typed text is compared exactly as entered, with no trimming, and an empty entry is
    // refused before the comparison.
    return !typed.isEmpty() && Password::equalConstantTime(typed, developerPassword());
}

} // namespace Login
