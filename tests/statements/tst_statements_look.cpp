#include "common/clock.h"
#include "statement_window.h"
#include "support/fit.h"
#include "support/look.h"
#include "support/menu_window.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "support/widest.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace StatementTest;

namespace {
const QString kCustomer = QStringLiteral("SHREE GANESH ENGINEERING WORKS");
const QString kSupplier = QStringLiteral("ALPHA PLATING WORKS");

// A customer and a supplier (of bills and of job work) with an opening
// balance, a document and a payment each that take the balance to eight
// digits and back: the widest amounts, document numbers and payment
// references of their series.
int addFirm()
{
    const int year = addYear();
    const double opening = 11111111.11;
    const double document = 88888888.88;
    const int customer = addCustomer(kCustomer, opening);
    addInvoice(customer, year, "INV/26-27/0001", QDate(2026, 5, 1), document);
    addCustomerPayment({QVariant(), customer, Widest::kAmount, QDate(2026, 6, 1), "Cheque",
                        "RCPT/26-27/20261214100000"});

    const int supplier = addSupplier(kSupplier, opening);
    TestDb::exec("UPDATE suppliers SET gst_no = :g WHERE id = :s",
                 {{"g", Widest::kGstin}, {"s", supplier}});
    addBill(supplier, year, "PB/26-27/0001", QDate(2026, 5, 1), document);
    addSupplierPayment({QVariant(), supplier, Widest::kAmount, QDate(2026, 6, 1), "NEFT",
                        "PAY/26-27/20261214100000"});
    addChallan(supplier, year, "DC/26-27/0001");
    addReceipt(supplier, year, "GRN/26-27/0001", QDate(2026, 5, 1), "INV/26-27/0001",
               QDate(2026, 4, 28), document);
    addOutsourcePayment({QVariant(), supplier, Widest::kAmount, QDate(2026, 6, 1), "RTGS",
                         "OPAY/26-27/20261214100000"});
    return year;
}

void addRows()
{
    QTest::addColumn<int>("opener");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("party");
    QTest::addColumn<QString>("combo");
    const struct {
        const char *row;
        MenuWindow::Opener opener;
        const char *action;
        QString party;
        const char *combo;
    } rows[] = {
        {"customer statement", MenuWindow::Core, "actionCustomer_Payment_Statement", kCustomer,
         "company_combo"},
        {"supplier statement", MenuWindow::Core, "actionSupplier_Payment_Statment", kSupplier,
         "company_combo"},
        {"outsourcing statement", MenuWindow::Outsource, "actionPayment_Statment", kSupplier,
         "supplier_combo"},
    };
    for (const auto &r : rows)
        QTest::newRow(r.row) << int(r.opener) << QString(r.action) << r.party << QString(r.combo);
}
} // namespace

// The three party statements as their menu entries open them, a party
// chosen and its ledger shown, and a payment of the widest amount typed.
class TestStatementsLook : public QObject {
    Q_OBJECT

    int year = 0;

    // The row's window, its party chosen and shown and a payment of the
    // widest amount typed; none when the ledger does not show.
    std::unique_ptr<MenuWindow> open()
    {
        QFETCH(int, opener);
        QFETCH(QString, action);
        QFETCH(QString, party);
        QFETCH(QString, combo);
        auto w = std::make_unique<MenuWindow>(MenuWindow::Opener(opener), qPrintable(action), year);
        if (auto *parties = w->get<QComboBox>(qPrintable(combo)))
            parties->setCurrentIndex(parties->findText(party));
        w->click("show_btn");
        if (auto *amount = w->get<QLineEdit>("amountEdit_2"))
            amount->setText(Widest::kAmountText);
        if (auto *tds = w->get<QLineEdit>("tds_edit_2"))
            tds->setText("9999999.99");
        if (auto *reference = w->get<QLineEdit>("refEdit_2"))
            reference->setText("CHQ-000123");
        QApplication::processEvents();
        // The opening balance, the document and the payment.
        const auto *ledger = w->window() ? w->window()->findChild<QTableWidget *>() : nullptr;
        if (!ledger || ledger->rowCount() != 3) {
            qWarning("ledger of %d rows", ledger ? ledger->rowCount() : -1);
            return nullptr;
        }
        return w;
    }

private slots:
    void initTestCase()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
        year = addFirm();
    }
    void cleanupTestCase() { Clock::setFixed(QDateTime()); }

    void textsFitWithWidestFigures_data() { addRows(); }
    void textsFitWithWidestFigures()
    {
        const Look::Scope scope;
        const auto w = open();
        LOOK_VERIFY(scope.found(w ? w->window() : nullptr, &Look::unfit));
    }

    void textsReadable_data() { addRows(); }
    void textsReadable()
    {
        const Look::Scope scope;
        const auto w = open();
        LOOK_VERIFY(scope.found(w ? w->window() : nullptr, &Look::unreadable));
    }
};

KORVANE_TEST(TestStatementsLook)
#include "tst_statements_look.moc"
