#include "common/clock.h"
#include "ledger_window.h"
#include "support/fit.h"
#include "support/look.h"
#include "support/recorders.h"
#include "support/testregistry.h"
#include "support/widest.h"

using namespace LedgerTest;

namespace {
// A year's entries with the widest figures: a debit that takes the balance
// to its widest below zero, a credit that brings it back, under headings
// the "Search Heading" list offers.
int addLedger()
{
    const int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
    const struct {
        QDate date;
        const char *heading;
        const char *details;
        double debit;
        double credit;
    } entries[] = {
        {QDate(2026, 11, 28), "ELECTRICITY BILL", "FACTORY METER", Widest::kAmount, 0},
        {QDate(2026, 12, 10), "CUSTOMER ADVANCE", "SHREE GANESH ENGINEERING WORKS", 0,
         Widest::kAmount},
        {QDate(2026, 12, 12), "STAFF WELFARE", "", 88888888.88, 0},
    };
    for (const auto &e : entries) {
        addExpense(year, e.date, e.heading, e.debit, e.credit, e.details);
        TestDb::exec("INSERT INTO expense_headings (name) VALUES (:n)", {{"n", QString(e.heading)}});
    }
    return year;
}

void addRows()
{
    QTest::addColumn<bool>("editing");
    // editing: the first row clicked and Edit pressed, so its cells open editors.
    QTest::newRow("ledger") << false;
    QTest::newRow("ledger editing") << true;
}
} // namespace

// The expenses ledger as the launcher's Expenses button opens it, listing
// the year's entries with the widest figures.
class TestExpensesLook : public QObject {
    Q_OBJECT

    int year = 0;

    std::unique_ptr<Window> open()
    {
        QFETCH(bool, editing);
        auto w = std::make_unique<Window>(year);
        w->w.setWindowTitle(QStringLiteral("Expenses Ledger"));
        w->w.showMaximized();
        if (!QTest::qWaitForWindowExposed(&w->w))
            qWarning("the ledger is not shown");
        if (editing) {
            w->clickCell(0);
            w->click("edit_btn");
        }
        return w;
    }

private slots:
    void initTestCase()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
        year = addLedger();
    }
    void cleanupTestCase() { Clock::setFixed(QDateTime()); }

    void textsFitWithWidestFigures_data() { addRows(); }
    void textsFitWithWidestFigures()
    {
        const Look::Scope scope;
        const auto w = open();
        QCOMPARE(w->table()->rowCount(), 3);
        LOOK_VERIFY(scope.found(&w->w, &Look::unfit));
    }

    void textsReadable_data() { addRows(); }
    void textsReadable()
    {
        const Look::Scope scope;
        const auto w = open();
        QCOMPARE(w->filter()->count(), 4);
        LOOK_VERIFY(scope.found(&w->w, &Look::unreadable));
    }
};

KORVANE_TEST(TestExpensesLook)
#include "tst_expenses_look.moc"
