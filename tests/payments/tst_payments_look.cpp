#include "common/format.h"
#include "pending_fixture.h"
#include "support/fit.h"
#include "support/look.h"
#include "support/recorders.h"
#include "support/testregistry.h"
#include "support/widest.h"

using namespace PendingTest;

namespace {
const QString kParty = QStringLiteral("SHREE GANESH ENGINEERING WORKS");

// The widest number of each kind's series: a tax invoice in the longest
// year format, and a supplier's invoice number of the sixteen characters
// a GST invoice number may have.
QString widestNumber(int which, const char *running)
{
    return which == Customer ? QStringLiteral("INV/2026-2027/") + running
                             : QStringLiteral("SPW/2026-27/") + running;
}

// The payment reference a window of the kind writes.
QString widestRef(int which)
{
    const QString prefix = which == Customer ? "RCPT" : which == JobWork ? "OPAY" : "PAY";
    return prefix + "/26-27/" + Fmt::stamp(QDateTime(kToday, QTime(23, 59, 59)));
}

// Documents of `party` pending at the widest figures, one of them long
// overdue, and one settled by a payment of the widest amount within the
// history's month.
void addDocuments(int which, int party, int fy)
{
    addDocument(which, party, fy, widestNumber(which, "0001"), QDate(2026, 4, 1), Widest::kAmount);
    addDocument(which, party, fy, widestNumber(which, "0002"), kToday.addDays(-3), 88888888.88);
    const int settled =
        addDocument(which, party, fy, widestNumber(which, "0003"), kToday.addDays(-20), Widest::kAmount);
    QVERIFY(addPayment(which, settled, party, Widest::kAmount, kToday.addDays(-2), widestRef(which),
                       "NEFT"));
}

void addRows()
{
    QTest::addColumn<int>("which");
    QTest::newRow("supplier payment entry") << int(Supplier);
    QTest::newRow("customer payment entry") << int(Customer);
    QTest::newRow("outsourcing supplier payments") << int(JobWork);
}
} // namespace

// The three pending-bill windows as they are opened, a party chosen so its
// pending documents list, a payment typed and the history of the month shown.
class TestPaymentsLook : public QObject {
    Q_OBJECT

    int fy = 0;

    std::unique_ptr<Window> open()
    {
        QFETCH(int, which);
        auto w = std::make_unique<Window>(which, fy);
        if (!QTest::qWaitForWindowExposed(w->w))
            qWarning("the window is not shown");
        w->choose(kParty);
        w->edit("amountEdit")->setText(Widest::kAmountText);
        w->edit("tds_edit")->setText("9999999.99");
        w->edit("refEdit")->setText("CHQ 000123");
        return w;
    }

private slots:
    void initTestCase()
    {
        fy = freshYear();
        // Two parties of each kind, so that the party lists have entries to
        // go through; suppliers serve both the supplier and the job-work window.
        const int supplier = addSupplier(kParty);
        addSupplier("ALPHA PLATING WORKS");
        const int customer = addCustomer(kParty);
        addCustomer("ALPHA PLATING WORKS");
        addDocuments(Supplier, supplier, fy);
        addDocuments(Customer, customer, fy);
        addDocuments(JobWork, supplier, fy);
    }
    void cleanupTestCase() { Clock::setFixed(QDateTime()); }

    void textsFitWithWidestFigures_data() { addRows(); }
    void textsFitWithWidestFigures()
    {
        const Look::Scope scope;
        const auto w = open();
        QCOMPARE(w->pending()->rowCount(), 2);
        QCOMPARE(w->history()->rowCount(), 1);
        LOOK_VERIFY(scope.found(w->w, &Look::unfit));
    }

    void textsReadable_data() { addRows(); }
    void textsReadable()
    {
        const Look::Scope scope;
        LOOK_VERIFY(scope.found(open()->w, &Look::unreadable));
    }
};

KORVANE_TEST(TestPaymentsLook)
#include "tst_payments_look.moc"
