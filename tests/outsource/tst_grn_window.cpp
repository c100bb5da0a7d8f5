/*
 * Checks the receipt window as a user sees it: the generated form, the state it opens in, the
 * challans it offers, and how choosing one fills the grid. It also covers how the balance column
 * follows typing, list filtering and reset, and the read-only view of a saved receipt. Each slot
 * resets the database and fixes the clock, so the proposed number and the dates are known. Window
 * wraps the widget as w and reads a cell as its text followed by a marking such as blue, red,
 * green, grey or default.
 */
#include "common/clock.h"
#include "grn_window.h"
#include "support/fit.h"
#include "support/recorders.h"
#include "support/testregistry.h"
#include "ui_outsource_grn.h"

#include <QHeaderView>
#include <QTest>

using namespace GrnTest;

namespace {
QStringList headers(const QTableWidget *t)
{
    QStringList texts;
    // Collects the header texts in column order.
    for (int c = 0; c < t->columnCount(); ++c)
        texts << t->horizontalHeaderItem(c)->text();
    return texts;
}
} // namespace

// The goods-received note window: its form, numbers, challan choice, grid,
// balance, list and the view of a saved receipt.
class TestGrnWindow : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    // Builds the generated form on a bare widget and checks its object name, headers, title and
    // button captions exactly as written.
    void formAsBuilt()
    {
        QWidget host;
        Ui::outsource_grn ui;
        ui.setupUi(&host);
        QCOMPARE(host.objectName(), QString("outsource_grn"));
        QCOMPARE(headers(ui.grn_table),
                 QStringList({"Item Decription", "Issued Qty", "Received Qty", "Rejected Qty"}));
        QCOMPARE(headers(ui.grn_list), QStringList({"GRN No", "Date", "DC No", "Supplier",
                                                    "Supplier Invoice No", "Status"}));
        QCOMPARE(ui.label->text(), QString("Goods Recevied Note"));
        QStringList captions;
        for (QPushButton *b : {ui.save_btn, ui.update_btn, ui.delete_btn, ui.reset_btn,
                               ui.close_btn}) {
            captions << b->text();
            // Only the Close button's style sheet holds the grey #6b7280.
            QCOMPARE(b->styleSheet().contains("#6b7280"), b == ui.close_btn); // only Close grey
        }
        QCOMPARE(captions, QStringList({"Save", "Update", "Delete", "Reset", "Close"}));

        // setupUi keeps a name the host already has and names only an unnamed host outsource_grn.
        QWidget named;
        named.setObjectName("kept");
        Ui::outsource_grn second;
        second.setupUi(&named);
        QCOMPARE(named.objectName(), QString("kept"));
    }

    // The combo offers this year's challans that are not deleted, Cancelled ones included, with
    // 0003 before 0001. Each item's data is the challan id, and the placeholder's data is -1.
    void opensEmptyWithTheYearsChallans()
    {
        Fixture f;
        const int alpha = Fixture::supplier("ALPHA PLATING");
        const int beta = Fixture::supplier("BETA COATERS");
        const int first = f.challan(alpha);
        f.challan(beta, "Closed", 0, true); // deleted: not offered
        const int third = f.challan(beta, "Cancelled");
        // A challan of the year 25-26 must not be offered.
        const int other = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
        f.challan(alpha, "Open", other);

        Window w(f.year);
        QCOMPARE(w.w->windowTitle(), QString("GRN - Goods Receipt Note"));
        QVERIFY(w.w->testAttribute(Qt::WA_DeleteOnClose) && w.w->isMaximized());
        QCOMPARE(w.number(), QString("GRN/26-27/0001"));
        QStringList dcs;
        for (int i = 0; i < w.dcs()->count(); ++i)
            dcs << w.dcs()->itemText(i) + '=' + w.dcs()->itemData(i).toString();
        QCOMPARE(dcs, QStringList({"-- Select DC --=-1",
                                   QString("DC/26-27/0003 | BETA COATERS | Cancelled=%1").arg(third),
                                   QString("DC/26-27/0001 | ALPHA PLATING | Open=%1").arg(first)}));
        QCOMPARE(w.label("supplier_lbl"), QString("-"));
        // The rating combo starts on the entry whose data is 3.
        QCOMPARE(w.get<QComboBox>("rating_combo")->currentData().toInt(), 3);
        QCOMPARE(w.get<QDateEdit>("from_date_edit")->date(), QDate(2026, 4, 1));
        QCOMPARE(headers(w.grid()),
                 QStringList({"SL No", "Item Description", "Issued Qty", "Earlier Received",
                              "Enter Received Qty", "Enter Rejected Qty", "Balance Qty"}));
        QVERIFY(w.enabled("save_btn") && !w.enabled("update_btn") && !w.enabled("delete_btn"));

        // Three receipts stored, one of them deleted: the next is the fourth.
        f.receipt("GRN/26-27/0001", kToday, first, alpha);
        // The true argument marks 0002 deleted: it still counts toward the next number, 0004, but
        // is left out of the list of two.
        f.receipt("GRN/26-27/0002", kToday, first, alpha, 3, true);
        f.receipt("GRN/26-27/0003", kToday, first, alpha);
        w.click("reset_btn");
        QCOMPARE(w.number(), QString("GRN/26-27/0004"));
        QCOMPARE(w.list()->rowCount(), 2);
    }

    void textsFitTheReceipt()
    {
        // Fit::window returns a line for each text that does not fit, so an empty result passes; a
        // challan is chosen first so the grid has a row.
        Fit::ProgramLook look;
        Fixture f;
        const int dc = f.challan(Fixture::supplier("ALPHA PLATING WORKS"));
        Fixture::line(dc, Fixture::item("S BRACKET 40MM", 10), "S BRACKET 40MM", 25);
        Window w(f.year);
        w.chooseDc(dc);
        QCOMPARE(w.number(), QString("GRN/26-27/0001"));
        const QStringList unfit = Fit::window(w.w);
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join('\n')));
    }

    void challanFillsTheGrid()
    {
        Fixture f;
        const int s = Fixture::supplier("ALPHA PLATING");
        const int dc = f.challan(s);
        // BRACKET has 25 issued and 5 earlier received, showing a balance of 20. PLATE shows its
        // stored balance of 0 even though 40 were issued.
        Fixture::line(dc, Fixture::item("BRACKET", 10), "BRACKET", 25, 5);
        Fixture::line(dc, 0, "PLATE", 40, QVariant(), 0); // NULL received, nothing open
        const int empty = f.challan(s);

        Window w(f.year);
        w.chooseDc(dc);
        QCOMPARE(w.label("supplier_lbl"), QString("ALPHA PLATING"));
        QCOMPARE(w.label("target_date_lbl"), QString("20-12-2026"));
        QCOMPARE(w.label("process_lbl"), QString("Zinc plating"));
        QCOMPARE(w.column(w.grid(), 0), QStringList({"1", "2"}));
        QStringList row0, row1;
        for (int c = 1; c < 7; ++c) {
            row0 << w.cell(0, c);
            row1 << w.cell(1, c);
        }
        QCOMPARE(row0, QStringList({"BRACKET default", "25.000 Nos default", "5.000 blue",
                                    "0.000 default", "0.000 default", "20.000 red"}));
        QCOMPARE(row1, QStringList({"PLATE default", "40.000 Nos default", "0.000 blue",
                                    "0.000 default", "0.000 default", "0.000 red"}));
        // Only the typed columns 4 and 5 can be edited; earlier received and balance cannot.
        QVERIFY(w.editable(0, 4) && w.editable(0, 5) && !w.editable(0, 3) && !w.editable(0, 6));
        QVERIFY(w.enabled("save_btn"));

        // A challan with no lines empties the grid and disables Save.
        w.chooseDc(empty);
        QCOMPARE(w.grid()->rowCount(), 0);
        QVERIFY(!w.enabled("save_btn"));
        w.dcs()->setCurrentIndex(0);
        QCOMPARE(w.label("supplier_lbl"), QString("-"));
        QVERIFY(!w.enabled("save_btn")); // the first item leaves the buttons as they were
    }

    void balanceFollowsTheTyping_data()
    {
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("rejected");
        QTest::addColumn<QString>("balance");
        // With 100 issued and 60 earlier, 100 − 60 − 30 − 10 = 0. A typed balance at or below 0
        // shows green, and above 0 red.
        QTest::newRow("all taken in") << "30" << "10" << "0.000 green";
        QTest::newRow("over-received") << "50" << "0" << "-10.000 green";
        QTest::newRow("letters count 0") << "abc" << "10" << "30.000 red";
        // inf counts as 0, so 100 − 60 = 40 stays red.
        QTest::newRow("infinity counts 0") << "inf" << "0" << "40.000 red";
    }
    void balanceFollowsTheTyping()
    {
        QFETCH(QString, received);
        QFETCH(QString, rejected);
        QFETCH(QString, balance);
        Fixture f;
        const int dc = f.challan(Fixture::supplier("ALPHA PLATING"));
        Fixture::line(dc, 0, "BRACKET", 100, 60);
        Window w(f.year);
        w.chooseDc(dc);
        w.type(0, 4, received);
        w.type(0, 5, rejected);
        QCOMPARE(w.cell(0, 6), balance);
    }

    void storedZeroBalanceTurnsGreenOnceEdited()
    {
        Fixture f;
        const int dc = f.challan(Fixture::supplier("ALPHA PLATING"));
        Fixture::line(dc, 0, "BRACKET", 100, 100);
        Window w(f.year);
        w.chooseDc(dc);
        // As loaded, the stored balance is red even at 0; any edit recomputes it, and a balance of
        // 0 then turns green.
        QCOMPARE(w.cell(0, 6), QString("0.000 red"));
        w.type(0, 4, "0");
        QCOMPARE(w.cell(0, 6), QString("0.000 green"));
    }

    void showFiltersAndResetListsTheYear()
    {
        Fixture f;
        const int alpha = Fixture::supplier("ALPHA PLATING");
        const int beta = Fixture::supplier("BETA COATERS");
        const int dcA = f.challan(alpha);
        const int dcB = f.challan(beta);
        f.receipt("GRN/26-27/0001", QDate(2026, 10, 31), dcA, alpha);
        f.receipt("GRN/26-27/0002", QDate(2026, 11, 1), dcA, alpha);
        f.receipt("GRN/26-27/0003", QDate(2026, 11, 30), dcA, alpha);
        f.receipt("GRN/26-27/0004", QDate(2026, 12, 1), dcA, alpha);
        f.receipt("GRN/26-27/0005", QDate(2026, 11, 15), dcB, beta);

        Window w(f.year);
        // 0005 heads the list although 0004 has a later date; the date is shown as dd-MM-yyyy
        // along with the supplier's name.
        QCOMPARE(w.column(w.list(), 0).first(), QString("GRN/26-27/0005"));
        QCOMPARE(w.column(w.list(), 3).first(), QString("BETA COATERS"));
        QCOMPARE(w.column(w.list(), 1).first(), QString("15-11-2026"));

        w.get<QDateEdit>("from_date_edit")->setDate(QDate(2026, 11, 1));
        w.get<QDateEdit>("to_date_edit")->setDate(QDate(2026, 11, 30));
        QComboBox *suppliers = w.get<QComboBox>("supplier_filter_combo");
        suppliers->setCurrentIndex(suppliers->findText("ALPHA PLATING"));
        // Show keeps ALPHA's receipts of 1 to 30 November with both ends counted: 0002 and 0003,
        // but not 0001 of 31 October or 0004 of 1 December.
        w.click("show_btn");
        QCOMPARE(w.column(w.list(), 0), QStringList({"GRN/26-27/0003", "GRN/26-27/0002"}));

        w.chooseDc(dcA);
        // Reset clears the supplier filter, the challan and the grid and lists all five receipts
        // again, although the dates it sets would leave some of them out.
        w.click("reset_btn");
        QCOMPARE(suppliers->currentText(), QString("All Suppliers"));
        QCOMPARE(w.get<QDateEdit>("from_date_edit")->date(), QDate(2026, 11, 14));
        QCOMPARE(w.get<QDateEdit>("to_date_edit")->date(), kToday);
        QCOMPARE(w.list()->rowCount(), 5);
        QCOMPARE(w.dcs()->currentIndex(), 0);
        QCOMPARE(w.grid()->rowCount(), 0);
    }

    void savedReceiptShownReadOnly()
    {
        Fixture f;
        const int s = Fixture::supplier("ALPHA PLATING");
        const int dc = f.challan(s);
        Fixture::line(dc, 0, "BRACKET", 100, 80, 20);
        Fixture::line(dc, 0, "PLATE", 10);
        const int other = f.challan(s);
        Fixture::line(other, 0, "WASHER", 5);
        const int grn = f.receipt("GRN/26-27/0001", QDate(2026, 12, 1), dc, s, QVariant());
        // Only BRACKET gets an item row, with 80 received; PLATE has none in the receipt.
        TEST_EXEC("INSERT INTO outsource_grn_items (grn_id, dc_item_id, item_name, received_qty, "
                  "rejected_qty) SELECT :g, id, item_name, 80, 0 FROM outsource_dc_items WHERE "
                  "item_name = 'BRACKET'",
                  {{"g", grn}});
        TEST_EXEC("UPDATE outsource_grn SET supplier_invoice_amount = 1500.5, quality_remarks = "
                  "'Good finish' WHERE id = :g",
                  {{"g", grn}});

        Window w(f.year);
        w.get<QComboBox>("rating_combo")->setCurrentIndex(4);
        w.pickFromList(0);
        QCOMPARE(w.number(), QString("GRN/26-27/0001"));
        QCOMPARE(w.get<QDateEdit>("grn_date_edit")->date(), QDate(2026, 12, 1));
        // The stored 1500.5 is shown with two decimals.
        QCOMPARE(w.get<QLineEdit>("supplier_inv_amount_edit")->text(), QString("1500.50"));
        QCOMPARE(w.get<QLineEdit>("quality_edit")->text(), QString("Good finish"));
        QCOMPARE(w.get<QComboBox>("rating_combo")->currentIndex(), 4); // NULL rating: unchanged
        QCOMPARE(w.dcs()->currentData().toInt(), dc);
        QVERIFY(!w.enabled("save_btn") && w.enabled("update_btn") && w.enabled("delete_btn"));
        QStringList shown;
        for (int r = 0; r < 2; ++r)
            for (int c = 3; c < 7; ++c)
                shown << w.cell(r, c);
        // In view mode, column 3 shows each line's stored received, the typed columns show 0 in
        // grey, and column 6 shows the stored balance. PLATE is listed from the challan even
        // without an item row.
        QCOMPARE(shown, QStringList({"80.000 blue", "0.000 grey", "0.000 grey", "20.000 red",
                                     "0.000 blue", "0.000 grey", "0.000 grey", "10.000 red"}));
        QVERIFY(!w.editable(0, 4) && !w.editable(0, 5));

        // A challan chosen now starts a new receipt.
        w.chooseDc(other);
        // Choosing a challan leaves view mode: the next number is proposed, and Update is refused
        // by the window.
        QCOMPARE(w.number(), QString("GRN/26-27/0002"));
        QVERIFY(w.enabled("save_btn") && !w.enabled("update_btn") && !w.enabled("delete_btn"));
        PromptRecorder prompts;
        w.w->onUpdate();
        QCOMPARE(prompts.dump(), QString("warning Error: Please select a GRN to update."));
    }

    void supplierInvoiceOnChallanChoice()
    {
        Fixture f;
        const int s = Fixture::supplier("ALPHA PLATING");
        const int dc = f.challan(s);
        Fixture::line(dc, 0, "BRACKET", 100);
        const int other = f.challan(s);
        Fixture::line(other, 0, "WASHER", 5);
        f.receipt("GRN/26-27/0001", QDate(2026, 12, 1), dc, s);
        TEST_EXEC("UPDATE outsource_grn SET supplier_invoice_date = '2026-12-01', "
                  "supplier_invoice_amount = 900");
        Window w(f.year);
        const auto invoice = [&w] {
            const QDate date = w.get<QDateEdit>("supplier_inv_date_edit")->date();
            return QStringList{w.get<QLineEdit>("supplier_inv_edit")->text(),
                               date.toString(Qt::ISODate),
                               w.get<QLineEdit>("supplier_inv_amount_edit")->text()};
        };

        // Typed before the challan is chosen: it belongs to the new receipt.
        w.set("supplier_inv_edit", "JW/9");
        w.get<QDateEdit>("supplier_inv_date_edit")->setDate(QDate(2026, 12, 10));
        w.set("supplier_inv_amount_edit", "450");
        w.chooseDc(other);
        QCOMPARE(invoice(), QStringList({"JW/9", "2026-12-10", "450"}));

        // A saved receipt's invoice does not pass to the new receipt a challan starts.
        w.pickFromList(0);
        // Picking the receipt loads its stored invoice, with the amount shown to two decimals.
        QCOMPARE(invoice(), QStringList({"INV-1", "2026-12-01", "900.00"}));
        w.chooseDc(other);
        // The challan chosen after viewing clears the invoice number and amount and resets the
        // invoice date.
        QCOMPARE(invoice(), QStringList({"", "2026-12-14", ""}));
    }

    // A receipt whose challan is deleted is still shown. Since that challan is not in the combo,
    // the combo stays on the challan chosen before, while the grid shows the deleted challan's
    // line.
    void receiptOfADeletedChallanKeepsTheCombo()
    {
        Fixture f;
        const int s = Fixture::supplier("ALPHA PLATING");
        const int live = f.challan(s);
        const int gone = f.challan(s, "Open", 0, true);
        Fixture::line(gone, 0, "BRACKET", 10);
        f.receipt("GRN/26-27/0001", kToday, gone, s);
        Window w(f.year);
        w.chooseDc(live);
        w.pickFromList(0);
        QCOMPARE(w.dcs()->currentData().toInt(), live);
        QCOMPARE(w.column(w.grid(), 1), QStringList({"BRACKET"}));
    }
};

KORVANE_TEST(TestGrnWindow)
#include "tst_grn_window.moc"
