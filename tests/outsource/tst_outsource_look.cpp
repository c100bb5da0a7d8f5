#include "common/clock.h"
#include "common/prompt.h"
#include "outsource/outsource.h"
#include "support/fit.h"
#include "support/look.h"
#include "support/menu_window.h"
#include "support/readable.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "support/widest.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
const QDate kToday(2026, 12, 14);

struct Firm {
    int year = 0;
    int challan = 0;
};

// One supplier and one challan of the year with the widest figures: a line
// of a five-digit quantity in "Bundles" and one at the widest process rate,
// both worth eight digits; three receipts against it, rated 5, 1 and 1 (the
// supplier is rated low), the first with an eight-digit invoice a year old
// and unpaid. The challan is long overdue. Dates the dashboard measures are
// taken from the server's date, as it measures them.
Firm addFirm()
{
    Firm firm;
    firm.year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
    const int supplier = TestDb::insertId(
        "INSERT INTO suppliers (company_name, address, gst_no, phone, vendor_id) VALUES "
        "('ALPHA PLATING WORKS', 'Shed, Chakan', :g, :p, 'SUP-ALPHA') RETURNING id",
        {{"g", Widest::kGstin}, {"p", Widest::kPhone}});
    const int item = TestDb::insertId(
        "INSERT INTO raw_material_items (name, uom, rate) VALUES ('HEX BOLT ZINC PLATED', "
        "'Bundles', 999.99) RETURNING id");
    firm.challan = TestDb::insertId(
        "INSERT INTO outsource_dc (dc_no, date, supplier_id, fy_id, status, material_value, "
        "target_date, process) VALUES ('DC/26-27/0001', '2026-12-10', :s, :fy, 'Partial', :v, "
        "CURRENT_DATE - 365, 'Zinc plating') RETURNING id",
        {{"s", supplier}, {"fy", firm.year}, {"v", Widest::kAmount}});
    const int line = TestDb::insertId(
        "INSERT INTO outsource_dc_items (dc_id, item_id, item_name, uom, issued_qty, "
        "received_qty, balance_qty, rate, amount) VALUES (:dc, :i, 'HEX BOLT ZINC PLATED', "
        "'Bundles', :q, 88888.888, 11111.111, 999.99, 99998999.00) RETURNING id",
        {{"dc", firm.challan}, {"i", item}, {"q", Widest::kQuantity}});
    TestDb::exec("INSERT INTO outsource_dc_items (dc_id, item_name, uom, issued_qty, received_qty, "
                 "balance_qty, rate, amount) VALUES (:dc, 'BRACKET PLATE', 'Cartons', 9.999, 0, "
                 "9.999, :r, 99989999.90)",
                 {{"dc", firm.challan}, {"r", Widest::kRate}});
    const struct {
        const char *no;
        int rating;
        const char *status;
        QVariant amount;
        QVariant age;
    } receipts[] = {
        {"GRN/26-27/0001", 5, "Full", Widest::kAmount, 365},
        {"GRN/26-27/0002", 1, "Partial", 0, QVariant(QMetaType(QMetaType::Int))},
        {"GRN/26-27/0003", 1, "Partial", 0, QVariant(QMetaType(QMetaType::Int))},
    };
    for (const auto &r : receipts) {
        const int grn = TestDb::insertId(
            "INSERT INTO outsource_grn (grn_no, date, dc_id, supplier_id, fy_id, quality_remarks, "
            "supplier_rating, status, supplier_invoice_no, supplier_invoice_date, "
            "supplier_invoice_amount) VALUES (:no, '2026-12-12', :dc, :s, :fy, 'Plating even', "
            ":r, :st, 'INV/26-27/0001', CURRENT_DATE - CAST(:age AS integer), :a) RETURNING id",
            {{"no", r.no}, {"dc", firm.challan}, {"s", supplier}, {"fy", firm.year},
             {"r", r.rating}, {"st", r.status}, {"age", r.age}, {"a", r.amount}});
        TestDb::exec("INSERT INTO outsource_grn_items (grn_id, dc_item_id, item_id, item_name, "
                     "uom, issued_qty, received_qty, rejected_qty) VALUES (:g, :l, :i, "
                     "'HEX BOLT ZINC PLATED', 'Bundles', :q, 88888.888, 0)",
                     {{"g", grn}, {"l", line}, {"i", item}, {"q", Widest::kQuantity}});
    }
    return firm;
}

// A window of the outsourcing module in the state a row checks: the
// outsourcing window itself, as the launcher makes it, or a window its menu
// opens.
struct Shown {
    std::unique_ptr<outsource> module;
    std::unique_ptr<MenuWindow> menu;
    QWidget *window() const { return module ? module.get() : menu ? menu->window() : nullptr; }
};

using Prepare = std::function<void(Shown &, const Firm &)>;

// The row's window in its state, or nothing when the state was not reached.
QWidget *reached(Shown &s, const Firm &firm)
{
    QFETCH(Prepare, prepare);
    QFETCH(QString, table);
    QFETCH(int, rows);
    prepare(s, firm);
    const auto *shown = s.window() ? s.window()->findChild<QTableWidget *>(table) : nullptr;
    if (!shown || shown->rowCount() != rows) {
        qWarning("%s shows %d rows", qPrintable(table), shown ? shown->rowCount() : -1);
        return nullptr;
    }
    return s.window();
}

void openFromMenu(Shown &s, const Firm &firm, const char *action)
{
    s.menu = std::make_unique<MenuWindow>(MenuWindow::Outsource, action, firm.year);
}

void addRows()
{
    // table, rows: a table of the state and the rows it shows once reached.
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("rows");
    QTest::newRow("outsourcing dashboard") << Prepare([](Shown &s, const Firm &firm) {
        s.module = std::make_unique<outsource>(firm.year, "26-27");
        s.module->showMaximized();
        QApplication::processEvents();
    }) << "dash_pay_table" << 1;
    // The line "UOM" combos offer every unit; the check tries each.
    QTest::newRow("challan with its lines") << Prepare([](Shown &s, const Firm &firm) {
        openFromMenu(s, firm, "actionDC_Issue");
        if (auto *list = s.menu->get<QTableWidget>("dc_list"))
            emit list->cellClicked(0, 0);
        QApplication::processEvents();
    }) << "dc_table" << 2;
    QTest::newRow("goods receipt with a challan chosen")
        << Prepare([](Shown &s, const Firm &firm) {
               openFromMenu(s, firm, "actionGRN");
               if (auto *dcs = s.menu->get<QComboBox>("dc_combo"))
                   dcs->setCurrentIndex(dcs->findData(firm.challan));
               QApplication::processEvents();
           }) << "grn_table" << 2;
    QTest::newRow("goods receipt shown from the list")
        << Prepare([](Shown &s, const Firm &firm) {
               openFromMenu(s, firm, "actionGRN");
               if (auto *list = s.menu->get<QTableWidget>("grn_list"))
                   emit list->cellClicked(0, 0);
               QApplication::processEvents();
           }) << "grn_table" << 2;
    QTest::newRow("supplier rating report shown") << Prepare([](Shown &s, const Firm &firm) {
        openFromMenu(s, firm, "actionSupplier_Rating");
        s.menu->click("show_btn");
    }) << "rating_table" << 4; // three receipts and the average
}
} // namespace

// The outsourcing window with its dashboard, and the delivery challan, goods
// receipt and supplier rating windows its menu opens, filled with the
// widest figures; and the challan's "Save Status" dialog as the program
// shows it.
class TestOutsourceLook : public QObject {
    Q_OBJECT

    Firm firm;

    // The row's window, in its state under the program's look, passes `check`.
    void checkRow(Look::Check check)
    {
        const Look::Scope scope;
        Shown shown;
        LOOK_VERIFY(scope.found(reached(shown, firm), check));
    }

private slots:
    void initTestCase()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
        firm = addFirm();
    }
    void cleanupTestCase() { Clock::setFixed(QDateTime()); }

    void textsFitWithWidestFigures_data() { addRows(); }
    void textsFitWithWidestFigures() { checkRow(&Look::unfit); }

    void textsReadable_data() { addRows(); }
    void textsReadable() { checkRow(&Look::unreadable); }

    // The dialog Save Status asks with is built as the program builds it, on
    // the challan window, and looked at while the question is open.
    void textsReadableInSaveStatusDialog()
    {
        Fit::ProgramLook look;
        PromptRecorder prompts;
        QStringList found;
        QStringList offered;
        prompts.responder = [&](const PromptRequest &request, PromptReply &reply) {
            if (request.title != QLatin1String("Save Status"))
                return false;
            const std::unique_ptr<QInputDialog> dialog(Prompt::itemDialog(request));
            dialog->show();
            if (!QTest::qWaitForWindowExposed(dialog.get()))
                found << QStringLiteral("the dialog does not show");
            auto *combo = dialog->findChild<QComboBox *>();
            if (!combo) {
                found << QStringLiteral("the dialog has no list");
            } else {
                for (int i = 0; i < combo->count(); ++i)
                    offered << combo->itemText(i);
                offered << combo->currentText() << (combo->isEditable() ? "editable" : "fixed");
                found << Readable::comboList(combo);
            }
            found << Fit::window(dialog.get());
            reply.accepted = false;
            return true;
        };
        MenuWindow challans(MenuWindow::Outsource, "actionDC_Issue", firm.year);
        QVERIFY(challans.window());
        challans.get<QTableWidget>("dc_list")->setCurrentCell(0, 0);
        challans.click("save_status");

        QCOMPARE(prompts.countOf("Save Status", "Select Status:"), 1);
        QCOMPARE(offered, QStringList({"Open", "Closed", "Cancelled", "Open", "fixed"}));
        QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
    }

    // Without a handler, Prompt runs that very dialog: what is chosen in it
    // comes back, and a cancelled dialog answers nothing.
    void statusDialogAnswersAsRun_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("answer");
        QTest::newRow("choice accepted") << true << "Cancelled";
        QTest::newRow("cancelled") << false << "";
    }
    void statusDialogAnswersAsRun()
    {
        QFETCH(bool, accept);
        QFETCH(QString, answer);
        QWidget parent;
        parent.show();
        QString asked;
        QTimer answering;
        connect(&answering, &QTimer::timeout, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QInputDialog *>(top);
                if (!dialog || !dialog->isVisible())
                    continue;
                asked = dialog->windowTitle() + ": " + dialog->labelText();
                if (auto *combo = dialog->findChild<QComboBox *>())
                    combo->setCurrentIndex(2);
                accept ? dialog->accept() : dialog->reject();
            }
        });
        answering.start(10);
        bool ok = !accept;
        const QString chosen =
            Prompt::getItem(&parent, "Save Status", "Select Status:",
                            {"Open", "Closed", "Cancelled"}, 0, &ok);
        QCOMPARE(asked, QString("Save Status: Select Status:"));
        QCOMPARE(ok, accept);
        QCOMPARE(chosen, answer);
    }
};

KORVANE_TEST(TestOutsourceLook)
#include "tst_outsource_look.moc"
