/*
 * Checks how the entry window handles a saved document whose lines cannot be read, once for a tax
 * invoice and once for an estimate. Each data row saves two documents of BOLT, 10 Nos and then 5
 * Nos, and resets the form. It then passes checkFailedRead the window, an action that chooses the
 * first document, one that chooses the second, the line table whose read is made to fail, a query
 * over the second document's quantities and the stock, its binding and an Update click. init gives
 * each row a fresh database, a clock fixed at 10:00 on the test day and 50 BOLT in stock.
 */
#include "common/clock.h"
#include "entry_window.h"
#include "estimate_window.h"
#include "support/failed_read.h"
#include "support/testregistry.h"

#include <QTest>

namespace {
// An invoice of BOLT saved as the window saves one, its stock moved.
int saveInvoice(int fyId, double qty)
{
    InvoiceStore::InvoiceDraft d;
    d.invoiceNo = QStringLiteral("INV/26-27/0001");
    // The number is marked as a proposal. The test later chooses the second save as
    // INV/26-27/0002, so two calls do not both keep this literal.
    d.numberIsProposal = true;
    d.date = EntryTest::kToday;
    d.customer = {QStringLiteral("ACME"), {}, {}, {}, {}, {}, QStringLiteral("Local")};
    d.lines = {{QStringLiteral("BOLT"), QString(), qty, QStringLiteral("Nos"), 10, 18}};
    InvoiceStore::SavedInvoice saved;
    // A failed save is only logged: the fixture goes on and returns the id in saved as it stands.
    if (const DbResult r = InvoiceStore::saveInvoice(fyId, QStringLiteral("26-27"), d, saved); !r)
        qWarning("saving the fixture invoice failed: %s", qPrintable(r.error));
    return saved.id;
}
} // namespace

// A sales document whose lines cannot be read is not loaded: the form keeps
// the document shown before, and so does Update.
class TestUnreadableLines : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(EntryTest::kToday, QTime(10, 0)));
        ItemFixture::addStockedItem("BOLT", 50);
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void documentIsNotShownInPart_data()
    {
        QTest::addColumn<QString>("document");
        QTest::newRow("tax invoice") << "invoice";
        QTest::newRow("estimate") << "estimate";
    }
    void documentIsNotShownInPart()
    {
        QFETCH(QString, document);
        // The second document's lines and the stock they moved.
        if (document == "invoice") {
            EntryTest::Window win;
            saveInvoice(win.fyId, 10);
            const int b = saveInvoice(win.fyId, 5);
            // Reset clears the form before the first document is chosen.
            win.click("reset_btn");
            checkFailedRead({&win.w, [&] { win.choose("INV/26-27/0001"); },
                             [&] { win.choose("INV/26-27/0002"); }, "invoice_items",
                             "SELECT trim_scale(qty) FROM invoice_items WHERE invoice_id = :b "
                             "UNION ALL SELECT trim_scale(current_stock) FROM stock",
                             {{":b", b}}, [&] { win.click("update_btn"); }});
        } else {
            EstimateTest::Window win;
            EstimateTest::saveEstimate(win.fyId, "ACME", {{"BOLT", 10, "Nos", 10}}, true);
            const int b =
                EstimateTest::saveEstimate(win.fyId, "ACME", {{"BOLT", 5, "Nos", 10}}, true);
            win.click("reset_btn");
            checkFailedRead({&win.w, [&] { win.choose("EST/26-27/0001"); },
                             [&] { win.choose("EST/26-27/0002"); }, "estimate_items",
                             "SELECT trim_scale(qty) FROM estimate_items WHERE estimate_id = :b "
                             "UNION ALL SELECT trim_scale(current_stock) FROM stock",
                             {{":b", b}}, [&] { win.click("update_btn"); }});
        }
    }
};

KORVANE_TEST(TestUnreadableLines)
#include "tst_unreadable_lines.moc"
