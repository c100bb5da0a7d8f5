/*
 * Checks how the challan and goods receipt windows treat typed figures at save: each case opens a
 * fresh window, types into one field, clicks save and reads back what the database stored of that
 * field. RefusedFigures::addRefusals supplies rows from the listed fields and their bounds. The
 * rows added here check that grouped digits and decimal commas are refused, and that empty and
 * bound-sized entries are stored. init resets the database and fixes the clock at
 * ChallanTest::kToday; cleanup clears it.
 */
#include "challan_window.h"
#include "grn_window.h"
#include "support/recorders.h"
#include "support/refused_figures.h"
#include "support/testregistry.h"

#include <QTest>

using RefusedFigures::Bound;

namespace {
// PostgreSQL's trim_scale drops trailing zeros, so a stored 4.000 reads back as "4".
QString stored(const QString &sql) { return TestDb::scalar(sql).toString(); }

// Saves a challan of one line, `field` typed as given; what it stored of
// that field (empty when nothing was stored).
QString saveChallan(const QString &field, const QString &typed)
{
    ChallanTest::Window win(ChallanTest::addYear());
    win.edit("supplierNameEdit")->setText("ALPHA PLATING");
    // The field under test gets the typed text; otherwise Qty is 4 and Process Rate 12.5.
    win.typeLine(0, "BRACKET", field == "Qty" ? typed : "4",
                 field == "Process Rate" ? typed : "12.5");
    if (field == "Material Value")
        win.edit("valueEdit")->setText(typed);
    win.click("save_btn");
    const QString column = field == "Material Value" ? "trim_scale(d.material_value)"
                           : field == "Qty"          ? "trim_scale(i.issued_qty)"
                                                     : "trim_scale(i.rate)";
    // The LEFT JOIN keeps the challan row even when it has no stored line.
    return stored("SELECT " + column + "::text FROM outsource_dc d LEFT JOIN outsource_dc_items i "
                  "ON i.dc_id = d.id");
}

// Saves a receipt against a challan line of 10, `field` typed as given.
QString saveReceipt(const QString &field, const QString &typed)
{
    GrnTest::Fixture f;
    const int dc = f.challan(GrnTest::Fixture::supplier("ALPHA PLATING"));
    // A challan line of 10, against which the received 4 and rejected 1 are typed.
    GrnTest::Fixture::line(dc, GrnTest::Fixture::item("BRACKET", 500), "BRACKET", 10);
    GrnTest::Window w(f.year);
    w.chooseDc(dc);
    // Columns 4 and 5 of the first row hold received and rejected quantities.
    w.type(0, 4, field == "Enter Received Qty" ? typed : "4");
    w.type(0, 5, field == "Enter Rejected Qty" ? typed : "1");
    if (field == "S INV Amount")
        w.set("supplier_inv_amount_edit", typed);
    w.click("save_btn");
    const QString column = field == "S INV Amount"       ? "trim_scale(g.supplier_invoice_amount)"
                           : field == "Enter Received Qty" ? "trim_scale(i.received_qty)"
                                                           : "trim_scale(i.rejected_qty)";
    return stored("SELECT " + column + "::text FROM outsource_grn g LEFT JOIN outsource_grn_items "
                  "i ON i.grn_id = g.id");
}
} // namespace

// A figure typed into a challan or a goods receipt that is not a number, or
// too large to compute with, is refused at save.
class TestOutsourceFigures : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(ChallanTest::kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void figuresAtSave_data()
    {
        RefusedFigures::addRefusals(
            {{"challan", "Material Value", "Material Value", Bound::Amount},
             {"challan", "Qty", "Qty in row 1", Bound::Figure},
             {"challan", "Process Rate", "Process Rate in row 1", Bound::Figure},
             {"receipt", "Enter Received Qty", "Enter Received Qty in row 1", Bound::Figure},
             {"receipt", "Enter Rejected Qty", "Enter Rejected Qty in row 1", Bound::Figure},
             {"receipt", "S INV Amount", "S INV Amount", Bound::Amount}});
        // Grouped digits are refused with the field's label and "Nothing was saved", and nothing
        // is read back.
        QTest::newRow("challan Material Value grouped")
            << "challan" << "Material Value" << "1,250.00"
            << "Material Value: \"1,250.00\" is not a number.\nNothing was saved." << QString();
        QTest::newRow("challan Qty decimal comma")
            << "challan" << "Qty" << "2,5"
            << "Qty in row 1: \"2,5\" is not a number.\nNothing was saved." << QString();
        // An empty entry raises no prompt and is stored as 0.
        QTest::newRow("challan Material Value empty")
            << "challan" << "Material Value" << "" << "" << "0";
        // A value exactly at the bound is accepted and stored unchanged.
        QTest::newRow("challan Material Value at the bound")
            << "challan" << "Material Value" << "10000000000000" << "" << "10000000000000";
        QTest::newRow("receipt Rejected empty")
            << "receipt" << "Enter Rejected Qty" << "" << "" << "0";
        QTest::newRow("receipt S INV Amount at the bound")
            << "receipt" << "S INV Amount" << "10000000000000" << "" << "10000000000000";
    }
    void figuresAtSave()
    {
        RefusedFigures::runRow([](const QString &window, const QString &field, const QString &typed,
                                  PromptRecorder &) {
            // runRow passes in the current row's window, field and typed text; this lambda only
            // routes to the saver and leaves the recorder unused.
            return window == "challan" ? saveChallan(field, typed) : saveReceipt(field, typed);
        });
    }
};

KORVANE_TEST(TestOutsourceFigures)
#include "tst_outsource_figures.moc"
