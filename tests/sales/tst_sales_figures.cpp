/*
 * Checks that a quantity, rate or net amount typed into an invoice or an estimate is either stored
 * as typed or refused at save, within the bounds kept by RefusedFigures. Two helpers each open a
 * fresh window, type one BOLT line in which only the tested field varies, save, and read back what
 * the database holds of that field. RefusedFigures::runRow then compares that result and the
 * recorded prompts with the data row.
 */
#include "common/clock.h"
#include "entry_window.h"
#include "estimate_window.h"
#include "support/recorders.h"
#include "support/refused_figures.h"
#include "support/testregistry.h"

#include <QTest>

using RefusedFigures::Bound;

namespace {
// Reads a query's single value as text.
QString stored(const QString &sql) { return TestDb::scalar(sql).toString(); }

// Saves an invoice of one line, `field` typed as given; what it stored of
// that field (empty when nothing was stored).
QString saveInvoice(const QString &field, const QString &typed)
{
    EntryTest::Window win;
    win.edit("customerNameEdit")->setText("ACME");
    // The untested figures are fixed at a quantity of 2 and a rate of 1000000000.
    const QString qty = field == "Qty" ? typed : "2";
    win.typeLine(0, "BOLT", qty, field == "Rate" ? typed : "1000000000", "0");
    win.click("save_btn");
    // A refusal that also emptied the quantity cell is reported as its own outcome, so a row can
    // tell a kept form from a cleared one.
    if (EntryTest::countOf("SELECT count(*) FROM invoices") == 0 && win.cell(0, 3) != qty)
        return QStringLiteral("the refused form was cleared");
    // trim_scale drops trailing zeros, so a stored 1000000000.000 reads as 1000000000.
    return stored(QString("SELECT trim_scale(%1)::text FROM invoice_items")
                      .arg(field == "Qty" ? "qty" : "rate"));
}

// The same for an estimate, whose net field may be typed over; its boxes
// go to `prompts`.
QString saveEstimate(const QString &field, const QString &typed, PromptRecorder &prompts)
{
    EstimateTest::Window win;
    win.edit("customerNameEdit")->setText("ACME");
    const QString qty = field == "Qty" ? typed : "2";
    win.typeLine(0, "BOLT", qty, field == "Rate" ? typed : "1000000000");
    // The typed net replaces the one computed from the line.
    if (field == "Net")
        win.edit("netTotalEdit")->setText(typed);
    win.click("save_btn");
    // The prompts are copied out before the window is destroyed at the end of the function.
    prompts.requests = win.prompts.requests;
    if (field == "Net")
        return stored("SELECT trim_scale(total_amount)::text FROM estimates");
    return stored(QString("SELECT trim_scale(%1)::text FROM estimates e JOIN estimate_items i "
                          "ON i.estimate_id = e.id")
                      .arg(field == "Qty" ? "i.qty" : "i.rate"));
}
} // namespace

// A figure typed into an invoice or an estimate that is not a number, or too
// large to compute with, is refused at save; while typing it counts as 0.
class TestSalesFigures : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(EntryTest::kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void figuresAtSave_data()
    {
        RefusedFigures::addRefusals({{"invoice", "Qty", "Qty in row 1", Bound::Figure},
                                     {"invoice", "Rate", "Rate in row 1", Bound::Figure},
                                     {"estimate", "Qty", "Qty in row 1", Bound::Figure},
                                     {"estimate", "Rate", "Rate in row 1", Bound::Figure},
                                     {"estimate", "Net", "Net", Bound::Amount}});
        QTest::newRow("invoice Qty empty") << "invoice" << "Qty" << "" << "" << "0";
        QTest::newRow("invoice Rate at the bound")
            << "invoice" << "Rate" << "1000000000" << "" << "1000000000";
        QTest::newRow("estimate Net empty") << "estimate" << "Net" << "" << "" << "0";
        QTest::newRow("estimate Net at the bound")
            << "estimate" << "Net" << "10000000000000" << "" << "10000000000000";
        // 10000 × 1000000000 gives a line total of 10000000000000, exactly the bound; 10001 goes
        // past it, so the save is refused and nothing is stored.
        QTest::newRow("estimate line total at the bound")
            << "estimate" << "Qty" << "10000" << "" << "10000";
        QTest::newRow("estimate line total past the bound")
            << "estimate" << "Qty" << "10001"
            << "Total in row 1: 10001000000000.00 is too large; at most 10000000000000.\n"
               "Nothing was saved."
            << QString();
    }
    void figuresAtSave()
    {
        // Each data row runs through the window it names, invoice or estimate.
        RefusedFigures::runRow([](const QString &window, const QString &field, const QString &typed,
                                  PromptRecorder &prompts) {
            return window == "invoice" ? saveInvoice(field, typed)
                                       : saveEstimate(field, typed, prompts);
        });
    }
};

KORVANE_TEST(TestSalesFigures)
#include "tst_sales_figures.moc"
