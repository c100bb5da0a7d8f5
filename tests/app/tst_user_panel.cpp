/*
 * Tests user_panel, the window for managing users and their page permissions, the bank details
 * text, a user's own password change and the invoice-number settings. Each test starts from a
 * reset database, builds a panel for a given user name and role, drives its widgets by object name
 * through the helpers below, and then checks the prompts caught by PromptRecorder and the rows
 * left in the database. permissionTable and storedPermissions render the on-screen table and the
 * stored rows in the same "page=0/1" form, so the two compare directly.
 */
#include "app/login.h"
#include "app/mainwindow.h"
#include "app/user_panel.h"
#include "app/user_store.h"
#include "common/password.h"
#include "sales/invoice_store.h"
#include "support/launcher.h"
#include "support/opened_windows.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

namespace {
// qFatal ends the whole test run on a missing widget, so a renamed object name is reported at once
// instead of surfacing later as a null pointer.
template <typename T> T *child(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(name);
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

void click(QWidget &w, const char *button) { child<QPushButton>(w, button)->click(); }
void setText(QWidget &w, const char *edit, const QString &text)
{
    child<QLineEdit>(w, edit)->setText(text);
}
QString text(QWidget &w, const char *edit) { return child<QLineEdit>(w, edit)->text(); }

// The permission table as "page=0/1" lines.
QStringList permissionTable(user_panel &p)
{
    auto *table = child<QTableWidget>(p, "permissions_table");
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        // Column 0 holds the page text and column 1 a checkbox cell widget; a row without a box
        // reads as "=0".
        auto *box = qobject_cast<QCheckBox *>(table->cellWidget(r, 1));
        rows << table->item(r, 0)->text() + (box && box->isChecked() ? "=1" : "=0");
    }
    return rows;
}

// Sets the box of every row whose page text matches exactly; a page name that is not in the table
// changes nothing.
void tick(user_panel &p, const QString &page, bool on = true)
{
    auto *table = child<QTableWidget>(p, "permissions_table");
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0)->text() == page)
            qobject_cast<QCheckBox *>(table->cellWidget(r, 1))->setChecked(on);
}

// Clicks the list entry whose text is `entry`.
void selectUser(user_panel &p, const QString &entry)
{
    auto *list = child<QListWidget>(p, "userlist");
    // Exactly one entry must match; none or several end the run, because the test would otherwise
    // act on the wrong user.
    const QList<QListWidgetItem *> found = list->findItems(entry, Qt::MatchExactly);
    if (found.size() != 1)
        qFatal("no list entry %s", qPrintable(entry));
    // Emitting itemClicked drives the panel through the same signal that a mouse click would send.
    emit list->itemClicked(found.first());
}

QStringList listTexts(user_panel &p)
{
    auto *list = child<QListWidget>(p, "userlist");
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// "page=0/1" lines of the stored permission rows, by page name.
QStringList storedPermissions(int userId)
{
    QStringList rows;
    QSqlQuery q(TestDb::db());
    // ORDER BY page_name makes the list alphabetical, which is why expected lists such as
    // {"Expenses=1", "Sales Entry=1"} are written in that order.
    q.prepare("SELECT page_name, is_allowed FROM user_permissions WHERE user_id = :id "
              "ORDER BY page_name");
    q.bindValue(":id", userId);
    q.exec();
    while (q.next())
        rows << q.value(0).toString() + (q.value(1).toBool() ? "=1" : "=0");
    return rows;
}

QStringList allPages(const QStringList &ticked = {})
{
    QStringList rows;
    // Built in PAGE_LIST order, the order of the on-screen table; allPages({"Item Master"}) gives
    // sixteen lines with only "Item Master=1".
    for (const QString &page : user_panel::PAGE_LIST)
        rows << page + (ticked.contains(page) ? "=1" : "=0");
    return rows;
}

QString storedHash(const QString &name)
{
    return TestDb::scalar("SELECT password_hash FROM users WHERE username = :u", {{"u", name}})
        .toString();
}

} // namespace

class TestUserPanel : public QObject {
    Q_OBJECT

private slots:
    // init runs before every test slot, so no user, permission or setting carries over from one
    // test to the next.
    void init() { TestDb::instance().reset(); }

    // The save tests below expect one stored row per entry here, sixteen per user.
    void pageListHoldsTheSixteenPages()
    {
        // Stored permission rows carry these texts; a changed text loses them.
        QCOMPARE(user_panel::PAGE_LIST,
                 (QStringList{"Purchase Entry", "Purchase Payment", "Purchase Payment Statement",
                              "Purchase Order Creation", "Purchase Order List", "Sales Entry",
                              "Sales Main List", "Sales Payment Follow-up",
                              "Sales Payment Statement", "Customer Master", "Supplier Master",
                              "Item Master", "Stock Adjustment", "Outsource", "Expenses",
                              "Salary Slip"}));
    }

    void groupsFollowTheRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("admin");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("user") << "user" << false;
        // The role comparison is exact: "Admin" with a capital letter gets the non-admin view.
        QTest::newRow("other letter case") << "Admin" << false;
    }

    void groupsFollowTheRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, admin);
        TestDb::addUser("admin", "pw", "admin");
        const int clerk = TestDb::addUser("clerk", "pw", "user");
        TEST_EXEC("INSERT INTO bank_details (bank_name) VALUES ('Canara Bank')");
        PromptRecorder prompts;
        user_panel p("someone", role);

        // Four groups appear only for an admin, and three others stay visible for every role.
        for (const char *group : {"groupBox", "groupBox_3", "groupBox_6", "groupBox_7"})
            QVERIFY2(child<QWidget>(p, group)->isHidden() == !admin, group);
        for (const char *group : {"groupBox_4", "groupBox_5", "groupBox_8"})
            QVERIFY2(!child<QWidget>(p, group)->isHidden(), group);
        // The user list and the bank text are filled only for an admin; a non-admin sees both
        // empty.
        QCOMPARE(child<QListWidget>(p, "userlist")->count(), admin ? 2 : 0);
        QCOMPARE(child<QTextEdit>(p, "textEdit")->toPlainText(),
                 admin ? QString("Canara Bank") : QString());
        QCOMPARE(child<QLabel>(p, "label")->text(), QString("User Panel"));
        for (const char *edit : {"passwordEdit", "current_pass_edit", "new_pass_edit",
                                 "confirm_pass_edit"})
            QCOMPARE(child<QLineEdit>(p, edit)->echoMode(), QLineEdit::Password);
        // No user is selected yet, so the permission table is empty and the active box is
        // unchecked.
        QCOMPARE(permissionTable(p), QStringList());
        QVERIFY(!child<QCheckBox>(p, "isActiveCheck")->isChecked());
        if (admin)
            return;

        // The admin slots refuse by themselves, whatever the hidden widgets hold.
        QListWidgetItem stray("clerk");
        stray.setData(Qt::UserRole, clerk);
        QMetaObject::invokeMethod(&p, "onUserSelected", Q_ARG(QListWidgetItem *, &stray));
        QCOMPARE(text(p, "usernameEdit"), QString());
        QMetaObject::invokeMethod(&p, "onAddUser");
        QCOMPARE(permissionTable(p), QStringList());
        setText(p, "usernameEdit", "intruder");
        setText(p, "passwordEdit", "pw");
        click(p, "save_user_btn");
        click(p, "delete_user_btn");
        child<QTextEdit>(p, "textEdit")->setPlainText("Other Bank");
        click(p, "save_bank_btn");
        // Every refused action is silent: no warning, no prompt of any kind, and the users and
        // bank rows stay as they were.
        QCOMPARE(prompts.dump(), QString());
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM users").toInt(), 2);
        QCOMPARE(TestDb::scalar("SELECT string_agg(bank_name, ',') FROM bank_details").toString(),
                 QString("Canara Bank"));
    }

    void newUserIsSavedThenUpdated()
    {
        PromptRecorder prompts;
        user_panel p("admin", "admin");
        click(p, "add_user_btn");
        // Add user fills the table with every page unticked and checks the active box; without
        // this step a new user is saved differently, as a later test shows.
        QCOMPARE(permissionTable(p), allPages());
        QVERIFY(child<QCheckBox>(p, "isActiveCheck")->isChecked());

        setText(p, "usernameEdit", "  ravi ");
        // A password of blanks only counts as empty and gets the warning.
        setText(p, "passwordEdit", "   ");
        click(p, "save_user_btn");
        QCOMPARE(prompts.dump(), QString("warning Error: Please enter username and password."));
        // The password is trimmed before hashing, so " open sesame " later logs in as "open
        // sesame".
        setText(p, "passwordEdit", " open sesame ");
        // A user added behind the panel's back shows up after the save, which means the list is
        // reloaded from the database.
        TestDb::addUser("zed", "pw", "user");
        prompts.clear();

        tick(p, "Sales Entry");
        tick(p, "Expenses");
        click(p, "save_user_btn");
        QCOMPARE(prompts.dump(), QString("information Saved: User saved successfully."));
        const int id = TestDb::scalar("SELECT id FROM users WHERE username = 'ravi'").toInt();
        // A new user is stored with role "user"; the active box given by Add user becomes
        // is_active true.
        QCOMPARE(TestDb::scalar("SELECT role || '|' || is_active FROM users WHERE id = :id",
                                {{"id", id}}).toString(),
                 QString("user|true"));
        QVERIFY(Password::isHash(storedHash("ravi")));
        QVERIFY(Login::check("ravi", "open sesame"));
        // Every listed page gets a row, ticked or not, and only the two ticked pages are allowed.
        QCOMPARE(storedPermissions(id).size(), 16);
        QCOMPARE(storedPermissions(id).filter("=1"), (QStringList{"Expenses=1", "Sales Entry=1"}));
        QCOMPARE(listTexts(p), (QStringList{"ravi", "zed"}));
        // Only the stored name is trimmed to "ravi"; the edit keeps what was typed.
        QCOMPARE(text(p, "usernameEdit"), QString("  ravi "));

        // A second save updates the same user.
        prompts.clear();
        const QString hash = storedHash("ravi");
        setText(p, "usernameEdit", "ravi k");
        child<QCheckBox>(p, "isActiveCheck")->setChecked(false);
        tick(p, "Expenses", false);
        click(p, "save_user_btn");
        QCOMPARE(prompts.dump(), QString("information Saved: User saved successfully."));
        // The second save updates the selected row rather than inserting: the count stays two and
        // the id is unchanged.
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM users").toInt(), 2);
        QCOMPARE(TestDb::scalar("SELECT id FROM users WHERE username = 'ravi k'").toInt(), id);
        QCOMPARE(storedPermissions(id).filter("=1"), QStringList{"Sales Entry=1"});
        // Inactive users are listed with " (Inactive)" after the name, and the list stays sorted
        // by name.
        QCOMPARE(listTexts(p), (QStringList{"ravi k (Inactive)", "zed"}));
        QVERIFY2(storedHash("ravi k") != hash, "the typed password is stored again, freshly hashed");
        QVERIFY(Password::verifyHash(storedHash("ravi k"), "open sesame"));
    }

    void newUserBeforeAddUserGetsNoPages()
    {
        PromptRecorder prompts;
        user_panel p("admin", "admin");
        // Saved without Add user, the active box is still unchecked and the table empty, so the
        // user is stored inactive and with no permission rows.
        setText(p, "usernameEdit", "quick");
        setText(p, "passwordEdit", "pw");
        click(p, "save_user_btn");
        QCOMPARE(prompts.dump(), QString("information Saved: User saved successfully."));
        const int id = TestDb::scalar("SELECT id FROM users WHERE username = 'quick'").toInt();
        QCOMPARE(TestDb::scalar("SELECT is_active FROM users WHERE id = :id", {{"id", id}}).toBool(),
                 false);
        QCOMPARE(storedPermissions(id), QStringList());
    }

    void selectingAUserNeverShowsItsPassword()
    {
        const int admin = TestDb::addUser("admin", "boss pw", "admin");
        const int clerk = TestDb::addUser("clerk", "clerk pw", "user");
        // The fourth argument false makes beta inactive. The clerk gets one row for a page that is
        // not in PAGE_LIST and an explicit FALSE row for Outsource.
        TestDb::addUser("beta", "pw", "user", false);
        TEST_EXEC("INSERT INTO user_permissions (user_id, page_name, is_allowed) VALUES "
                  "(:id, 'Item Master', TRUE), (:id, 'Old Page', TRUE), (:id, 'Outsource', FALSE)",
                  {{"id", clerk}});
        PromptRecorder prompts;
        user_panel p("admin", "admin");
        QCOMPARE(listTexts(p), (QStringList{"admin", "beta (Inactive)", "clerk"}));

        // A password left in the edit is cleared on selecting a user, so a later save cannot put
        // it on that user.
        setText(p, "passwordEdit", "left over");
        selectUser(p, "clerk");
        QCOMPARE(text(p, "usernameEdit"), QString("clerk"));
        QCOMPARE(text(p, "passwordEdit"), QString());
        QVERIFY(child<QCheckBox>(p, "isActiveCheck")->isChecked());
        // Only allowed rows for listed pages are ticked: Outsource stays unticked because it is
        // stored FALSE, and Old Page is not shown at all.
        QCOMPARE(permissionTable(p), allPages({"Item Master"}));

        // Saved with the password left empty: the stored hash stays, the
        // unknown page goes and every listed page gets its row.
        const QString hash = storedHash("clerk");
        click(p, "save_user_btn");
        QCOMPARE(prompts.dump(), QString("information Saved: User saved successfully."));
        QCOMPARE(storedHash("clerk"), hash);
        QCOMPARE(storedPermissions(clerk).size(), 16);
        QVERIFY(!storedPermissions(clerk).join(',').contains("Old Page"));

        // The admin row may be renamed and re-passworded; its role stays.
        selectUser(p, "admin");
        setText(p, "passwordEdit", " new boss ");
        click(p, "save_user_btn");
        QVERIFY(Login::check("admin", "new boss"));
        // The admin's role survives a save from this panel, although users saved here are
        // otherwise stored with role "user".
        QCOMPARE(TestDb::scalar("SELECT role FROM users WHERE id = :id", {{"id", admin}}).toString(),
                 QString("admin"));

        prompts.clear();
        // For an existing user an empty password is accepted, but a name of blanks only still gets
        // the warning.
        setText(p, "usernameEdit", "   ");
        click(p, "save_user_btn");
        QCOMPARE(prompts.dump(), QString("warning Error: Please enter username and password."));
    }

    void failedSavesWriteNothing()
    {
        TestDb::addUser("ravi", "pw", "user");
        PromptRecorder prompts;
        user_panel p("admin", "admin");

        // A duplicate name: the driver's reason, no success box.
        click(p, "add_user_btn");
        setText(p, "usernameEdit", "ravi");
        setText(p, "passwordEdit", "pw2");
        click(p, "save_user_btn");
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().title, QString("Error"));
        // The database's error text is shown in a single Error box, with no success box after it.
        QVERIFY2(prompts.last().text.contains("duplicate"), qPrintable(prompts.dump()));
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM users").toInt(), 1);

        // Permission rows that cannot be written take the user row back with them.
        QVERIFY(TestDb::refuseInserts("user_permissions", "permissions are frozen"));
        prompts.clear();
        setText(p, "usernameEdit", "mala");
        click(p, "save_user_btn");
        QCOMPARE(prompts.titles(), QStringList{"Error"});
        QVERIFY2(prompts.last().text.contains("permissions are frozen"), qPrintable(prompts.dump()));
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM users WHERE username = 'mala'").toInt(), 0);

        // The same for an existing user: neither the new name nor a deletion of
        // its old rows is kept.
        QVERIFY(TestDb::ddl("ALTER TABLE user_permissions DISABLE TRIGGER refuse"));
        const int ravi = TestDb::scalar("SELECT id FROM users WHERE username = 'ravi'").toInt();
        TEST_EXEC("INSERT INTO user_permissions (user_id, page_name, is_allowed) "
                  "VALUES (:id, 'Expenses', TRUE)", {{"id", ravi}});
        QVERIFY(TestDb::ddl("ALTER TABLE user_permissions ENABLE TRIGGER refuse"));
        p.loadUsers();
        selectUser(p, "ravi");
        setText(p, "usernameEdit", "ravi renamed");
        prompts.clear();
        click(p, "save_user_btn");
        QCOMPARE(prompts.titles(), QStringList{"Error"});
        QVERIFY2(prompts.last().text.contains("permissions are frozen"), qPrintable(prompts.dump()));
        QCOMPARE(TestDb::scalar("SELECT username FROM users WHERE id = :id", {{"id", ravi}})
                     .toString(),
                 QString("ravi"));
        // Both the rename and the removal of ravi's old permission row are rolled back, so the
        // Expenses row is still there.
        QCOMPARE(storedPermissions(ravi), QStringList{"Expenses=1"});
    }

    void permissionsAreReadWithoutARowIdAndNeverSavedUnread()
    {
        TestDb::addUser("admin", "pw", "admin");
        const int clerk = TestDb::addUser("clerk", "pw", "user");
        TEST_EXEC("INSERT INTO user_permissions (user_id, page_name, is_allowed) VALUES "
                  "(:id, 'Sales Entry', TRUE), (:id, 'Item Master', TRUE)", {{"id", clerk}});
        // The table as the rows need it: user, page, allowed, and no id of its own.
        QVERIFY(TestDb::ddl("ALTER TABLE user_permissions DROP COLUMN id"));
        PromptRecorder prompts;
        // The panel and Login::pagePermissions have to read the rows by user and page alone, since
        // the id column has been dropped.
        user_panel p("admin", "admin");
        selectUser(p, "clerk");
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(permissionTable(p), allPages({"Sales Entry", "Item Master"}));
        // pagePermissions returns only the stored rows, not one entry for every listed page.
        QCOMPARE(Login::pagePermissions("clerk"),
                 (QMap<QString, bool>{{"Item Master", true}, {"Sales Entry", true}}));

        // A read that fails shows why and leaves nothing that a save could
        // take for "no page allowed".
        QVERIFY(TestDb::ddl("ALTER TABLE user_permissions RENAME TO user_permissions_away"));
        selectUser(p, "clerk");
        QCOMPARE(prompts.titles(), QStringList{"Error"});
        QVERIFY2(prompts.last().text.startsWith("The permissions of this user could not be read"),
                 qPrintable(prompts.dump()));
        // After a failed read the table is left empty, not showing sixteen unticked rows, so it
        // cannot be saved as "nothing allowed".
        QCOMPARE(permissionTable(p), QStringList());
        QVERIFY(TestDb::ddl("ALTER TABLE user_permissions_away RENAME TO user_permissions"));

        prompts.clear();
        setText(p, "usernameEdit", "clerk renamed");
        // With permissions unread, the save gives an Error and changes neither the name nor the
        // stored rows.
        click(p, "save_user_btn");
        QCOMPARE(prompts.titles(), QStringList{"Error"});
        QCOMPARE(storedPermissions(clerk), (QStringList{"Item Master=1", "Sales Entry=1"}));
        QCOMPARE(TestDb::scalar("SELECT username FROM users WHERE id = :id", {{"id", clerk}})
                     .toString(),
                 QString("clerk"));

        // Read again, the user saves as usual.
        prompts.clear();
        // Selecting the user again reads the permissions, and the save then writes all sixteen
        // rows.
        selectUser(p, "clerk");
        tick(p, "Expenses");
        click(p, "save_user_btn");
        QCOMPARE(prompts.dump(), QString("information Saved: User saved successfully."));
        QCOMPARE(storedPermissions(clerk).size(), 16);
        QVERIFY(storedPermissions(clerk).contains("Expenses=1"));
    }

    void deactivatedUserChangesOwnPassword()
    {
        TestDb::addUser("admin", "admin pw", "admin");
        TestDb::addUser("clerk", "old pw", "user");
        PromptRecorder prompts;
        user_panel p("clerk", "user");
        // Deactivated from another workstation while this panel is open.
        TEST_EXEC("UPDATE users SET is_active = FALSE WHERE username = 'clerk'");
        setText(p, "current_pass_edit", "wrong");
        setText(p, "new_pass_edit", "new pw");
        setText(p, "confirm_pass_edit", "new pw");
        click(p, "save_pass_btn");
        // The current password is checked even after the user has been deactivated.
        QCOMPARE(prompts.dump(), QString("warning Error: Current password is incorrect."));

        prompts.clear();
        setText(p, "current_pass_edit", "old pw");
        click(p, "save_pass_btn");
        // The change itself succeeds for an inactive user; only logging in stays refused.
        QCOMPARE(prompts.dump(), QString("information Saved: Password changed successfully."));
        QVERIFY(Password::verifyHash(storedHash("clerk"), "new pw"));
        QVERIFY(!Login::check("clerk", "new pw")); // still inactive: no login
    }

    void deletingUsers()
    {
        TestDb::addUser("admin", "pw", "admin");
        const int clerk = TestDb::addUser("clerk", "pw", "user");
        TEST_EXEC("INSERT INTO user_permissions (user_id, page_name, is_allowed) "
                  "VALUES (:id, 'Expenses', TRUE)", {{"id", clerk}});
        PromptRecorder prompts;
        user_panel p("admin", "admin");

        // With no user selected, Delete only warns.
        click(p, "delete_user_btn");
        QCOMPARE(prompts.dump(), QString("warning Error: Please select a user first."));

        prompts.clear();
        selectUser(p, "admin");
        click(p, "delete_user_btn");
        // The admin row cannot be deleted.
        QCOMPARE(prompts.dump(), QString("warning Error: Cannot delete admin user."));

        prompts.clear();
        selectUser(p, "clerk");
        // answerButton sets the reply to the next question box; No leaves both users in place.
        prompts.answerButton(QMessageBox::No);
        click(p, "delete_user_btn");
        QCOMPARE(prompts.dump(), QString("question Delete: Are you sure you want to delete this user?"));
        QCOMPARE(prompts.last().buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM users").toInt(), 2);

        prompts.clear();
        prompts.answerButton(QMessageBox::Yes);
        click(p, "delete_user_btn");
        // Yes gives the question and then a Deleted box; the user's permission rows go with it.
        QCOMPARE(prompts.titles(), (QStringList{"Delete", "Deleted"}));
        QCOMPARE(prompts.last().text, QString("User deleted."));
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM users WHERE id = :id", {{"id", clerk}}).toInt(),
                 0);
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM user_permissions").toInt(), 0);
        QCOMPARE(listTexts(p), QStringList{"admin"});
        // After a deletion the form and table are cleared and nothing stays selected, so a second
        // Delete warns again.
        QCOMPARE(text(p, "usernameEdit"), QString());
        QCOMPARE(permissionTable(p), QStringList());

        prompts.clear();
        click(p, "delete_user_btn");
        QCOMPARE(prompts.dump(), QString("warning Error: Please select a user first."));
    }

    void passwordChange_data()
    {
        // The stored column is hashed when it starts with "hash:" and inserted as plain text
        // otherwise.
        QTest::addColumn<QString>("stored");  // "hash:..." or a legacy plain value
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("expected");
        // The confirm field of blanks counts as empty. In the mismatch row "new" and "New" differ
        // because the comparison is case-sensitive.
        QTest::newRow("a field empty") << "hash:old pw" << "old pw" << "new" << "  "
                                       << "warning Error: Please fill all password fields.";
        QTest::newRow("mismatch") << "hash:old pw" << "old pw" << "new" << "New"
                                  << "warning Error: New password and confirm password do not match.";
        QTest::newRow("wrong current") << "hash:old pw" << "old" << "new" << "new"
                                       << "warning Error: Current password is incorrect.";
        // Blanks around each field are trimmed before comparing and storing, so " new pw" and "new
        // pw " match and "new pw" then logs in.
        QTest::newRow("hashed, blanks around") << "hash:old pw" << " old pw " << " new pw" << "new pw "
                                               << "information Saved: Password changed successfully.";
        // A legacy plain password stored as it is still counts as the current password.
        QTest::newRow("legacy plain row") << "old pw" << "old pw" << "new pw" << "new pw"
                                          << "information Saved: Password changed successfully.";
        // A new password equal to the old one is accepted.
        QTest::newRow("same as before") << "hash:new pw" << "new pw" << "new pw" << "new pw"
                                        << "information Saved: Password changed successfully.";
    }

    void passwordChange()
    {
        QFETCH(QString, stored);
        QFETCH(QString, current);
        QFETCH(QString, fresh);
        QFETCH(QString, confirm);
        QFETCH(QString, expected);
        // mid(5) removes the five characters of "hash:", so "hash:old pw" stores the hash of "old
        // pw".
        const QString value = stored.startsWith("hash:") ? Password::hash(stored.mid(5)) : stored;
        TEST_EXEC("INSERT INTO users (username, password_hash, role, is_active) "
                  "VALUES ('clerk', :p, 'user', TRUE)", {{"p", value}});
        TestDb::addUser("admin", "admin pw", "admin");
        PromptRecorder prompts;
        // Not an admin, and another user selected elsewhere changes nothing.
        user_panel p("clerk", "user");
        setText(p, "current_pass_edit", current);
        setText(p, "new_pass_edit", fresh);
        setText(p, "confirm_pass_edit", confirm);
        click(p, "save_pass_btn");
        QCOMPARE(prompts.dump(), expected);

        const bool changed = expected.startsWith("information");
        // The current and new password edits are cleared only after a successful change.
        QCOMPARE(text(p, "current_pass_edit").isEmpty(), changed);
        QCOMPARE(text(p, "new_pass_edit").isEmpty(), changed);
        // The admin row, the only other user, must keep its password whatever happens.
        QVERIFY(Login::check("admin", "admin pw"));
        if (changed) {
            QVERIFY(Login::check("clerk", "new pw"));
            // When the new password equals the old, the old one of course still works, so it is
            // checked as refused only when they differ.
            if (current.trimmed() != "new pw")
                QVERIFY(!Login::check("clerk", current));
        }
    }

    void bankTextRoundTrips()
    {
        PromptRecorder prompts;
        // The text holds newlines and a single quote, which must survive storing and reloading
        // unchanged.
        const QString bank = "State Bank of India\nA/c No: 0012 'Current'\nIFSC: SBIN0000123";
        {
            user_panel p("admin", "admin");
            QCOMPARE(child<QTextEdit>(p, "textEdit")->toPlainText(), QString());
            // Blank lines and spaces around the typed text are trimmed on save.
            child<QTextEdit>(p, "textEdit")->setPlainText("\n  " + bank + "  \n");
            click(p, "save_bank_btn");
            QCOMPARE(prompts.dump(), QString("information Saved: Bank details saved."));
        }
        // Two more open-and-save rounds must neither alter the text nor add a second bank row.
        for (int round = 0; round < 2; ++round) {
            user_panel p("admin", "admin");
            QCOMPARE(child<QTextEdit>(p, "textEdit")->toPlainText(), bank);
            click(p, "save_bank_btn");
        }
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM bank_details").toInt(), 1);
        QCOMPARE(TestDb::scalar("SELECT bank_name FROM bank_details").toString(), bank);
    }

    void bankColumnsAreLabelledOnce()
    {
        // The separate columns are shown as extra labelled lines under the bank name; the NULL
        // branch adds no line.
        TEST_EXEC("INSERT INTO bank_details (bank_name, account_no, ifsc_code, branch) "
                  "VALUES ('HDFC Bank', '5010', 'HDFC0001', NULL)");
        PromptRecorder prompts;
        const QString shown = "HDFC Bank\nAccount No: 5010\nIFSC: HDFC0001";
        for (int round = 0; round < 2; ++round) {
            user_panel p("admin", "admin");
            QCOMPARE(child<QTextEdit>(p, "textEdit")->toPlainText(), shown);
            click(p, "save_bank_btn");
        }
        // Saving stores the combined text in bank_name, and reloading it must not label the
        // account and IFSC a second time, even though account_no still holds its value.
        QCOMPARE(TestDb::scalar("SELECT bank_name FROM bank_details").toString(), shown);
        QCOMPARE(TestDb::scalar("SELECT account_no FROM bank_details").toString(), QString("5010"));

        // The user corrected the account line: it is not added a second time.
        const QString edited = "HDFC Bank\nAccount No:  5010 0022\nIFSC: HDFC0001";
        // UserStore::bankBlock takes the text and then the account, IFSC and branch values; the
        // account and IFSC lines already in the text are kept as typed, and only the absent branch
        // is appended as "Branch: Fort".
        QCOMPARE(UserStore::bankBlock({edited, "5010", "HDFC0001", "Fort"}),
                 edited + "\nBranch: Fort");
    }

    void invoicePreviewFollowsTheForm()
    {
        user_panel p("clerk", "user");
        auto *preview = child<QLabel>(p, "preview_lbl");
        // Defaults: prefix INV, year "26-27" after the prefix, separator "/" and the start number
        // 1 padded to four digits.
        QCOMPARE(preview->text(), QString("<b>INV/26-27/0001</b>"));
        QVERIFY(child<QCheckBox>(p, "prefix_check")->isChecked());
        QCOMPARE(text(p, "start_num_edit"), QString("1"));

        auto *separator = child<QComboBox>(p, "separator_combo");
        separator->setCurrentIndex(separator->findText("None"));
        // "None" joins the parts with nothing between them.
        QCOMPARE(preview->text(), QString("<b>INV26-270001</b>"));
        separator->setCurrentIndex(separator->findText("-"));
        child<QComboBox>(p, "fy_format_combo")->setCurrentText("2026-27");
        child<QComboBox>(p, "fy_position_combo")->setCurrentText("As Suffix");
        child<QCheckBox>(p, "suffix_check")->setChecked(true);
        setText(p, "suffix_edit", " R ");
        setText(p, "start_num_edit", "42");
        // Traced: prefix INV, number 42 padded to 0042, suffix " R " trimmed to R, then the year
        // 2026-27 as a suffix after it, all joined by "-".
        QCOMPARE(preview->text(), QString("<b>INV-0042-R-2026-27</b>"));
        setText(p, "prefix_edit", "   ");
        child<QCheckBox>(p, "fy_check")->setChecked(false);
        // A prefix of blanks drops out as if unticked, and with the year unticked only the number
        // and suffix remain.
        QCOMPARE(preview->text(), QString("<b>0042-R</b>"));
        setText(p, "prefix_edit", "<A&B>");
        // The prefix is HTML-escaped inside the bold tags, so "<A&B>" shows literally.
        QCOMPARE(preview->text(), QString("<b>&lt;A&amp;B&gt;-0042-R</b>"));
    }

    void startNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("saved");
        QTest::addColumn<QString>("preview");
        // Anything that is not a whole number from 1 to 2147483647 is saved as 1 and previewed as
        // 0001.
        QTest::newRow("zero") << "0" << 1 << "0001";
        QTest::newRow("negative") << "-5" << 1 << "0001";
        QTest::newRow("a word") << "ten" << 1 << "0001";
        QTest::newRow("empty") << "" << 1 << "0001";
        // 2147483648 is one past the largest 32-bit int, so it falls back to 1 like a word would.
        QTest::newRow("past 32 bits") << "2147483648" << 1 << "0001";
        QTest::newRow("largest") << "2147483647" << 2147483647 << "2147483647";
        // Numbers longer than four digits are shown as they are, without padding or cutting.
        QTest::newRow("five digits") << "12345" << 12345 << "12345";
        QTest::newRow("decimal") << "7.5" << 1 << "0001";
    }

    void startNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(int, saved);
        QFETCH(QString, preview);
        PromptRecorder prompts;
        user_panel p("admin", "admin");
        child<QCheckBox>(p, "prefix_check")->setChecked(false);
        child<QCheckBox>(p, "fy_check")->setChecked(false);
        setText(p, "start_num_edit", typed);
        QCOMPARE(child<QLabel>(p, "preview_lbl")->text(), "<b>" + preview + "</b>");
        click(p, "save_inv_settings_btn");
        QCOMPARE(prompts.dump(), QString("information Saved: Invoice settings saved successfully."));
        QCOMPARE(TestDb::scalar("SELECT start_number FROM invoice_settings WHERE id = 1").toInt(),
                 saved);
        // The edit keeps the typed text even when a different number is saved.
        QCOMPARE(text(p, "start_num_edit"), typed);
    }

    void savedSettingsNumberTheNextInvoice()
    {
        const int fy = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        // The running number comes from current_number and the year's invoices, not from the start
        // number; with current_number 5 and two invoices in the year the proposed number is 0007.
        TEST_EXEC("UPDATE invoice_settings SET current_number = 5");
        for (const char *no : {"A1", "A2"})
            TEST_EXEC("INSERT INTO invoices (invoice_no, fy_id) VALUES (:no, :fy)",
                      {{"no", no}, {"fy", fy}});
        PromptRecorder prompts;
        user_panel p("clerk", "user");
        setText(p, "prefix_edit", " TAX ");
        child<QComboBox>(p, "fy_format_combo")->setCurrentText("2026-2027");
        child<QComboBox>(p, "separator_combo")->setCurrentText("_");
        child<QComboBox>(p, "fy_position_combo")->setCurrentText("Before Prefix");
        child<QCheckBox>(p, "suffix_check")->setChecked(true);
        setText(p, "suffix_edit", "o'k");
        setText(p, "start_num_edit", "900");
        click(p, "save_inv_settings_btn");
        QCOMPARE(prompts.dump(), QString("information Saved: Invoice settings saved successfully."));

        // concat_ws shows the booleans as "t"; the prefix is stored trimmed, the quote in the
        // suffix is kept and current_number stays 5.
        QCOMPARE(TestDb::scalar("SELECT concat_ws('|', use_prefix, prefix, use_fy, fy_format, "
                                "separator, use_suffix, suffix, start_number, current_number, "
                                "fy_position) FROM invoice_settings WHERE id = 1").toString(),
                 QString("t|TAX|t|2026-2027|_|t|o'k|900|5|Before Prefix"));
        // The running number still counts from current_number and the year's invoices.
        QCOMPARE(InvoiceStore::proposeNumber(fy, "26-27"), QString("2026-2027_TAX_0007_o'k"));

        // A new panel loads what was saved; "None" stores an empty separator.
        user_panel again("clerk", "user");
        QCOMPARE(child<QComboBox>(again, "separator_combo")->currentText(), QString("_"));
        QCOMPARE(child<QComboBox>(again, "fy_format_combo")->currentText(), QString("2026-2027"));
        child<QComboBox>(again, "separator_combo")->setCurrentText("None");
        click(again, "save_inv_settings_btn");
        // "None" is stored as an empty string, and the next proposed number then has no
        // separators.
        QCOMPARE(TestDb::scalar("SELECT separator FROM invoice_settings").toString(), QString(""));
        QCOMPARE(InvoiceStore::proposeNumber(fy, "26-27"), QString("2026-2027TAX0007o'k"));
    }

    void storedSettingsThatMatchNoItem()
    {
        // Stored values that match no combo item fall back to the first items; "after prefix"
        // differs in letter case, and NULL gives an unchecked prefix and an empty start edit.
        TEST_EXEC("UPDATE invoice_settings SET fy_format = '2026-28', separator = '', "
                  "fy_position = 'after prefix', start_number = NULL, use_prefix = NULL");
        user_panel p("admin", "admin");
        QCOMPARE(child<QComboBox>(p, "fy_format_combo")->currentText(), QString("26-27"));
        QCOMPARE(child<QComboBox>(p, "separator_combo")->currentText(), QString("None"));
        QCOMPARE(child<QComboBox>(p, "fy_position_combo")->currentText(), QString("Before Prefix"));
        QCOMPARE(text(p, "start_num_edit"), QString());
        QVERIFY(!child<QCheckBox>(p, "prefix_check")->isChecked());
        // The empty start number previews as 0001, after "26-27" with no separator and no prefix.
        QCOMPARE(child<QLabel>(p, "preview_lbl")->text(), QString("<b>26-270001</b>"));
    }

    void settingsSaveFailures()
    {
        PromptRecorder prompts;
        user_panel p("admin", "admin");
        // The settings row is deleted after the panel has loaded, so only the save sees it
        // missing.
        TEST_EXEC("DELETE FROM invoice_settings");
        setText(p, "start_num_edit", "9");
        click(p, "save_inv_settings_btn");
        // A single Error box names the missing row; no success box follows.
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().title, QString("Error"));
        QCOMPARE(prompts.last().text,
                 QString("The invoice settings row (id 1) is missing; nothing was saved."));
    }

    void launcherOpensThePanel()
    {
        TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        TestDb::addUser("clerk", "pw", "user");
        TempProgramFolder folder;
        PromptRecorder prompts;
        MainWindow w;
        // The clerk logs in through the launcher, whose settings button opens the panel for that
        // user.
        typeLogin(w, "clerk", "pw");

        const auto panelsNow = [] { return OpenedWindows::topLevel<user_panel>(); };
        QCOMPARE(panelsNow().size(), 0);
        // Each click opens a new top-level panel, maximised and built with the logged-in user's
        // name and role.
        w.findChild<QPushButton *>("settings_btn")->click();
        QCOMPARE(panelsNow().size(), 1);
        QPointer<user_panel> panel = panelsNow().first();
        QCOMPARE(panel->windowTitle(), QString("User Panel"));
        QVERIFY(panel->windowState().testFlag(Qt::WindowMaximized));
        QVERIFY(panel->isVisible());
        QVERIFY2(child<QWidget>(*panel, "groupBox_3")->isHidden(), "opened with the clerk's role");

        // The handed-over name is the one whose password changes.
        setText(*panel, "current_pass_edit", "pw");
        setText(*panel, "new_pass_edit", "pw2");
        setText(*panel, "confirm_pass_edit", "pw2");
        click(*panel, "save_pass_btn");
        QVERIFY(Login::check("clerk", "pw2"));

        QVERIFY(panel->close());
        // Processing deferred deletions after close shows the panel is not deleted on closing,
        // since the QPointer still holds it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(panel, "kept after closing");

        w.findChild<QPushButton *>("settings_btn")->click();
        QCOMPARE(panelsNow().size(), 2);
        // A second click opens another panel beside the kept one, so both are deleted here by
        // hand.
        qDeleteAll(panelsNow());
    }
};

KORVANE_TEST(TestUserPanel)
#include "tst_user_panel.moc"
