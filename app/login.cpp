#include "app/login.h"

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
    if (hashed.isEmpty())
        return;
    QSqlQuery q;
    q.prepare(QStringLiteral("UPDATE users SET password_hash = :hash "
                             "WHERE id = :id AND password_hash = :old"));
    q.bindValue(QStringLiteral(":hash"), hashed);
    q.bindValue(QStringLiteral(":id"), userId);
    q.bindValue(QStringLiteral(":old"), stored);
    q.exec();
}
} // namespace

namespace Login {

std::optional<LoginUser> check(const QString &username, const QString &password)
{
    const QString name = username.trimmed();
    const QString typed = password.trimmed();
    if (name.isEmpty() || typed.isEmpty())
        return std::nullopt;

    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT id, role, password_hash FROM users "
                             "WHERE username = :u AND is_active = TRUE"));
    q.bindValue(QStringLiteral(":u"), name);
    if (!q.exec() || !q.next())
        return std::nullopt;

    const int id = q.value(0).toInt();
    const QString stored = q.value(2).toString();
    if (Password::isHash(stored)) {
        if (!Password::verifyHash(stored, typed))
            return std::nullopt;
    } else {
        if (stored.isEmpty() || !Password::equalConstantTime(stored, typed))
            return std::nullopt;
        upgradeLegacyPassword(id, typed, stored);
    }
    return LoginUser{id, name, q.value(1).toString()};
}

QMap<QString, bool> pagePermissions(const QString &username)
{
    QMap<QString, bool> permissions;
    QSqlQuery user;
    user.prepare(QStringLiteral("SELECT id FROM users WHERE username = :u"));
    user.bindValue(QStringLiteral(":u"), username);
    if (!user.exec() || !user.next())
        return permissions;

    QSqlQuery rows;
    rows.prepare(QStringLiteral(
        "SELECT page_name, is_allowed FROM user_permissions WHERE user_id = :id ORDER BY id"));
    rows.bindValue(QStringLiteral(":id"), user.value(0).toInt());
    if (!rows.exec())
        return permissions;
    while (rows.next())
        permissions.insert(rows.value(0).toString(), rows.value(1).toBool());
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

QStringList corePages()
{
    return {QStringLiteral("Purchase Entry"),
            QStringLiteral("Purchase Payment"),
            QStringLiteral("Purchase Payment Statement"),
            QStringLiteral("Purchase Order Creation"),
            QStringLiteral("Purchase Order List"),
            QStringLiteral("Sales Entry"),
            QStringLiteral("Sales Main List"),
            QStringLiteral("Sales Payment Follow-up"),
            QStringLiteral("Sales Payment Statement"),
            QStringLiteral("Customer Master"),
            QStringLiteral("Supplier Master"),
            QStringLiteral("Item Master"),
            QStringLiteral("Stock Adjustment")};
}

QStringList outsourcePages() { return {QStringLiteral("Outsource")}; }
QStringList expensesPages() { return {QStringLiteral("Expenses")}; }
QStringList salaryPages() { return {QStringLiteral("Salary Slip")}; }

QString developerPassword()
{
    const QString configured =
        Config::value(QStringLiteral("Developer/password")).toString();
    return configured.isEmpty() ? QStringLiteral("TOMBI@ZEK7361") : configured;
}

bool isDeveloperPassword(const QString &typed)
{
    return !typed.isEmpty() && Password::equalConstantTime(typed, developerPassword());
}

} // namespace Login
