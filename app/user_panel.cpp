/*
 * Builds the settings panel from its designer form and wires each button to a slot that reads the
 * form, calls a UserStore function and reports the outcome with a prompt. The role given at
 * construction decides what is shown and loaded: admin-only groups are hidden for other roles, and
 * the user, permission and bank slots return at once for them. selectedUserId and permissionsRead
 * carry state between clicks: selecting a user or pressing add sets them, and saving or deleting
 * reads them. Every change to an invoice field redraws the preview from the unsaved form.
 */
#include "app/user_panel.h"
#include "ui_user_panel.h"

#include "app/pages.h"
#include "common/line_text.h"
#include "common/prompt.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QListWidgetItem>

// Filled once from Pages::all(), so the table lists the same names, in the same order, as the rest
// of the program.
const QStringList user_panel::PAGE_LIST = Pages::all();

namespace {
const QString kError = QStringLiteral("Error");

// Selects the first item whose data equals `value`; otherwise the combo
// keeps its current item.
void selectByData(QComboBox *combo, const QString &value)
{
    // Searches the value fillCombo stored under Qt::UserRole, not the shown text, with exact
    // case-sensitive matching.
    const int index = combo->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

// Each pair is shown text, then the value stored under Qt::UserRole that selectByData and
// formInvoiceSettings read back.
void fillCombo(QComboBox *combo, const QList<QPair<QString, QString>> &items)
{
    combo->clear();
    for (const auto &[text, value] : items)
        combo->addItem(text, value);
}

// Items stored as their own texts.
QList<QPair<QString, QString>> sameValues(const QStringList &texts)
{
    QList<QPair<QString, QString>> items;
    for (const QString &t : texts)
        items.append({t, t});
    return items;
}
} // namespace

user_panel::user_panel(const QString &username, const QString &role, QWidget *parent)
    : QWidget(parent), ui(new Ui::user_panel), username(username), role(role)
{
    // Must run first: every line below reaches its widgets through ui.
    ui->setupUi(this);

    // Column 0 holds the page name as an item and column 1 a checkbox widget; savePermissions
    // reads them back in this layout.
    ui->permissions_table->setColumnCount(2);
    ui->permissions_table->setHorizontalHeaderLabels(
        {QStringLiteral("Page"), QStringLiteral("Allow")});
    ui->permissions_table->horizontalHeader()->setStretchLastSection(true);
    ui->permissions_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Page names cannot be edited, so they stay exactly as PAGE_LIST spells them; ticks go through
    // the checkbox widgets instead.
    ui->permissions_table->setEditTriggers(QAbstractItemView::NoEditTriggers);

    for (QLineEdit *edit : {ui->passwordEdit, ui->current_pass_edit, ui->new_pass_edit,
                            ui->confirm_pass_edit})
        edit->setEchoMode(QLineEdit::Password);

    // Each format is stored as its own text, which is what gets saved and shown in the preview.
    fillCombo(ui->fy_format_combo, sameValues({QStringLiteral("26-27"), QStringLiteral("2026-27"),
                                               QStringLiteral("2026"),
                                               QStringLiteral("2026-2027")}));
    // Text and value agree except for None, whose value is an empty string, so choosing None saves
    // no separator.
    fillCombo(ui->separator_combo,
              {{QStringLiteral("/"), QStringLiteral("/")},
               {QStringLiteral("-"), QStringLiteral("-")},
               {QStringLiteral("_"), QStringLiteral("_")},
               {QStringLiteral("."), QStringLiteral(".")},
               {QStringLiteral("None"), QString()}});
    fillCombo(ui->fy_position_combo,
              sameValues({QStringLiteral("Before Prefix"), QStringLiteral("After Prefix"),
                          QStringLiteral("Before Number"), QStringLiteral("After Number"),
                          QStringLiteral("As Suffix")}));

    // Hides the admin-only groups before loading; the loads check the role again themselves.
    setAdminMode(isAdmin());

    loadUsers();
    loadBankDetails();
    loadInvoiceSettings();

    // Connected after loading, so that loading does not redraw the preview per field.
    connect(ui->userlist, &QListWidget::itemClicked, this, &user_panel::onUserSelected);
    connect(ui->add_user_btn, &QPushButton::clicked, this, &user_panel::onAddUser);
    connect(ui->save_user_btn, &QPushButton::clicked, this, &user_panel::onSaveUser);
    connect(ui->delete_user_btn, &QPushButton::clicked, this, &user_panel::onDeleteUser);
    connect(ui->save_pass_btn, &QPushButton::clicked, this, &user_panel::onSavePassword);
    connect(ui->save_bank_btn, &QPushButton::clicked, this, &user_panel::onSaveBankDetails);
    // Each of the nine inputs formInvoiceSettings reads is connected, so the preview follows every
    // unsaved edit.
    for (QCheckBox *box : {ui->prefix_check, ui->fy_check, ui->suffix_check})
        connect(box, &QCheckBox::toggled, this, &user_panel::updateInvoicePreview);
    for (QLineEdit *edit : {ui->prefix_edit, ui->suffix_edit, ui->start_num_edit})
        connect(edit, &QLineEdit::textChanged, this, &user_panel::updateInvoicePreview);
    for (QComboBox *combo : {ui->fy_format_combo, ui->separator_combo, ui->fy_position_combo})
        connect(combo, &QComboBox::currentIndexChanged, this, &user_panel::updateInvoicePreview);
    connect(ui->save_inv_settings_btn, &QPushButton::clicked, this,
            &user_panel::saveInvoiceSettings);
}

// Only the ui struct is deleted here; the widgets setupUi created are children of the panel.
user_panel::~user_panel() { delete ui; }

// Exact, case-sensitive match on the role given at construction: "Admin" counts as not admin.
bool user_panel::isAdmin() const { return role == QLatin1String("admin"); }

void user_panel::setAdminMode(bool admin)
{
    ui->groupBox_3->setVisible(admin);
    ui->groupBox->setVisible(admin);
    ui->groupBox_6->setVisible(admin);
    ui->groupBox_7->setVisible(admin);
    ui->groupBox_5->setVisible(true);
}

// ---- users and permissions (admin only) ------------------------------------

void user_panel::loadUsers()
{
    // Cleared before the role check, so a non-admin always sees an empty list.
    ui->userlist->clear();
    if (!isAdmin())
        return;
    for (const UserListEntry &u : UserStore::users()) {
        // The shown text can carry the inactive marker, so onUserSelected reads the id from
        // Qt::UserRole rather than the text.
        auto *item = new QListWidgetItem(
            u.active ? u.username : u.username + QStringLiteral(" (Inactive)"), ui->userlist);
        item->setData(Qt::UserRole, u.id);
    }
}

void user_panel::fillPermissionTable(const QMap<QString, bool> &allowed)
{
    // Rows follow PAGE_LIST, not the stored rows: a stored page missing from the list is not
    // shown, and since writePermissions replaces every row, the next save drops it.
    ui->permissions_table->setRowCount(0);
    for (const QString &page : PAGE_LIST) {
        const int row = ui->permissions_table->rowCount();
        ui->permissions_table->insertRow(row);
        ui->permissions_table->setItem(row, 0, new QTableWidgetItem(page));
        auto *box = new QCheckBox;
        // A page with no stored row shows unticked, the same as a stored false.
        box->setChecked(allowed.value(page, false));
        ui->permissions_table->setCellWidget(row, 1, box);
    }
}

void user_panel::loadPermissions(int userId)
{
    if (!isAdmin())
        return;
    QMap<QString, bool> allowed;
    const DbResult read = UserStore::permissions(userId, allowed);
    // savePermissions refuses to write while this is false.
    permissionsRead = bool(read);
    if (!read) {
        // Unticked boxes here would read as "nothing allowed" and be saved so.
        ui->permissions_table->setRowCount(0);
        Prompt::warning(this, kError,
                        QStringLiteral("The permissions of this user could not be read:\n")
                            + read.error);
        return;
    }
    fillPermissionTable(allowed);
}

DbResult user_panel::savePermissions(int userId)
{
    // Failing here means onSaveUser never reaches its commit, so the user row written just before
    // is not committed either.
    if (!permissionsRead)
        return DbResult::failure(QStringLiteral(
            "The permissions of this user could not be read, so they were not saved. "
            "Click the user again to read them."));
    QList<PagePermission> pages;
    for (int row = 0; row < ui->permissions_table->rowCount(); ++row) {
        const QTableWidgetItem *item = ui->permissions_table->item(row, 0);
        const auto *box = qobject_cast<QCheckBox *>(ui->permissions_table->cellWidget(row, 1));
        // A missing item or checkbox gives an empty page name or false.
        pages.append({item ? item->text() : QString(), box && box->isChecked()});
    }
    return UserStore::writePermissions(userId, pages);
}

void user_panel::onUserSelected(QListWidgetItem *item)
{
    if (!isAdmin() || !item)
        return;
    // Later saves and deletes act on this id.
    selectedUserId = item->data(Qt::UserRole).toInt();
    // The stored password is never put into the form: an empty field keeps it.
    ui->passwordEdit->clear();
    // When the row cannot be read, name and active keep their previous contents while the
    // permissions still load.
    if (const std::optional<UserRecord> u = UserStore::user(selectedUserId)) {
        LineText::set(ui->usernameEdit, u->username);
        ui->isActiveCheck->setChecked(u->active);
    }
    loadPermissions(selectedUserId);
}

void user_panel::onAddUser()
{
    if (!isAdmin())
        return;
    ui->usernameEdit->clear();
    ui->passwordEdit->clear();
    ui->isActiveCheck->setChecked(true);
    // -1 makes writeUser insert and makes onSaveUser require a password.
    selectedUserId = -1;
    // An empty table is intended for a new user, so saving is allowed even after an earlier failed
    // read.
    permissionsRead = true;
    fillPermissionTable({});
    ui->usernameEdit->setFocus();
}

void user_panel::onSaveUser()
{
    if (!isAdmin())
        return;
    UserRecord user;
    user.id = selectedUserId;
    user.username = ui->usernameEdit->text().trimmed();
    // An empty result on an existing user keeps the stored hash.
    user.password = ui->passwordEdit->text().trimmed();
    user.active = ui->isActiveCheck->isChecked();
    // A new user (id -1) needs name and password; an existing one only a name.
    if (user.username.isEmpty() || (user.id == -1 && user.password.isEmpty())) {
        Prompt::warning(this, kError, QStringLiteral("Please enter username and password."));
        return;
    }

    DbResult r;
    {
        // User and permission rows share one transaction; commit is reached only when the start,
        // writeUser and savePermissions all succeeded.
        TransactionGuard tx;
        r = tx.started() ? UserStore::writeUser(user) : DbResult::failure(tx.startError());
        // For a new user, user.id now holds the id writeUser set, so the permissions go to the new
        // row.
        if (r)
            r = savePermissions(user.id);
        if (r)
            r = tx.commit();
    }
    if (!r) {
        Prompt::warning(this, kError, r.error);
        return;
    }
    // The form keeps its contents; a further save updates this user.
    selectedUserId = user.id;
    Prompt::information(this, QStringLiteral("Saved"), QStringLiteral("User saved successfully."));
    // Reloading clears the list's selection; selectedUserId still holds the saved user.
    loadUsers();
}

void user_panel::onDeleteUser()
{
    if (!isAdmin())
        return;
    if (selectedUserId == -1) {
        Prompt::warning(this, kError, QStringLiteral("Please select a user first."));
        return;
    }
    // Refused without asking; deleteUser checks the role again under a row lock.
    if (UserStore::isAdminUser(selectedUserId)) {
        Prompt::warning(this, kError, QStringLiteral("Cannot delete admin user."));
        return;
    }
    if (Prompt::question(this, QStringLiteral("Delete"),
                         QStringLiteral("Are you sure you want to delete this user?"))
        != QMessageBox::Yes)
        return;
    if (const DbResult r = UserStore::deleteUser(selectedUserId); !r) {
        Prompt::warning(this, kError, r.error);
        return;
    }
    Prompt::information(this, QStringLiteral("Deleted"), QStringLiteral("User deleted."));
    // With no selection, a further delete warns and a further save inserts a new user.
    selectedUserId = -1;
    ui->usernameEdit->clear();
    ui->passwordEdit->clear();
    ui->permissions_table->setRowCount(0);
    loadUsers();
}

// ---- own password (everyone) -----------------------------------------------

void user_panel::onSavePassword()
{
    // A password of only spaces counts as empty.
    const QString current = ui->current_pass_edit->text().trimmed();
    const QString fresh = ui->new_pass_edit->text().trimmed();
    const QString confirm = ui->confirm_pass_edit->text().trimmed();
    if (current.isEmpty() || fresh.isEmpty() || confirm.isEmpty()) {
        Prompt::warning(this, kError, QStringLiteral("Please fill all password fields."));
        return;
    }
    if (fresh != confirm) {
        Prompt::warning(this, kError,
                        QStringLiteral("New password and confirm password do not match."));
        return;
    }
    // Acts on the username given at construction, for any role; UserStore checks the current
    // password.
    if (const DbResult r = UserStore::changePassword(username, current, fresh); !r) {
        Prompt::warning(this, kError, r.error);
        return;
    }
    Prompt::information(this, QStringLiteral("Saved"),
                        QStringLiteral("Password changed successfully."));
    // Cleared only after success, so a failed attempt can be corrected in place.
    ui->current_pass_edit->clear();
    ui->new_pass_edit->clear();
    ui->confirm_pass_edit->clear();
}

// ---- bank block (admin only) -----------------------------------------------

void user_panel::loadBankDetails()
{
    if (!isAdmin())
        return;
    // With no bank row the edit keeps its designer contents.
    if (const std::optional<BankDetails> bank = UserStore::bankDetails())
        ui->textEdit->setPlainText(UserStore::bankBlock(*bank));
}

void user_panel::onSaveBankDetails()
{
    if (!isAdmin())
        return;
    // The whole trimmed block goes into bank_name only; no other bank column is written.
    if (const DbResult r = UserStore::saveBankText(ui->textEdit->toPlainText().trimmed()); !r) {
        Prompt::warning(this, kError, r.error);
        return;
    }
    Prompt::information(this, QStringLiteral("Saved"), QStringLiteral("Bank details saved."));
}

// ---- invoice-number settings (everyone) ------------------------------------

void user_panel::loadInvoiceSettings()
{
    // With no settings row the form keeps its defaults; the preview below is drawn either way.
    if (const std::optional<InvoiceSettings> s = UserStore::invoiceSettings()) {
        ui->prefix_check->setChecked(s->usePrefix);
        LineText::set(ui->prefix_edit, s->prefix);
        ui->fy_check->setChecked(s->useFy);
        // After fillCombo each combo sits on its first item, so a stored value matching no item
        // leaves it there.
        selectByData(ui->fy_format_combo, s->fyFormat);
        selectByData(ui->separator_combo, s->separator);
        ui->suffix_check->setChecked(s->useSuffix);
        LineText::set(ui->suffix_edit, s->suffix);
        // A NULL start number reads as 0 and shows as an empty edit; the panel
        // never stores a number below 1.
        LineText::set(ui->start_num_edit,
                      s->startNumber > 0 ? QString::number(s->startNumber) : QString());
        selectByData(ui->fy_position_combo, s->fyPosition);
    }
    // Needed because the change signals are connected only after this load.
    updateInvoicePreview();
}

InvoiceSettings user_panel::formInvoiceSettings() const
{
    InvoiceSettings s;
    s.usePrefix = ui->prefix_check->isChecked();
    s.prefix = ui->prefix_edit->text().trimmed();
    s.useFy = ui->fy_check->isChecked();
    // For the format and position combos text equals value; the separator needs currentData
    // because None stores an empty string.
    s.fyFormat = ui->fy_format_combo->currentText();
    s.separator = ui->separator_combo->currentData().toString();
    s.useSuffix = ui->suffix_check->isChecked();
    s.suffix = ui->suffix_edit->text().trimmed();
    // An empty edit, "0", "-5" or "12a" all give 1, so the number is never below 1.
    s.startNumber = UserStore::startNumberFrom(ui->start_num_edit->text());
    s.fyPosition = ui->fy_position_combo->currentText();
    return s;
}

void user_panel::saveInvoiceSettings()
{
    if (const DbResult r = UserStore::saveInvoiceSettings(formInvoiceSettings()); !r) {
        Prompt::warning(this, kError, r.error);
        return;
    }
    Prompt::information(this, QStringLiteral("Saved"),
                        QStringLiteral("Invoice settings saved successfully."));
    updateInvoicePreview();
}

void user_panel::updateInvoicePreview()
{
    // Escaped before going into bold markup, so a prefix such as <A> shows as text instead of
    // being read as a tag.
    ui->preview_lbl->setText(QStringLiteral("<b>%1</b>")
                                 .arg(UserStore::invoicePreview(formInvoiceSettings())
                                          .toHtmlEscaped()));
}
