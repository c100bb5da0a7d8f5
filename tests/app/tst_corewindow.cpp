/*
 * Tests the core window: its title and menus, which menus and entries a role and permission map
 * leave visible, that each menu entry opens its work window or stays disabled, and how opening and
 * closing work windows hides and reloads the dashboard. Lookups go by object name through small
 * helpers. TestWindows supplies a factory that builds plain widgets and records, per window, the
 * year id, the year label and whether the dashboard was already hidden. ReplacedEntries installs
 * that factory behind named entries through the static CoreWindow::replaceWorkWindowFactory and
 * clears it on destruction, so each replacement lasts for one test's scope. The last test reaches
 * core windows through the launcher's login and core button.
 */
#include "app/corewindow.h"
#include "app/mainwindow.h"
#include "support/launcher.h"
#include "support/opened_windows.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using OpenedWindows::closeAndDelete;
using OpenedWindows::openedBy;

// Every entry that opens a work window, with the title it must carry.
const QList<QPair<QString, QString>> kEntries = {
    {"actionPurchase_Entry_2", "Purchase Entry"},
    {"actionSupplier_Master", "Supplier Master"},
    {"actionItem_Master", "Item Master"},
    {"actionStock_Entry", "Stock Adjustment"},
    {"actionSupplier_Payment_Statment", "Supplier Payment Statement"},
    {"actionPurchase_Order_Creation", "Purchase Order Creation"},
    {"actionPO_List", "Purchase Order List And Monitoring"},
    {"actionInvoice_Creation", "Sales Entry"},
    {"actionCustomer_Master", "Customer Master"},
    {"actionInvoices_Main_List", "Sales Invoices Main List"},
    {"actionCustomer_Payment_Statement", "Customer Payment Statement"},
    {"actionEstimation_and_list", "Sales Estimation"},
    {"actionStock_Report", "Stock Report"},
    {"actionGSTR1_Report", "GSTR1 Report"},
    {"actionGSTR3B_Report", "GSTR3B Report"},
    {"actionHSN_Summary", "HSN Summary Report"},
};

// The order here is the order shownMenus reports, so each expected menu list in
// menuVisibility_data must follow it.
const QStringList kMenus = {"menuPurchase", "menuSales", "menuInventory", "menuMasters",
                            "menuReport"};
// The entries in menu order.
const QStringList kMenuEntries = {
    "actionPurchase_Order_Creation", "actionPO_List", "actionPurchase_Entry_2",
    "actionSupplier_Payments_Tracking_2", "actionSupplier_Payment_Statment",
    "actionInvoice_Creation", "actionInvoices_Main_List", "actionCustomer_Payment_Follow_up",
    "actionCustomer_Payment_Statement", "actionEstimation_and_list", "actionStock_Entry",
    "actionStock_Report", "actionItem_Master", "actionCustomer_Master", "actionSupplier_Master",
    "actionGSTR1_Report", "actionGSTR3B_Report", "actionHSN_Summary"};
// Entries no permission hides.
const QStringList kUngated = {"actionEstimation_and_list", "actionStock_Report",
                              "actionGSTR1_Report", "actionGSTR3B_Report", "actionHSN_Summary"};

// Gives null when no action has that name; only titleMenusAndAdmin checks for that, every other
// caller dereferences at once.
QAction *action(const QWidget &w, const QString &name) { return w.findChild<QAction *>(name); }

// Assumes every menu in kMenus exists in the window, and reports the visible ones in kMenus order,
// not window order.
QStringList shownMenus(const CoreWindow &w)
{
    QStringList shown;
    for (const QString &name : kMenus)
        if (w.findChild<QMenu *>(name)->menuAction()->isVisible())
            shown << name;
    return shown;
}

// Reports visible entries in kMenuEntries order, so the result compares directly with the list
// menuVisibility builds in that same order.
QStringList shownEntries(const CoreWindow &w)
{
    QStringList shown;
    for (const QString &name : kMenuEntries)
        if (action(w, name)->isVisible())
            shown << name;
    return shown;
}

// A stand-in work window that remembers what it was built with.
struct TestWindows {
    // One record per window the factory has built, in build order, so built.last() is always the
    // window from the latest trigger.
    struct Built {
        // QPointer turns null once the window is deleted, which is how the tests confirm that
        // closeAndDelete took effect.
        QPointer<QWidget> window;
        int fyId;
        QString fyLabel;
        // Captured while the factory runs, so true proves the core window hid its dashboard before
        // asking for the work window.
        bool dashboardHidden;
    };
    QList<Built> built;
    // Must be set after the core window exists and before any trigger; while it is null, every
    // record gets dashboardHidden false.
    const CoreWindow *core = nullptr;

    CoreWindow::WorkWindowFactory factory()
    {
        // Captures this, so the TestWindows object must outlive every trigger of an entry that
        // uses this factory.
        return [this](int fyId, const QString &fyLabel) {
            auto *window = new QWidget;
            // The placeholder title lets a test prove the core window sets the entry's own title
            // after the factory returns.
            window->setWindowTitle("Form");
            const bool hidden = core && core->findChild<QWidget *>("centralwidget")->isHidden();
            built.append({window, fyId, fyLabel, hidden});
            return window;
        };
    }
};

// Puts the test factory behind the given entries for the test's lifetime.
struct ReplacedEntries {
    QStringList names;
    ReplacedEntries(const QStringList &entries, const CoreWindow::WorkWindowFactory &make)
        : names(entries)
    {
        for (const QString &name : names)
            CoreWindow::replaceWorkWindowFactory(name, make);
    }
    // An empty factory removes the replacement, so later tests get the real windows again; the
    // destructor also runs when a failed QVERIFY returns early.
    ~ReplacedEntries()
    {
        for (const QString &name : names)
            CoreWindow::replaceWorkWindowFactory(name, {});
    }
};

QString salesCard(const CoreWindow &w) { return w.findChild<QLabel *>("lblTotalSales")->text(); }

// The total, as text, doubles as the invoice number, so 100 is stored under number "100"; the
// result is whether the insert ran.
bool addInvoice(int fy, double total)
{
    return TestDb::exec("INSERT INTO invoices (invoice_no, fy_id, date, grand_total) "
                        "VALUES (:no, :fy, '2026-05-01', :t)",
                        {{"no", QString::number(total)}, {"fy", fy}, {"t", total}});
}

} // namespace

class TestCoreWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and before each data row of menuVisibility, so every case
    // starts from an empty database.
    void init() { TestDb::instance().reset(); }

    void titleMenusAndAdmin()
    {
        // The title joins the user name and the year label; the permission map passed here has no
        // effect for the admin role.
        CoreWindow w(7, "26-27", "admin", "admin", {{"Item Master", true}});
        QCOMPARE(w.windowTitle(), QString("Core — admin | FY: 26-27"));
        QVERIFY(w.isWindow());
        QVERIFY(w.windowState().testFlag(Qt::WindowMaximized));
        QStringList captions;
        for (const QString &name : kMenus)
            captions << w.findChild<QMenu *>(name)->title();
        QCOMPARE(captions, QStringList({"Purchase", "Sales", "Inventory", "Masters", "Report"}));
        // The three spare actions sit in no menu.
        for (const char *spare : {"actionPurchase_Entry", "actionSupplier_Payments_Tracking",
                                  "actionSupplier_Payment_Statement"})
            QVERIFY2(action(w, spare) && action(w, spare)->associatedObjects().isEmpty(), spare);
    }

    // Only the exact role "admin" sees every menu; for other roles the Report menu always shows,
    // because its entries are ungated. The entries column lists only the gated entries expected;
    // menuVisibility adds the ungated ones itself.
    void menuVisibility_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QVariantMap>("pages");
        QTest::addColumn<QStringList>("menus");
        QTest::addColumn<QStringList>("entries"); // besides the ungated ones

        // Takes the ungated entries and the two follow-up and tracking entries out of the full
        // list, so even admin is expected never to see those two.
        QStringList allGated = kMenuEntries;
        for (const QString &name : kUngated + QStringList{"actionSupplier_Payments_Tracking_2",
                                                          "actionCustomer_Payment_Follow_up"})
            allGated.removeAll(name);
        const QStringList reportOnly = {"menuReport"};

        QTest::newRow("admin, empty map") << "admin" << QVariantMap() << kMenus << allGated;
        // A map allowing one page and denying another still yields everything for admin, so the
        // map is not consulted for that role.
        QTest::newRow("admin, a map that allows little")
            << "admin" << QVariantMap{{"Item Master", true}, {"Sales Entry", false}} << kMenus
            << allGated;
        // The role match is case-sensitive: these spellings get only what an ordinary user with no
        // permissions gets.
        QTest::newRow("Admin is not admin") << "Admin" << QVariantMap() << reportOnly << QStringList();
        QTest::newRow("ADMIN is not admin") << "ADMIN" << QVariantMap() << reportOnly << QStringList();
        QTest::newRow("every page false")
            << "user"
            << QVariantMap{{"Purchase Entry", false}, {"Sales Entry", false},
                           {"Stock Adjustment", false}, {"Customer Master", false}}
            << reportOnly << QStringList();
        // An entry can show while its own menu stays hidden, so menu visibility is not derived
        // from the visibility of its entries.
        QTest::newRow("PO list alone: menu hidden")
            << "user" << QVariantMap{{"Purchase Order List", true}} << reportOnly
            << QStringList{"actionPO_List"};
        QTest::newRow("sales statement alone: menu hidden")
            << "user" << QVariantMap{{"Sales Payment Statement", true}} << reportOnly
            << QStringList{"actionCustomer_Payment_Statement"};
        // This permission shows the Sales menu, yet the follow-up entry itself stays hidden and
        // the menu holds only the ungated estimate.
        QTest::newRow("follow-up alone: Sales with the estimate only")
            << "user" << QVariantMap{{"Sales Payment Follow-up", true}}
            << QStringList{"menuSales", "menuReport"} << QStringList();
        // A permission name that matches no entry leaves the result as if the map were empty.
        QTest::newRow("purchase payment statement changes nothing")
            << "user" << QVariantMap{{"Purchase Payment Statement", true}} << reportOnly
            << QStringList();
        // The "Purchase Payment" permission shows the Purchase menu and only the supplier
        // statement entry in it.
        QTest::newRow("purchase payment opens the supplier statement")
            << "user" << QVariantMap{{"Purchase Payment", true}}
            << QStringList{"menuPurchase", "menuReport"}
            << QStringList{"actionSupplier_Payment_Statment"};
        QTest::newRow("item master without stock adjustment")
            << "user" << QVariantMap{{"Item Master", true}} << QStringList{"menuMasters", "menuReport"}
            << QStringList{"actionItem_Master"};
        // The "Outsource" key has no entry here and changes nothing visible; each allowed page
        // turns on its own entry and its menu.
        QTest::newRow("a mix")
            << "user"
            << QVariantMap{{"Sales Entry", true}, {"Stock Adjustment", true},
                           {"Customer Master", true}, {"Purchase Order Creation", true},
                           {"Outsource", true}}
            << QStringList{"menuPurchase", "menuSales", "menuInventory", "menuMasters", "menuReport"}
            << QStringList{"actionPurchase_Order_Creation", "actionInvoice_Creation",
                           "actionStock_Entry", "actionCustomer_Master"};
    }

    void menuVisibility()
    {
        QFETCH(QString, role);
        QFETCH(QVariantMap, pages);
        QFETCH(QStringList, menus);
        QFETCH(QStringList, entries);
        // The constructor takes a QMap of bools, while test data carries a QVariantMap, so each
        // value goes through toBool.
        QMap<QString, bool> permissions;
        for (auto it = pages.cbegin(); it != pages.cend(); ++it)
            permissions.insert(it.key(), it.value().toBool());

        CoreWindow w(1, "26-27", "someone", role, permissions);
        QCOMPARE(shownMenus(w), menus);
        QStringList expected;
        // Keeping kMenuEntries order makes the comparison with shownEntries sensitive to both
        // membership and order.
        for (const QString &name : kMenuEntries)
            if (entries.contains(name) || kUngated.contains(name))
                expected << name;
        QCOMPARE(shownEntries(w), expected);
    }

    // An entry whose window is built opens it as the opener must; one whose
    // window is not built yet stays in its menu, disabled.
    void everyEntryOpensItsWindowOrIsDisabled()
    {
        // A real financial year is needed because the real work windows open on this year id.
        const int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        TempProgramFolder folder;
        PromptRecorder prompts;
        CoreWindow w(year, "26-27", "admin", "admin", {});
        for (const auto &[name, title] : kEntries) {
            QAction *entry = action(w, name);
            QVERIFY2(entry->isVisible(), qPrintable(name));
            // A disabled entry has no window built yet, so it is only required to stay visible.
            if (!entry->isEnabled())
                continue;
            QWidget *opened = openedBy(entry);
            QVERIFY2(opened, qPrintable(name));
            // Compares how the window was opened with how a work window carrying this title must
            // be opened.
            QCOMPARE(OpenedWindows::openedAs(opened), OpenedWindows::asWorkWindow(title));
            closeAndDelete(opened);
        }

        // With a window behind every entry, each one opens with its own title.
        TestWindows windows;
        QStringList names;
        for (const auto &entry : kEntries)
            names << entry.first;
        // The replacement is in place before `all` is constructed, and every entry of that window
        // is then expected to be enabled.
        ReplacedEntries replaced(names, windows.factory());
        CoreWindow all(year, "26-27", "admin", "admin", {});
        for (const auto &[name, title] : kEntries) {
            QVERIFY2(action(all, name)->isEnabled(), qPrintable(name));
            action(all, name)->trigger();
            // The factory titled the window "Form", so a match here shows the core window applied
            // the entry's title afterwards.
            QCOMPARE(windows.built.last().window->windowTitle(), title);
            closeAndDelete(windows.built.last().window);
        }
        // Exactly one window per trigger: triggering never built a window twice or skipped one.
        QCOMPARE(windows.built.size(), kEntries.size());
    }

    void openingHidesAndClosingReloadsTheDashboard()
    {
        const int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        QVERIFY(addInvoice(year, 100));
        TestWindows windows;
        ReplacedEntries replaced({"actionCustomer_Master"}, windows.factory());
        CoreWindow w(year, "26-27", "admin", "admin", {});
        windows.core = &w;
        auto *dashboard = w.findChild<QWidget *>("centralwidget");
        // A single invoice of 100 shows as "₹ 100.00", with the rupee sign and two decimals.
        QCOMPARE(salesCard(w), QString("₹ 100.00"));
        QVERIFY(!dashboard->isHidden());

        // Two clicks, two windows, each on its own.
        action(w, "actionCustomer_Master")->trigger();
        action(w, "actionCustomer_Master")->trigger();
        QCOMPARE(windows.built.size(), 2);
        QVERIFY(windows.built[0].window != windows.built[1].window);
        for (const TestWindows::Built &b : windows.built) {
            QVERIFY(b.dashboardHidden); // hidden before the window was built
            QCOMPARE(b.fyId, year);
            QCOMPARE(b.fyLabel, QString("26-27"));
            QCOMPARE(b.window->windowTitle(), QString("Customer Master"));
            QVERIFY(b.window->isVisible());
            QVERIFY(b.window->isWindow());
            // Every work window is a parentless, maximized top-level window that deletes itself on
            // close, so the core window does not own it.
            QVERIFY(!b.window->parentWidget());
            QVERIFY(b.window->windowState().testFlag(Qt::WindowMaximized));
            QVERIFY(b.window->testAttribute(Qt::WA_DeleteOnClose));
        }
        QVERIFY(dashboard->isHidden());

        // Closing one brings the dashboard back with fresh figures, while the other stays.
        QVERIFY(addInvoice(year, 50));
        // The dashboard comes back on closing any work window, even while another one is still
        // visible.
        closeAndDelete(windows.built[0].window);
        QVERIFY(windows.built[0].window.isNull());
        QVERIFY(!dashboard->isHidden());
        QCOMPARE(salesCard(w), QString("₹ 150.00"));
        QVERIFY(windows.built[1].window->isVisible());

        // The next opening hides it again; the windows outlive the core window.
        action(w, "actionCustomer_Master")->trigger();
        QVERIFY(dashboard->isHidden());
        // One more invoice makes 100 + 50 + 25 = 175 at the next reload.
        QVERIFY(addInvoice(year, 25));
        closeAndDelete(windows.built[1].window);
        QVERIFY(!dashboard->isHidden());
        QCOMPARE(salesCard(w), QString("₹ 175.00"));

        // Held so the third window can still be closed after the inner scope ends.
        QPointer<QWidget> last = windows.built[2].window;
        {
            // This core window is destroyed at the end of the block, yet the window it opened must
            // survive.
            CoreWindow other(year, "26-27", "admin", "admin", {});
            // Pointed at the new window before the trigger so the factory reads that window's
            // dashboard; nothing triggers after the block, while the pointer no longer refers to a
            // live window.
            windows.core = &other;
            action(other, "actionCustomer_Master")->trigger();
        }
        QVERIFY(windows.built[3].window);
        closeAndDelete(windows.built[3].window);
        closeAndDelete(last);
    }

    void coreWorkButtonOpensAWindowPerClick()
    {
        TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        TestDb::addUser("admin", "s3cret", "admin");
        // The clerk is allowed Customer Master and denied Sales Entry, which decides the menus
        // checked below.
        const int clerk = TestDb::addUser("clerk", "pw", "user");
        TEST_EXEC("INSERT INTO user_permissions (user_id, page_name, is_allowed) VALUES "
                  "(:id, 'Customer Master', TRUE), (:id, 'Sales Entry', FALSE)",
                  {{"id", clerk}});
        TempProgramFolder folder;
        PromptRecorder prompts;
        MainWindow launcher;
        auto *core = launcher.findChild<QToolButton *>("core_btn");

        typeLogin(launcher, "clerk", "pw");
        QVERIFY(!core->isHidden());
        // Each click opens another core window; findChildren finds them, so they are children of
        // the launcher.
        core->click();
        core->click();
        QList<CoreWindow *> windows = launcher.findChildren<CoreWindow *>();
        QCOMPARE(windows.size(), 2);
        for (CoreWindow *w : windows) {
            QCOMPARE(w->windowTitle(), QString("Core — clerk | FY: 26-27"));
            QVERIFY(w->isVisible());
            QVERIFY(w->isWindow());
            // The clerk's single allowed page shows Masters, and Report shows as ever.
            QCOMPARE(shownMenus(*w), QStringList({"menuMasters", "menuReport"}));
            QVERIFY(action(*w, "actionCustomer_Master")->isVisible());
            QVERIFY(!action(*w, "actionInvoice_Creation")->isVisible());
        }
        // Closed, it stays with the launcher.
        QPointer<CoreWindow> closed = windows.first();
        closed->close();
        // Flushes pending deferred deletions, so a close that scheduled deleteLater would have
        // removed the window by the next line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(closed);

        launcher.findChild<QPushButton *>("relogin_btn")->click();
        typeLogin(launcher, "admin", "s3cret");
        core->click();
        windows = launcher.findChildren<CoreWindow *>();
        // The closed window is still counted, giving two from the clerk plus one from admin.
        QCOMPARE(windows.size(), 3);
        QCOMPARE(windows.last()->windowTitle(), QString("Core — admin | FY: 26-27"));
        QCOMPARE(shownMenus(*windows.last()), kMenus);
        // No prompt appeared at any point, neither for logins nor for opening windows.
        QCOMPARE(prompts.count(), 0);
    }
};

KORVANE_TEST(TestCoreWindow)
#include "tst_corewindow.moc"
