/*
 * Tests the three party-statement windows built through the shared `Window` helper. It checks
 * their opening labels, dates, combos and table setup, and the fallback dates when the year id has
 * no row. It also covers which parties each chooser lists, the warning from Show without a party,
 * what Reset restores, and self-deletion on close. Most tests run once per twin through
 * `addTwinRows`, and `init` resets the database and fixes the clock so kToday and kYearStart hold
 * in every assertion.
 */
#include "common/clock.h"
#include "common/valuelists.h"
#include "statement_window.h"
#include "support/recorders.h"
#include "support/testregistry.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>

using namespace StatementTest;

class TestStatementWindows : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void opensEmptyOnTheYearStart_data() { addTwinRows(); }
    // A fresh window for a new year, checked before any user action.
    void opensEmptyOnTheYearStart()
    {
        QFETCH(Twin, twin);
        PromptRecorder prompts;
        const Window win(twin, addYear());
        const bool customer = twin == Twin::Customer;

        QCOMPARE(win.get<QLabel>("label")->text(),
                 QString(customer ? "Customer Payment Statement"
                         : twin == Twin::Supplier ? "Supplier Payment Statement"
                                                  : "Outsource Supplier Payment Statement"));
        QCOMPARE(win.get<QLabel>("label_22")->text(),
                 QString(customer ? "Select Customer Name" : "Select Supplier Name"));
        QCOMPARE(win.combo()->currentText(),
                 QString(customer ? "-- Select Customer --" : "-- Select Supplier --"));
        // The placeholder entry carries -1 as its data, apart from any party id.
        QCOMPARE(win.combo()->currentData().toInt(), -1);
        QCOMPARE(win.from()->date(), kYearStart);
        QCOMPARE(win.to()->date(), kToday);
        QCOMPARE(win.get<QDateEdit>("paymentdateEdit_2")->date(), kToday);
        for (QDateEdit *date : {win.from(), win.to(), win.get<QDateEdit>("paymentdateEdit_2")})
            QVERIFY(date->calendarPopup());

        auto *mode = win.get<QComboBox>("modEdit_2");
        QStringList modes;
        for (int i = 0; i < mode->count(); ++i)
            modes << mode->itemText(i);
        // The modes come from `STATEMENT_MODE_LIST`, in order, with Cash selected.
        QCOMPARE(modes, STATEMENT_MODE_LIST);
        QCOMPARE(mode->currentText(), QString("Cash"));
        // The net amount field cannot be typed into.
        QVERIFY(win.edit("net_amount_edit_2")->isReadOnly());
        QVERIFY(win.opening()->text().isEmpty());
        QCOMPARE(win.opening()->placeholderText(), QString("Enter Opening Bal"));
        QCOMPARE(win.totals(), QStringList({"", "", ""}));
        // Totals are fields the user can type in, labels in the outsourcing form.
        QCOMPARE(bool(qobject_cast<QLabel *>(win.get<QWidget>("balance_lbl"))),
                 twin == Twin::Outsource);

        // The ledger table is read-only, selects single whole rows, and hides its row numbers.
        QTableWidget *t = win.table();
        QCOMPARE(t->rowCount(), 0);
        QStringList headers;
        for (int c = 0; c < t->columnCount(); ++c)
            headers << t->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, QStringList({"Date", "Type", "Reference No", "Debit", "Credit", "Balance"}));
        QCOMPARE(t->editTriggers(), QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers));
        QCOMPARE(t->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(t->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(t->alternatingRowColors());
        QVERIFY(t->verticalHeader()->isHidden());
        QCOMPARE(t->verticalHeader()->defaultSectionSize(), 32);
        // The Reference column stretches to fill the width, while Balance sizes to its contents.
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(2), QHeaderView::Stretch);
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(5), QHeaderView::ResizeToContents);

        // The same button-name split as in the print tests.
        const char *print = twin == Twin::Outsource ? "print_btn" : "print_state_btn";
        QCOMPARE(win.get<QPushButton>(print)->text(), QString("Print Statement"));
        QCOMPARE(win.get<QPushButton>("reprint_btn")->text(), QString("Reprint Voucher"));
        QCOMPARE(prompts.count(), 0);
    }

    void yearWithoutRowFallsBack_data() { addTwinRows(); }
    // Year id 999 has no row: the outsourcing window falls back to today as its start, the others
    // to one month before today.
    void yearWithoutRowFallsBack()
    {
        QFETCH(Twin, twin);
        const Window win(twin, 999);
        QCOMPARE(win.from()->date(), twin == Twin::Outsource ? kToday : kToday.addMonths(-1));
        QCOMPARE(win.to()->date(), kToday);
    }

    // The outsourcing window opens its statement as the core work window
    // opens the other two: no parent, deleted on close, maximised.
    void outsourcingStatementAsAWorkWindow()
    {
        const int year = addYear();
        // Opened as a work window: no parent, so it is a top-level window.
        QPointer<QWidget> window = new outsource_payment_statement(year, "26-27", nullptr);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle("Outsource Payment Statement");
        window->showMaximized();
        QVERIFY(window->isWindow());
        QVERIFY(window->windowState().testFlag(Qt::WindowMaximized));
        bool destroyed = false;
        // The flag flips when the object is deleted; the deferred delete is flushed below while
        // this local is still in scope.
        connect(window, &QObject::destroyed, this, [&destroyed] { destroyed = true; });
        window->findChild<QPushButton *>("close_btn")->click();
        // WA_DeleteOnClose deletes through `deleteLater`, so posted DeferredDelete events must be
        // sent before checking.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(destroyed);
        // The `QPointer` turns null once the window is gone.
        QVERIFY(!window);
    }

    // Customers are listed for an invoice in the year unless it is deleted; cancelled ones still
    // count, and other years' invoices alone do not. Suppliers need an undeleted bill in the year,
    // and outsourcing suppliers any challan in the year. Each list is sorted by name with one
    // entry per party.
    void partyLists()
    {
        const int year = addYear();
        const int other = addYear("25-26", QDate(2025, 4, 1));
        const QDate day(2026, 5, 1);

        const int zed = addCustomer("Zed Traders");
        addInvoice(zed, year, "INV/1", day, 100);
        const int onlyDeleted = addCustomer("Gone Ltd");
        addInvoice(onlyDeleted, year, "INV/2", day, 100, {.deleted = true});
        const int onlyCancelled = addCustomer("Cancelled Co");
        addInvoice(onlyCancelled, year, "INV/3", day, 100, {.cancelled = true});
        const int lastYear = addCustomer("Acme");
        addInvoice(lastYear, other, "INV/1", day, 100);
        addInvoice(lastYear, year, "INV/4", day, 100); // listed once
        addCustomer("No Invoices");

        const int billed = addSupplier("Steel House");
        addBill(billed, year, "B-1", day, 100);
        addBill(billed, other, "B-2", day, 100);
        const int billDeleted = addSupplier("Deleted Bills");
        addBill(billDeleted, year, "B-3", day, 100, true);
        const int jobWorker = addSupplier("Job Worker");
        addChallan(jobWorker, year, "DC/1", true); // deleted challans count
        const int jobOtherYear = addSupplier("Anodisers");
        addChallan(jobOtherYear, other, "DC/1");
        addChallan(jobOtherYear, year, "DC/2");

        // Acme appears once despite invoices in two years.
        QCOMPARE(Window(Twin::Customer, year).parties(),
                 QStringList({"-- Select Customer --", "Acme", "Cancelled Co", "Zed Traders"}));
        QCOMPARE(Window(Twin::Supplier, year).parties(),
                 QStringList({"-- Select Supplier --", "Steel House"}));
        QCOMPARE(Window(Twin::Outsource, year).parties(),
                 QStringList({"-- Select Supplier --", "Anodisers", "Job Worker"}));

        const Window customers(Twin::Customer, year);
        // Each entry's data is the party id.
        QCOMPARE(customers.combo()->itemData(1).toInt(), lastYear);
        QCOMPARE(customers.combo()->itemData(0).toInt(), -1);
    }

    void showWithoutAPartyWarnsAndKeepsTheRows_data() { addTwinRows(); }
    // Show with the placeholder chosen warns and leaves the previously shown rows untouched.
    void showWithoutAPartyWarnsAndKeepsTheRows()
    {
        QFETCH(Twin, twin);
        const int year = addYear();
        const int customer = addCustomer("Acme", 500);
        addInvoice(customer, year, "INV/1", QDate(2026, 5, 1), 100);
        const int supplier = addSupplier("Steel House", 500);
        addBill(supplier, year, "B-1", QDate(2026, 5, 1), 100);
        // The challan puts the same supplier in the outsourcing chooser, so one supplier serves
        // both supplier twins.
        addChallan(supplier, year, "DC/1");

        PromptRecorder prompts;
        const Window win(twin, year);
        win.pick(twin == Twin::Customer ? "Acme" : "Steel House");
        win.click("show_btn");
        QCOMPARE(prompts.count(), 0);
        QVERIFY(win.table()->rowCount() > 0);
        const QList<QStringList> shown = win.rows();

        // Back to the placeholder, so the next Show has no party.
        win.combo()->setCurrentIndex(0);
        win.click("show_btn");
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, PromptRequest::Warning);
        QCOMPARE(prompts.last().title, QString("Error"));
        QCOMPARE(prompts.last().text, QString(twin == Twin::Customer ? "Please select a customer."
                                                                      : "Please select a supplier."));
        // The table still holds exactly the rows of the earlier Show.
        QCOMPARE(win.rows(), shown);
    }

    void resetReturnsToTheStart_data() { addTwinRows(); }
    // Every field is filled away from its default before Reset, so each check below proves Reset
    // restored it.
    void resetReturnsToTheStart()
    {
        QFETCH(Twin, twin);
        const int year = addYear();
        const int customer = addCustomer("Acme", 500);
        addInvoice(customer, year, "INV/1", QDate(2026, 5, 1), 100);
        const int supplier = addSupplier("Steel House", 300);
        addBill(supplier, year, "B-1", QDate(2026, 5, 1), 100);
        addChallan(supplier, year, "DC/1");

        const Window win(twin, year);
        win.pick(twin == Twin::Customer ? "Acme" : "Steel House");
        win.period(QDate(2026, 4, 20), QDate(2026, 6, 30));
        win.click("show_btn");
        QVERIFY(win.table()->rowCount() > 0);
        win.edit("amountEdit_2")->setText("100");
        win.edit("refEdit_2")->setText("CHQ 12");
        win.edit("tds_edit_2")->setText("10");
        win.edit("net_amount_edit_2")->setText("90.00");
        win.get<QComboBox>("modEdit_2")->setCurrentText("UPI");
        win.get<QDateEdit>("paymentdateEdit_2")->setDate(QDate(2026, 6, 1));

        win.click("reset_btn");
        QCOMPARE(win.combo()->currentIndex(), 0);
        // The supplier window's Reset puts the start a month before today, though it opened on the
        // year start.
        QCOMPARE(win.from()->date(), twin == Twin::Supplier ? kToday.addMonths(-1) : kYearStart);
        QCOMPARE(win.to()->date(), kToday);
        QCOMPARE(win.table()->rowCount(), 0);
        QCOMPARE(win.totals(), QStringList({"", "", ""}));
        for (const char *field : {"amountEdit_2", "refEdit_2", "tds_edit_2", "net_amount_edit_2"})
            QVERIFY2(win.edit(field)->text().isEmpty(), field);
        QCOMPARE(win.get<QComboBox>("modEdit_2")->currentText(), QString("Cash"));
        QCOMPARE(win.get<QDateEdit>("paymentdateEdit_2")->date(), kToday);
        // The customer's field keeps what it showed; the supplier twins'
        // party change empties theirs.
        QCOMPARE(win.opening()->text(), QString(twin == Twin::Customer ? "500.00" : ""));
    }

    void closeDestroysTheWindow_data() { addTwinRows(); }
    void closeDestroysTheWindow()
    {
        QFETCH(Twin, twin);
        Window win(twin, addYear());
        // Released before show so the `unique_ptr` no longer owns what WA_DeleteOnClose will
        // delete; otherwise the window would be deleted twice.
        PartyStatement *window = win.w.release();
        QPointer<PartyStatement> guard(window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        win.w.reset(); // the window owns itself now
        window->findChild<QPushButton *>("close_btn")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
    }
};

KORVANE_TEST(TestStatementWindows)
#include "tst_statement_windows.moc"
