#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The user a login found.
struct LoginUser {
    int id = 0;
    QString username;
    QString role;
};

namespace Login {

// The active user whose name and password match, both taken without leading
// and trailing white space; nothing for an unknown name, a wrong password, an
// inactive user or a failed statement. A stored value that is not a hash is
// an old plain-text password: it is compared once and, when it matches,
// replaced by its hash.
std::optional<LoginUser> check(const QString &username, const QString &password);

// True when `typed` (taken without leading and trailing white space) is the
// password stored for `username`, whether or not the user is active; a
// matching old plain-text password is replaced by its hash. False for an
// unknown name or a failed statement.
bool passwordMatches(const QString &username, const QString &typed);

// The user's page permissions, page name to allowed; a page without a row is
// not allowed. Empty when there is no such user or a statement fails.
QMap<QString, bool> pagePermissions(const QString &username);

// True when at least one of `pages` is allowed in `permissions`.
bool anyAllowed(const QMap<QString, bool> &permissions, const QStringList &pages);

// The developer password: "Developer/password" in config.ini, with the
// built-in default when the key is missing or empty.
QString developerPassword();
// Compares a typed developer password (exactly as typed) in constant time.
bool isDeveloperPassword(const QString &typed);

} // namespace Login
