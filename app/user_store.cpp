/*
 * Runs the SQL behind the user panel on the default connection, one free function per read or
 * write. List and optional reads return an empty result when the statement fails or finds nothing;
 * permissions and the writes return a DbResult with the error text. writeUser and writePermissions
 * open no transaction and run inside the caller's, while deleteUser and saveBankText open their
 * own through TransactionGuard and commit at the end. Passwords are written only as hashes from
 * Password::hash.
 */
#include "app/user_store.h"

#include "app/login.h"
#include "common/docnumber.h"
#include "common/password.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace UserStore {
namespace {
// An empty hash becomes a failure, so none of this file's writes stores an empty password_hash.
DbResult hashFor(const QString &password, QString &hashed)
{
    hashed = Password::hash(password);
    if (hashed.isEmpty())
        return DbResult::failure(QStringLiteral("The password could not be hashed."));
    return DbResult::success();
}
} // namespace

QList<UserListEntry> users()
{
    QList<UserListEntry> rows;
    QSqlQuery q;
    // Inactive users are included; a failed statement gives the same empty list as an empty table.
    if (!q.exec(QStringLiteral("SELECT id, username, is_active FROM users ORDER BY username")))
        return rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toBool()});
    return rows;
}

std::optional<UserRecord> user(int id)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT username, is_active FROM users WHERE id = :id"));
    q.bindValue(QStringLiteral(":id"), id);
    // A failed statement and a missing id both give nullopt.
    if (!q.exec() || !q.next())
        return std::nullopt;
    UserRecord u;
    u.id = id;
    u.username = q.value(0).toString();
    u.active = q.value(1).toBool();
    return u;
}

DbResult permissions(int userId, QMap<QString, bool> &allowed)
{
    // Cleared first, so a failed read hands back an empty map with the error.
    allowed.clear();
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT page_name, is_allowed FROM user_permissions "
                             "WHERE user_id = :id ORDER BY page_name"));
    q.bindValue(QStringLiteral(":id"), userId);
    const DbResult result = execQuery(q);
    // A user with no rows gives success and an empty map.
    while (result && q.next())
        allowed.insert(q.value(0).toString(), q.value(1).toBool());
    return result;
}

bool isAdminUser(int id)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT role FROM users WHERE id = :id"));
    q.bindValue(QStringLiteral(":id"), id);
    // A failed statement, a missing user or a role of another letter case all give false.
    return q.exec() && q.next() && q.value(0).toString() == QLatin1String("admin");
}

DbResult writeUser(UserRecord &user)
{
    QSqlQuery q;
    // -1 marks a new user; any other id updates that row.
    if (user.id == -1) {
        QString hashed;
        if (DbResult r = hashFor(user.password, hashed); !r)
            return r;
        // New users always get the role user, so this function never creates an admin.
        q.prepare(QStringLiteral("INSERT INTO users (username, password_hash, role, is_active) "
                                 "VALUES (:name, :hash, 'user', :active) RETURNING id"));
        q.bindValue(QStringLiteral(":name"), user.username);
        q.bindValue(QStringLiteral(":hash"), hashed);
        q.bindValue(QStringLiteral(":active"), user.active);
        if (DbResult r = execQuery(q); !r)
            return r;
        // Without the returned row the new id is unknown, so the call fails rather than leave
        // user.id at -1.
        if (!q.next())
            return DbResult::failure(QStringLiteral("The new user's id did not come back."));
        // Written back into the caller's record, so writePermissions and the panel's next save use
        // the new id.
        user.id = q.value(0).toInt();
        return DbResult::success();
    }

    // An empty password leaves password_hash out of the statement, keeping the stored hash.
    if (user.password.isEmpty()) {
        q.prepare(QStringLiteral(
            "UPDATE users SET username = :name, is_active = :active WHERE id = :id"));
    } else {
        QString hashed;
        if (DbResult r = hashFor(user.password, hashed); !r)
            return r;
        q.prepare(QStringLiteral("UPDATE users SET username = :name, password_hash = :hash, "
                                 "is_active = :active WHERE id = :id"));
        q.bindValue(QStringLiteral(":hash"), hashed);
    }
    q.bindValue(QStringLiteral(":name"), user.username);
    q.bindValue(QStringLiteral(":active"), user.active);
    q.bindValue(QStringLiteral(":id"), user.id);
    if (DbResult r = execQuery(q); !r)
        return r;
    // No affected row means the id matches nothing, for instance a user deleted after it was
    // selected.
    if (q.numRowsAffected() < 1)
        return DbResult::failure(QStringLiteral("This user no longer exists; nothing was saved."));
    return DbResult::success();
}

DbResult writePermissions(int userId, const QList<PagePermission> &pages)
{
    QSqlQuery del;
    // Every old row goes first, so an empty list leaves the user with no permission rows.
    del.prepare(QStringLiteral("DELETE FROM user_permissions WHERE user_id = :id"));
    del.bindValue(QStringLiteral(":id"), userId);
    if (DbResult r = execQuery(del); !r)
        return r;

    QSqlQuery ins;
    ins.prepare(QStringLiteral("INSERT INTO user_permissions (user_id, page_name, is_allowed) "
                               "VALUES (:id, :page, :allowed)"));
    // One prepared statement is rebound and run per page; the first failing insert stops the loop
    // and returns its error.
    for (const PagePermission &p : pages) {
        ins.bindValue(QStringLiteral(":id"), userId);
        ins.bindValue(QStringLiteral(":page"), p.page);
        ins.bindValue(QStringLiteral(":allowed"), p.allowed);
        if (DbResult r = execQuery(ins); !r)
            return r;
    }
    return DbResult::success();
}

DbResult deleteUser(int id)
{
    TransactionGuard tx;
    // Fails rather than run the role check and the deletes outside a transaction.
    if (!tx.started())
        return DbResult::failure(tx.startError());

    // Locks the row so that the role seen is the one deleted.
    QSqlQuery role;
    role.prepare(QStringLiteral("SELECT role FROM users WHERE id = :id FOR UPDATE"));
    role.bindValue(QStringLiteral(":id"), id);
    if (DbResult r = execQuery(role); !r)
        return r;
    // An id with no row passes this check; the deletes below then touch nothing and the call
    // reports success.
    if (role.next() && role.value(0).toString() == QLatin1String("admin"))
        return DbResult::failure(QStringLiteral("Cannot delete admin user."));

    QSqlQuery q;
    // Permission rows are removed before the user row they refer to.
    q.prepare(QStringLiteral("DELETE FROM user_permissions WHERE user_id = :id"));
    q.bindValue(QStringLiteral(":id"), id);
    if (DbResult r = execQuery(q); !r)
        return r;
    q.prepare(QStringLiteral("DELETE FROM users WHERE id = :id"));
    q.bindValue(QStringLiteral(":id"), id);
    if (DbResult r = execQuery(q); !r)
        return r;
    // The early returns above never reach this commit.
    return tx.commit();
}

DbResult changePassword(const QString &username, const QString &currentPassword,
                        const QString &newPassword)
{
    // On a mismatch nothing is hashed or written.
    if (!Login::passwordMatches(username, currentPassword))
        return DbResult::failure(QStringLiteral("Current password is incorrect."));
    QString hashed;
    // Spaces around the new password are never part of the hash.
    if (DbResult r = hashFor(newPassword.trimmed(), hashed); !r)
        return r;
    QSqlQuery q;
    // Matched by trimmed name with no is_active condition, so an inactive user can still change
    // their own password.
    q.prepare(QStringLiteral("UPDATE users SET password_hash = :hash WHERE username = :name"));
    q.bindValue(QStringLiteral(":hash"), hashed);
    q.bindValue(QStringLiteral(":name"), username.trimmed());
    if (DbResult r = execQuery(q); !r)
        return r;
    // No affected row means no user has that name.
    if (q.numRowsAffected() < 1)
        return DbResult::failure(QStringLiteral("This user no longer exists; nothing was saved."));
    return DbResult::success();
}

std::optional<BankDetails> bankDetails()
{
    QSqlQuery q;
    // Only the row with the lowest id is read.
    if (!q.exec(QStringLiteral("SELECT bank_name, account_no, ifsc_code, branch "
                               "FROM bank_details ORDER BY id LIMIT 1"))
        || !q.next())
        return std::nullopt;
    return BankDetails{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toString()};
}

// Example: bank_name "Bank\nAccount No: 12", account "12", IFSC "AB1", empty branch: the account
// line exists and branch is empty, so only "IFSC: AB1" is appended on a new line.
QString bankBlock(const BankDetails &bank)
{
    QString block = bank.bankName;
    const QList<QPair<QString, QString>> extra = {
        {QStringLiteral("Account No: "), bank.accountNo},
        {QStringLiteral("IFSC: "), bank.ifscCode},
        {QStringLiteral("Branch: "), bank.branch}};
    for (const auto &[label, value] : extra) {
        if (value.trimmed().isEmpty())
            continue;
        // A block saved from the panel already carries the line, perhaps edited.
        const QStringList lines = block.split(QLatin1Char('\n'));
        if (std::any_of(lines.begin(), lines.end(), [&label](const QString &line) {
                return line.trimmed().startsWith(label.trimmed());
            }))
            continue;
        // An empty bank_name gets no leading newline.
        if (!block.isEmpty())
            block += QLatin1Char('\n');
        block += label + value;
    }
    return block;
}

DbResult saveBankText(const QString &text)
{
    TransactionGuard tx;
    if (!tx.started())
        return DbResult::failure(tx.startError());
    // Two workstations saving the first block at once must not make two rows.
    QSqlQuery q;
    // The lock lasts until the transaction ends, so a second saver waits here and then sees the
    // row the first one inserted.
    if (DbResult r = execStatement(q, QStringLiteral("LOCK TABLE bank_details IN EXCLUSIVE MODE"));
        !r)
        return r;
    if (DbResult r = execStatement(
            q, QStringLiteral("SELECT id FROM bank_details ORDER BY id LIMIT 1"));
        !r)
        return r;

    QSqlQuery write;
    // Updates the lowest-id row, the one bankDetails reads; otherwise inserts a row holding only
    // bank_name.
    if (q.next()) {
        write.prepare(QStringLiteral("UPDATE bank_details SET bank_name = :text WHERE id = :id"));
        write.bindValue(QStringLiteral(":id"), q.value(0).toInt());
    } else {
        write.prepare(QStringLiteral("INSERT INTO bank_details (bank_name) VALUES (:text)"));
    }
    write.bindValue(QStringLiteral(":text"), text);
    if (DbResult r = execQuery(write); !r)
        return r;
    return tx.commit();
}

std::optional<InvoiceSettings> invoiceSettings()
{
    QSqlQuery q;
    if (!q.exec(QStringLiteral("SELECT use_prefix, prefix, use_fy, fy_format, separator, "
                               "use_suffix, suffix, start_number, fy_position "
                               "FROM invoice_settings ORDER BY id LIMIT 1"))
        || !q.next())
        return std::nullopt;
    InvoiceSettings s;
    s.usePrefix = q.value(0).toBool();
    s.prefix = q.value(1).toString();
    s.useFy = q.value(2).toBool();
    s.fyFormat = q.value(3).toString();
    s.separator = q.value(4).toString();
    s.useSuffix = q.value(5).toBool();
    s.suffix = q.value(6).toString();
    s.startNumber = q.value(7).toInt();
    s.fyPosition = q.value(8).toString();
    return s;
}

DbResult saveInvoiceSettings(const InvoiceSettings &s)
{
    // current_number stays as it is: invoice numbering goes on from there.
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "UPDATE invoice_settings SET use_prefix = :use_prefix, prefix = :prefix, "
        "use_fy = :use_fy, fy_format = :fy_format, separator = :separator, "
        "use_suffix = :use_suffix, suffix = :suffix, start_number = :start_number, "
        "fy_position = :fy_position WHERE id = 1"));
    q.bindValue(QStringLiteral(":use_prefix"), s.usePrefix);
    q.bindValue(QStringLiteral(":prefix"), s.prefix);
    q.bindValue(QStringLiteral(":use_fy"), s.useFy);
    q.bindValue(QStringLiteral(":fy_format"), s.fyFormat);
    q.bindValue(QStringLiteral(":separator"), s.separator);
    q.bindValue(QStringLiteral(":use_suffix"), s.useSuffix);
    q.bindValue(QStringLiteral(":suffix"), s.suffix);
    q.bindValue(QStringLiteral(":start_number"), s.startNumber);
    q.bindValue(QStringLiteral(":fy_position"), s.fyPosition);
    if (DbResult r = execQuery(q); !r)
        return r;
    // No affected row means there is no row with id 1; this function never creates it.
    if (q.numRowsAffected() < 1)
        return DbResult::failure(
            QStringLiteral("The invoice settings row (id 1) is missing; nothing was saved."));
    return DbResult::success();
}

// "42" gives 42; "", "0", "-3", "4x" and "3000000000" all give 1.
int startNumberFrom(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    return ok && number >= 1 ? number : 1;
}

QString invoicePreview(const InvoiceSettings &s)
{
    // Unticked parts are passed to joinSeries as empty strings.
    const QString prefix = s.usePrefix ? s.prefix.trimmed() : QString();
    const QString suffix = s.useSuffix ? s.suffix.trimmed() : QString();
    // The year part is the chosen format text itself, such as "2026-27", not a year worked out
    // from today.
    const QString year = s.useFy ? s.fyFormat : QString();
    return DocNumber::joinSeries(s.fyPosition, prefix, year,
                                 DocNumber::paddedNumber(s.startNumber), suffix, s.separator);
}

} // namespace UserStore
