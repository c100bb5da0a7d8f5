#include "common/clock.h"
#include "common/valuelists.h"
#include "pending_fixture.h"
#include "support/fit.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "ui_outsource_payment.h"
#include "ui_purchase_payment_entry.h"
#include "ui_sales_payment_followup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QTest>
#include <memory>

using namespace PendingTest;

namespace {
// Builds the form of a window on a bare widget, as the window itself does first.
std::unique_ptr<QWidget> bareForm(int which)
{
    auto page = std::make_unique<QWidget>();
    switch (which) {
    case Customer:
        Ui::sales_payment_followup().setupUi(page.get());
        break;
    case JobWork:
        Ui::outsource_payment().setupUi(page.get());
        break;
    default:
        Ui::purchase_payment_entry().setupUi(page.get());
    }
    return page;
}

// The captions of the six payment fields, left to right.
QStringList fieldCaptions(const QWidget *page)
{
    auto *grid = page->findChild<QWidget *>("layoutWidget_fields")->findChild<QGridLayout *>(
        "gridLayout_fields", Qt::FindDirectChildrenOnly);
    QStringList captions;
    for (int c = 0; c < grid->columnCount(); ++c) {
        auto *box = qobject_cast<QGroupBox *>(grid->itemAtPosition(0, c)->widget());
        captions << box->findChild<QLabel *>()->text();
    }
    return captions;
}
} // namespace

class TestPaymentForms : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void formAsBuilt_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("selectedLabel");
        QTest::addColumn<QString>("grandLabel");
        const QStringList twin = {"Payment Date",    "Paid Amount", "Refrence / Cheque No",
                                  "Mode of Payment", "TDS Amount",  "Net Balance"};
        QTest::newRow("customer") << int(Customer) << "Customer Payment Entry" << twin
                                  << "selected_total_lbl" << "grand_total_lbl";
        QTest::newRow("supplier") << int(Supplier) << "Supplier Payment Entry" << twin
                                  << "selected_total_lbl" << "grand_total_lbl";
        QTest::newRow("job-work") << int(JobWork) << "OutSource Supplier Payments"
                                  << QStringList{"Payment Date", "Paid Amount", "TDS",
                                                 "Refrence / Cheque No", "Mode of Payment",
                                                 "Net Amount"}
                                  << "select_total_amt" << "grandtotal_amt";
    }
    void formAsBuilt()
    {
        QFETCH(int, which);
        QFETCH(QString, heading);
        QFETCH(QStringList, fields);
        QFETCH(QString, selectedLabel);
        QFETCH(QString, grandLabel);
        const auto page = bareForm(which);

        QCOMPARE(page->size(), QSize(1500, 800));
        QCOMPARE(page->findChild<QLabel *>("label_heading")->text(), heading);
        QCOMPARE(fieldCaptions(page.get()), fields);
        for (const char *name : {"paid_btn", "reprint_btn"})
            QVERIFY(page->findChild<QPushButton *>(name)->styleSheet().contains(
                "background-color: #E52521;"));
        // As the buttons show their captions: an "&" of its own is no shortcut mark.
        QCOMPARE(Fit::shownCaption(page->findChild<QPushButton *>("paid_btn")->text()),
                 QString("Selected as paid & Print Voucher"));
        QCOMPARE(Fit::shownCaption(page->findChild<QPushButton *>("reprint_btn")->text()),
                 QString("Re Print Voucher"));

        auto *bills = page->findChild<QTableWidget *>("listof_bills");
        QCOMPARE(Window::headers(bills), QStringList({"Checkbox", "Bill no", "Bill Date",
                                                      "Company Name", "Amount", "Days Count"}));
        QCOMPARE(bills->rowCount(), 0);
        QCOMPARE(page->findChild<QTableWidget *>("payment_list")->columnCount(), 0);
        QCOMPARE(page->findChild<QLabel *>(selectedLabel)->text(), QString());
        QCOMPARE(page->findChild<QLabel *>(grandLabel)->text(), QString());
        for (const char *name : {"companypaytable_combo", "modEdit", "payment_supplier_combo"})
            QCOMPARE(page->findChild<QComboBox *>(name)->count(), 0);
    }

    void windowOnOpening_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("pendingHeaders");
        QTest::addColumn<QStringList>("historyHeaders");
        QTest::addColumn<QStringList>("modes");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("allParties");
        QTest::newRow("supplier")
            << int(Supplier)
            << QStringList{"Select", "Bill No", "Bill Date", "Supplier Name", "Amount", "Days Pending"}
            << QStringList{"Voucher No", "Date", "Supplier", "Amount", "Mode"} << MODE_LIST
            << "-- Select Supplier --" << "All Suppliers";
        QTest::newRow("customer")
            << int(Customer)
            << QStringList{"Select", "Bill No", "Bill Date", "Customer Name", "Amount", "Days Pending"}
            << QStringList{"Receipt No", "Date", "Customer", "Amount", "Mode"} << MODE_LIST
            << "-- Select Customer --" << "All Customers";
        QTest::newRow("job-work")
            << int(JobWork)
            << QStringList{"Select", "Invoice No", "Invoice Date", "Company Name", "Amount", "Days"}
            << QStringList{"Voucher No", "Date", "Supplier", "Amount", "Mode"} << OUTSOURCE_MODE_LIST
            << "-- Select Supplier --" << "All Suppliers";
    }
    void windowOnOpening()
    {
        QFETCH(int, which);
        QFETCH(QStringList, pendingHeaders);
        QFETCH(QStringList, historyHeaders);
        QFETCH(QStringList, modes);
        QFETCH(QString, placeholder);
        QFETCH(QString, allParties);
        const int fy = TestDb::addYear("26-27", kYearStart, QDate(2027, 3, 31));
        const int zeta = addParty(which, "ZETA WORKS");
        const int alpha = addParty(which, "ALPHA TOOLS");
        const int doc = addDocument(which, alpha, fy, "B-1", kToday.addDays(-50), 5000);
        QVERIFY(addPayment(which, doc, alpha, 100, kToday.addMonths(-1), "IN-1"));
        QVERIFY(addPayment(which, doc, alpha, 200, kToday.addMonths(-1).addDays(-1), "OUT-1"));

        Window win(which, fy);
        QCOMPARE(Window::headers(win.pending()), pendingHeaders);
        QCOMPARE(win.pending()->rowCount(), 0);
        QCOMPARE(Window::headers(win.history()), historyHeaders);
        // The history of the last month, its first day included.
        QCOMPARE(win.historyRows(),
                 QList<QStringList>({{"IN-1", "14-11-2026", "ALPHA TOOLS", "100.00", "Cash"}}));
        QVERIFY(!win.button("reprint_btn")->isEnabled());

        QComboBox *mode = win.combo("modEdit");
        QStringList shownModes;
        for (int i = 0; i < mode->count(); ++i)
            shownModes << mode->itemText(i);
        QCOMPARE(shownModes, modes);

        for (auto [name, first] : {std::pair{"companypaytable_combo", placeholder},
                                   std::pair{"payment_supplier_combo", allParties}}) {
            QComboBox *parties = win.combo(name);
            QCOMPARE(parties->count(), 3);
            QCOMPARE(parties->itemText(0), first);
            QCOMPARE(parties->itemData(0).toInt(), -1);
            QCOMPARE(parties->itemText(1), QString("ALPHA TOOLS"));
            QCOMPARE(parties->itemData(1).toInt(), alpha);
            QCOMPARE(parties->itemData(2).toInt(), zeta);
            QCOMPARE(parties->currentIndex(), 0);
        }
        QCOMPARE(win.date("paymentdateEdit")->date(), kToday);
        QCOMPARE(win.date("payment_from_date")->date(), QDate(2026, 11, 14));
        QCOMPARE(win.date("payment_to_date")->date(), kToday);
        QCOMPARE(win.selectedTotal(), QString());
        QCOMPARE(win.grandTotal(), QString());

        win.click("close_btn");
        QTRY_VERIFY(win.w.isNull()); // a work window is deleted once closed
    }
};

KORVANE_TEST(TestPaymentForms)
#include "tst_payment_forms.moc"
