#pragma once

#include "common/transaction.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// One entry of the user list.
struct UserListEntry {
    int id = 0;
    QString username;
    bool active = false;
};

// A user as the user panel edits it. `id` is -1 for a new user; an empty
// `password` on an existing user keeps the stored hash.
struct UserRecord {
    int id = -1;
    QString username;
    QString password;
    bool active = false;
};

// One row of the permission table.
struct PagePermission {
    QString page;
    bool allowed = false;
};

// What `bank_details` holds for the panel.
struct BankDetails {
    QString bankName;
    QString accountNo;
    QString ifscCode;
    QString branch;
};

// The invoice_settings columns the panel edits (never current_number).
struct InvoiceSettings {
    bool usePrefix = false;
    QString prefix;
    bool useFy = false;
    QString fyFormat;
    QString separator;
    bool useSuffix = false;
    QString suffix;
    int startNumber = 1;
    QString fyPosition;
};

// The user panel's reads and writes: users, page permissions, passwords, the
// bank block and the invoice-number settings.
namespace UserStore {

// Every user, sorted by name; empty when the statement fails.
QList<UserListEntry> users();
// Name and active flag of one user; the stored password is never read.
std::optional<UserRecord> user(int id);
// Reads the user's permission rows into `allowed`, page to allowed: the one
// read of them, for the login, the core work window and the panel.
DbResult permissions(int userId, QMap<QString, bool> &allowed);
// True when the user exists with the role "admin" (letter case counts).
bool isAdminUser(int id);

// Inserts a new user (role "user") or updates an existing one and sets
// `user.id`. Runs inside the caller's transaction, together with
// writePermissions.
DbResult writeUser(UserRecord &user);
// Replaces all the user's permission rows by `pages`. Runs inside the
// caller's transaction.
DbResult writePermissions(int userId, const QList<PagePermission> &pages);
// Deletes the user and its permission rows in one transaction; the admin
// user is refused.
DbResult deleteUser(int id);

// Stores the hash of `newPassword` for `username` once `currentPassword`
// matches the stored one, whether or not the user is active. Both are taken
// without surrounding white space. Fails with "Current password is
// incorrect." when they do not match.
DbResult changePassword(const QString &username, const QString &currentPassword,
                        const QString &newPassword);

// The first bank_details row.
std::optional<BankDetails> bankDetails();
// The block as the panel shows it: bank_name as stored, then a labelled line
// for each of account number, IFSC and branch that holds text, unless a line
// of the stored block already starts with that label.
QString bankBlock(const BankDetails &bank);
// Writes `text` into bank_name of the first row, inserting the row when
// there is none.
DbResult saveBankText(const QString &text);

// The first invoice_settings row.
std::optional<InvoiceSettings> invoiceSettings();
// Updates the row with id 1; a missing row is an error.
DbResult saveInvoiceSettings(const InvoiceSettings &settings);

// The starting number typed into the panel: a base-10 whole number within
// the signed 32-bit range, at least 1; anything else gives 1.
int startNumberFrom(const QString &text);
// The sample number shown for the settings: the year part is the format's
// own sample text, the number is the starting number.
QString invoicePreview(const InvoiceSettings &settings);

} // namespace UserStore
