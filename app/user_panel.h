#pragma once

#include "app/user_store.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidgetItem;

QT_BEGIN_NAMESPACE
namespace Ui {
class user_panel;
}
QT_END_NAMESPACE

// Users and their page permissions, the logged-in user's password, the
// company's bank block and the invoice-number settings. Only the role
// "admin" works with users and the bank block.
class user_panel : public QWidget {
    Q_OBJECT

public:
    // The pages a permission row can name, in the order the panel lists them.
    static const QStringList PAGE_LIST;

    user_panel(const QString &username, const QString &role, QWidget *parent = nullptr);
    ~user_panel() override;

    void setAdminMode(bool admin);
    void loadUsers();
    void loadPermissions(int userId);
    // Writes the permission table's rows for the user; runs inside the
    // transaction that saves the user.
    DbResult savePermissions(int userId);
    void loadBankDetails();
    void loadInvoiceSettings();
    void saveInvoiceSettings();
    void updateInvoicePreview();

private slots:
    void onUserSelected(QListWidgetItem *item);
    void onAddUser();
    void onSaveUser();
    void onDeleteUser();
    void onSavePassword();
    void onSaveBankDetails();

private:
    bool isAdmin() const;
    // Fills the permission table with PAGE_LIST, ticking the allowed pages.
    void fillPermissionTable(const QMap<QString, bool> &allowed);
    // The invoice settings as the form holds them.
    InvoiceSettings formInvoiceSettings() const;

    Ui::user_panel *ui;
    QString username;
    QString role;
    int selectedUserId = -1;
    // False after the selected user's permissions could not be read: a save
    // would otherwise write the empty table as "nothing allowed".
    bool permissionsRead = true;
};
