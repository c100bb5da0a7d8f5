/*
 * Tests the outsourcing window: how its menus and actions are laid out, that each menu entry opens
 * its work window while the central dashboard hides, and that the dashboard reloads its figures
 * when such a window closes. They also check that opened windows outlive the outsourcing window
 * and that each launcher click opens its own window. Every test starts from a reset database with
 * the clock fixed at 15 June 2026, and `cleanup` releases the clock. A `PromptRecorder` captures
 * dialogs, so a final count of zero shows that no step raised a prompt.
 */
#include "app/mainwindow.h"
#include "common/clock.h"
#include "job_fixture.h"
#include "outsource/outsource.h"
#include "outsource/outsource_supplier_rating.h"
#include "support/dashboard_view.h"
#include "support/launcher.h"
#include "support/opened_windows.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

using DashboardView::card;
using OpenedWindows::closeAndDelete;
using OpenedWindows::openedBy;

// Every entry that opens a window, with the title the window must carry.
const QList<QPair<QString, QString>> kEntries = {
    {"actionDC_Issue", "Delivery Challan"},
    {"actionGRN", "GRN - Goods Receipt Note"},
    {"actionPayment_Statment", "Outsource Payment Statement"},
    {"actionSupplier_Rating", "Supplier Rating Report"},
    {"actionOutSource_Supplier", "Supplier Master"},
    {"actionOutSource_Items", "Item Master"},
};

// Finds an action by object name. A missing name stops the whole run through qFatal, so a renamed
// action fails loudly instead of crashing on a null pointer later.
QAction *action(const QWidget &w, const QString &name)
{
    auto *a = w.findChild<QAction *>(name);
    if (!a)
        qFatal("no action %s", qPrintable(name));
    return a;
}

// The dashboard is the central widget, found by its object name. Whether it is hidden tells the
// tests whether a work window opened from the menu is still open.
QWidget *dashboard(const QWidget &w) { return w.findChild<QWidget *>("centralwidget"); }

// Adds one challan for `supplier`, dated 2 June 2026, which is before the fixed clock date. It
// counts as added only when the fixture returns a positive id.
bool addChallan(JobFixture &fx, int supplier)
{
    return fx.challan({.supplier = supplier, .date = QDate(2026, 6, 2)}) > 0;
}

} // namespace

class TestOutsourceWindow : public QObject {
    Q_OBJECT

private slots:
    // The reset and fixed clock run before every test, so dashboard counts and default dates do
    // not depend on test order or on the real date.
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    }
    // A null QDateTime releases the fixed clock.
    void cleanup() { Clock::setFixed(QDateTime()); }

    // Checks the window as the form builds it: object names, a placeholder title and a 1500x26
    // menu bar.
    void formMenusAndActions()
    {
        outsource w(1, "26-27");
        QCOMPARE(w.objectName(), QString("outsource"));
        QCOMPARE(w.windowTitle(), QString("MainWindow"));
        QCOMPARE(w.menuBar()->objectName(), QString("menubar"));
        QCOMPARE(w.menuBar()->geometry().size(), QSize(1500, 26));
        QCOMPARE(w.statusBar()->objectName(), QString("statusbar"));
        QCOMPARE(w.centralWidget()->objectName(), QString("centralwidget"));

        QStringList menus;
        // Each menu-bar entry carries a menu. Its line reads as `objectName "title": entries`,
        // with hidden actions marked, so one comparison covers menu order, entry order and
        // visibility together.
        for (QAction *entry : w.menuBar()->actions()) {
            QStringList entries;
            for (QAction *a : entry->menu()->actions())
                entries << a->objectName() + (a->isVisible() ? "" : " (hidden)");
            menus << entry->menu()->objectName() + " \"" + entry->text() + "\": " + entries.join(", ");
        }
        QCOMPARE(menus, (QStringList{
                            "menuJob_Order_Creation \"Out Source\": actionDC_Issue, actionGRN",
                            "menuPayment \"Payment\": actionPayment_Entry (hidden), actionPayment_Statment",
                            "menuReports \"Reports\": actionSupplier_Rating",
                            "menuMaster \"Master\": actionOutSource_Supplier, actionOutSource_Items"}));
        QCOMPARE(action(w, "actionPayment_Statment")->text(), QString("Payment Statement"));

        // Three actions stand in no menu.
        for (const auto &[name, caption] :
             {std::pair{"actionJob_Order_Creation", "Job Order"},
              std::pair{"actionOutsource_Bill", "Outsource Bill"},
              std::pair{"actionOutsource_Job_Order", "Outsource Job Order"}}) {
            QAction *spare = action(w, name);
            QCOMPARE(spare->parent(), &w);
            QCOMPARE(spare->text(), QString(caption));
            // With the window as parent and no associated objects, the action sits in no menu or
            // toolbar.
            QVERIFY2(spare->associatedObjects().isEmpty(), name);
        }
    }

    // An entry whose window is built opens it as the window must; one whose
    // window is not built yet stays in its menu, disabled.
    void everyEntryOpensItsWindowOrIsDisabled()
    {
        JobFixture fx;
        TempProgramFolder folder;
        PromptRecorder prompts;
        outsource w(fx.year, "26-27");
        QStringList disabled;
        for (const auto &[name, title] : kEntries) {
            QAction *entry = action(w, name);
            QVERIFY2(entry->isVisible(), qPrintable(name));
            // Disabled entries are collected rather than failing at once, so the final message
            // lists all of them.
            if (!entry->isEnabled()) {
                disabled << name;
                continue;
            }
            QWidget *opened = openedBy(entry);
            QVERIFY2(opened, qPrintable(name));
            // Each window must open as a work window carrying its title; the dashboard is hidden
            // while it is open and shows again once it is closed and deleted.
            QCOMPARE(OpenedWindows::openedAs(opened), OpenedWindows::asWorkWindow(title));
            QVERIFY2(dashboard(w)->isHidden(), qPrintable(name));
            closeAndDelete(opened);
            QVERIFY2(!dashboard(w)->isHidden(), qPrintable(name));
        }
        QVERIFY2(disabled.isEmpty(), qPrintable(disabled.join(", ")));
        QCOMPARE(prompts.count(), 0);
    }

    void supplierRatingOpensForTheYear()
    {
        JobFixture fx;
        PromptRecorder prompts;
        outsource w(fx.year, "26-27");
        auto *report = qobject_cast<outsource_supplier_rating *>(
            openedBy(action(w, "actionSupplier_Rating")));
        QVERIFY(report);
        QCOMPARE(report->windowTitle(), QString("Supplier Rating Report"));
        // The working year reaches it: its period starts at the year's start.
        QCOMPARE(report->findChild<QDateEdit *>("from_date_edit")->date(), QDate(2026, 4, 1));
        closeAndDelete(report);
        QCOMPARE(prompts.count(), 0);
    }

    // Two openings: the dashboard stays hidden until the first window goes,
    // then shows fresh figures while the second stays open; the windows
    // outlive the outsourcing window.
    void openedWindowsHideTheDashboardUntilOneCloses()
    {
        JobFixture fx;
        const int s = JobFixture::supplier("SHARP");
        QVERIFY(addChallan(fx, s));
        TempProgramFolder folder;
        PromptRecorder prompts;
        // Built on the heap with delete-on-close, as it would be in use, so `closeAndDelete` can
        // destroy it and the QPointer `owner` can confirm the deletion.
        auto *w = new outsource(fx.year, "26-27");
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QCOMPARE(card(*w, "totalDcLabel"), QString("1"));

        // The same action triggered twice gives two distinct windows.
        QPointer<QWidget> first = openedBy(action(*w, "actionPayment_Statment"));
        QPointer<QWidget> second = openedBy(action(*w, "actionPayment_Statment"));
        QVERIFY(first && second && first != second);
        QCOMPARE(second->windowTitle(), QString("Outsource Payment Statement"));
        QVERIFY(dashboard(*w)->isHidden());

        // This challan is added while the dashboard is hidden. The total card goes from 1 to 2
        // after the first window closes, which shows the figures are reloaded when the dashboard
        // reappears.
        QVERIFY(addChallan(fx, s));
        closeAndDelete(first);
        QVERIFY(first.isNull());
        QVERIFY(!dashboard(*w)->isHidden());
        QCOMPARE(card(*w, "totalDcLabel"), QString("2"));
        QVERIFY(second->isVisible());

        // Closing the outsourcing window leaves the other one working.
        QPointer<outsource> owner = w;
        closeAndDelete(w);
        QVERIFY(owner.isNull());
        QVERIFY(second->isVisible());
        // After the outsourcing window is deleted, the remaining statement window still lists
        // suppliers and runs Show without any prompt.
        auto *suppliers = second->findChild<QComboBox *>("supplier_combo");
        suppliers->setCurrentIndex(suppliers->findText("SHARP"));
        QVERIFY(suppliers->currentIndex() >= 0);
        second->findChild<QPushButton *>("show_btn")->click();
        closeAndDelete(second);
        QVERIFY(second.isNull());
        QCOMPARE(prompts.count(), 0);
    }

    void mastersOpenWithoutAYear()
    {
        JobFixture fx;
        const int s = JobFixture::supplier("SHARP");
        TempProgramFolder folder;
        PromptRecorder prompts;
        outsource w(fx.year, "26-27");
        // Each pass adds a challan, so the total card is compared with its own value before
        // closing rather than with a fixed number.
        for (const auto &[name, title] : {std::pair{"actionOutSource_Supplier", "Supplier Master"},
                                          std::pair{"actionOutSource_Items", "Item Master"}}) {
            QPointer<QWidget> master = openedBy(action(w, name));
            QVERIFY2(master, name);
            QCOMPARE(master->windowTitle(), QString(title));
            QVERIFY(dashboard(w)->isHidden());
            QVERIFY(addChallan(fx, s));
            const QString before = card(w, "totalDcLabel");
            closeAndDelete(master);
            QVERIFY(master.isNull());
            QVERIFY(!dashboard(w)->isHidden());
            QCOMPARE(card(w, "totalDcLabel").toInt(), before.toInt() + 1);
        }
        QCOMPARE(prompts.count(), 0);
    }

    void launcherOpensAWindowPerClick()
    {
        JobFixture fx;
        const int s = JobFixture::supplier("SHARP");
        QVERIFY(addChallan(fx, s));
        QVERIFY(fx.challan({.supplier = s, .fy = fx.otherYear}) > 0);
        TestDb::addUser("admin", "s3cret", "admin");
        TempProgramFolder folder;
        PromptRecorder prompts;
        MainWindow launcher;
        // The outsourcing button is visible only after an admin login.
        typeLogin(launcher, "admin", "s3cret");
        auto *button = launcher.findChild<QToolButton *>("outsource_btn");
        QVERIFY(!button->isHidden());
        button->click();
        button->click();

        // Two clicks must leave exactly two top-level outsourcing windows.
        const QList<QPointer<outsource>> opened = OpenedWindows::topLevel<outsource>();
        QCOMPARE(opened.size(), 2);
        for (const QPointer<outsource> &w : opened) {
            QCOMPARE(OpenedWindows::openedAs(w),
                     OpenedWindows::asWorkWindow("Outsource — Korvane"));
            QVERIFY(w->isVisible());
            QVERIFY(!dashboard(*w)->isHidden());
            // The working year's dashboard, this month included.
            QCOMPARE(card(*w, "pendingDcLabel"), QString("1"));
            QCOMPARE(card(*w, "totalDcLabel"), QString("1"));
        }
        QVERIFY(launcher.isVisible());
        for (const QPointer<outsource> &w : opened)
            w->close();
        // The test expects `close` to delete these windows. Flushing the posted deferred deletes
        // lets the QPointers be checked as null right away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<outsource> &w : opened)
            QVERIFY(w.isNull());
        QCOMPARE(prompts.count(), 0);
    }
};

KORVANE_TEST(TestOutsourceWindow)
#include "tst_outsource_window.moc"
