#include "pending_fixture.h"
#include "support/fake_converter.h"
#include "support/recorders.h"
#include "support/refused_figures.h"
#include "support/rows_of.h"
#include "support/testregistry.h"

using namespace PendingTest;
using RefusedFigures::Bound;

// An amount or TDS typed as no number, or too large to compute with, is
// refused before anything is paid.
class TestPaymentFigures : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Clock::setFixed(QDateTime()); }

    void figuresAtPay_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("warning"); // empty: paid
        QTest::addColumn<QString>("stored");  // paid/TDS of the one row written
        const struct {
            Which which;
            const char *name;
            const char *field;
        } fields[] = {{Supplier, "supplier", "Paid Amount"},
                      {Customer, "customer", "TDS Amount"},
                      {JobWork, "job work", "TDS"}};
        for (const auto &f : fields)
            for (const QString &typed : RefusedFigures::kTyped)
                QTest::addRow("%s %s %s", f.name, f.field, qPrintable(typed))
                    << int(f.which) << f.field << typed
                    << RefusedFigures::warning(f.field, typed, Bound::Amount) << QString();
        QTest::newRow("supplier TDS Amount empty")
            << int(Supplier) << "TDS Amount" << "" << "" << "2500/0";
        QTest::newRow("job work Paid Amount at the bound")
            << int(JobWork) << "Paid Amount" << "10000000000000" << "" << "10000000000000/0";
    }
    void figuresAtPay()
    {
        QFETCH(int, which);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, warning);
        QFETCH(QString, stored);
        const int fy = freshYear();
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        DesktopRecorder desktop; // the voucher opens here
        PromptRecorder prompts;
        addDocument(which, addParty(which, "ACME"), fy, "N1", kToday.addDays(-10), 1e13);
        Window w(which, fy);
        w.choose("ACME");
        w.box(0)->setChecked(true);
        const bool amount = field == "Paid Amount";
        w.edit("amountEdit")->setText(amount ? typed : "2500");
        w.edit("tds_edit")->setText(amount ? "" : typed);
        w.click("paid_btn");

        const QString table = which == Customer ? "invoice_payments"
                              : which == JobWork ? "outsource_payments"
                                                 : "purchase_payments";
        const QStringList rows = rowsOf("SELECT trim_scale(paid_amount)::text || '/' || "
                                                "COALESCE(trim_scale(tds_amount)::text, '0') FROM " +
                                                table);
        if (!warning.isEmpty()) {
            QCOMPARE(prompts.dump(), "warning Error: " + warning);
            QCOMPARE(rows, QStringList());
            QCOMPARE(w.edit(amount ? "amountEdit" : "tds_edit")->text(), typed);
        } else {
            QCOMPARE(prompts.count(), 1);
            QCOMPARE(prompts.last().title, QString("Saved"));
            QCOMPARE(rows, QStringList{stored});
            QCOMPARE(desktop.opened.size(), 1);
        }
    }
};

KORVANE_TEST(TestPaymentFigures)
#include "tst_payment_figures.moc"
