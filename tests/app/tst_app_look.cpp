#include "app/corewindow.h"
#include "app/devdialog.h"
#include "app/mainwindow.h"
#include "app/user_panel.h"
#include "common/combo_lists.h"
#include "common/clock.h"
#include "support/fit.h"
#include "support/launcher.h"
#include "support/look.h"
#include "support/readable.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "support/widest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {
const QDate kToday(2026, 12, 14);

// A year's documents with the widest figures, so that the dashboard's
// tables fill: the top customer and supplier and an item below its minimum.
void addFirm()
{
    const int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
    TestDb::addYear("27-28", QDate(2027, 4, 1), QDate(2028, 3, 31));
    TestDb::addUser("admin", "pw", "admin");
    TestDb::addUser("accounts", "pw", "user");
    TestDb::exec("UPDATE company_settings SET company_name = 'SHREE GANESH ENGINEERING WORKS', "
                 "gst = :g WHERE id = 1",
                 {{"g", Widest::kGstin}});
    const int customer = TestDb::insertId(
        "INSERT INTO customers (name, gst_no) VALUES ('BHARAT FORGINGS', :g) RETURNING id",
        {{"g", Widest::kGstin}});
    const int supplier = TestDb::insertId(
        "INSERT INTO suppliers (company_name, gst_no) VALUES ('ALPHA PLATING WORKS', :g) "
        "RETURNING id",
        {{"g", Widest::kGstin}});
    TestDb::exec("INSERT INTO invoices (invoice_no, customer_id, fy_id, date, sub_total, "
                 "grand_total) VALUES ('INV/26-27/0001', :c, :fy, '2026-12-01', :a, :a)",
                 {{"c", customer}, {"fy", year}, {"a", Widest::kAmount}});
    TestDb::exec("INSERT INTO purchases (purchase_no, supplier_id, fy_id, date, total_amount) "
                 "VALUES ('PB/26-27/0001', :s, :fy, '2026-12-02', :a)",
                 {{"s", supplier}, {"fy", year}, {"a", Widest::kAmount}});
    const int item = TestDb::insertId(
        "INSERT INTO raw_material_items (name, uom) VALUES ('HEX BOLT ZINC PLATED', 'Bundles') "
        "RETURNING id");
    TestDb::exec("INSERT INTO stock (item_id, min_stock, current_stock) VALUES (:i, :m, :q)",
                 {{"i", item}, {"m", Widest::kQuantity}, {"q", 88888.888}});
}

// The launcher and what it opens itself, each made as the user makes it:
// the launcher before and after logging in, the core work window and the
// user panel from their buttons, the developer settings on the launcher.
struct Opened {
    TempProgramFolder folder;
    std::unique_ptr<MainWindow> launcher;
    QPointer<QWidget> window;

    ~Opened()
    {
        // The core work window and the dialog go with the launcher; the user
        // panel is a window of its own.
        if (window && window != launcher.get() && !window->parent())
            delete window;
    }
};

using Open = std::function<void(Opened &)>;

QWidget *newTopLevel(const QWidgetList &before)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (!before.contains(top) && top->isVisible())
            return top;
    return nullptr;
}

void loggedIn(Opened &o)
{
    o.launcher = std::make_unique<MainWindow>();
    typeLogin(*o.launcher, "admin", "pw");
    o.window = o.launcher.get();
}

void addRows()
{
    QTest::addColumn<Open>("open");
    QTest::newRow("launcher") << Open([](Opened &o) {
        o.launcher = std::make_unique<MainWindow>();
        o.window = o.launcher.get();
    });
    QTest::newRow("launcher logged in") << Open(&loggedIn);
    QTest::newRow("core work window") << Open([](Opened &o) {
        loggedIn(o);
        o.launcher->findChild<QToolButton *>("core_btn")->click();
        o.window = o.launcher->findChild<CoreWindow *>();
    });
    QTest::newRow("user panel") << Open([](Opened &o) {
        loggedIn(o);
        const QWidgetList before = QApplication::topLevelWidgets();
        o.launcher->findChild<QPushButton *>("settings_btn")->click();
        o.window = newTopLevel(before);
        // A user chosen: the permissions table has its rows.
        if (auto *list = o.window ? o.window->findChild<QListWidget *>("userlist") : nullptr)
            if (const auto found = list->findItems("accounts", Qt::MatchContains); !found.isEmpty())
                emit list->itemClicked(found.first());
    });
    QTest::newRow("developer settings") << Open([](Opened &o) {
        o.launcher = std::make_unique<MainWindow>();
        // The launcher opens it modally on itself after the password.
        auto *dialog = new DevDialog(o.launcher.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        o.window = dialog;
    });
}
// A form with a sheet that reaches its lists, with a list in a field and one
// in a table cell, and a field with a text.
std::unique_ptr<QWidget> formWithLists()
{
    auto form = std::make_unique<QWidget>();
    form->setStyleSheet(QStringLiteral("background-color: rgb(224, 242, 254); color: black;"));
    auto *layout = new QVBoxLayout(form.get());
    auto *units = new QComboBox;
    units->addItems({QStringLiteral("Nos"), QStringLiteral("Kgs"), QStringLiteral("Bundles")});
    layout->addWidget(units);
    layout->addWidget(new QLineEdit(QStringLiteral("INV/26-27/0001")));
    auto *table = new QTableWidget(2, 2);
    auto *rates = new QComboBox;
    rates->addItems({QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("12"),
                     QStringLiteral("18"), QStringLiteral("28")});
    table->setCellWidget(0, 1, rates);
    layout->addWidget(table);
    form->resize(600, 400);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}
} // namespace

// The launcher, the core work window with its dashboard, the user panel and
// the developer settings, filled with the widest figures.
class TestAppLook : public QObject {
    Q_OBJECT

    static std::unique_ptr<Opened> opened()
    {
        QFETCH(Open, open);
        auto o = std::make_unique<Opened>();
        open(*o);
        return o;
    }

private slots:
    void initTestCase()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
        addFirm();
    }
    void cleanupTestCase() { Clock::setFixed(QDateTime()); }

    void textsFitWithWidestFigures_data() { addRows(); }
    void textsFitWithWidestFigures()
    {
        const Look::Scope scope;
        LOOK_VERIFY(scope.found(opened()->window, &Look::unfit));
    }

    // The look the other checks measure is the one the launcher installs as
    // it starts: a form whose sheet reaches its lists and fields (as the
    // forms' sheets without a selector do) reads only once it has started.
    void textsReadableOnceTheLauncherStarts()
    {
        const QString before = qApp->styleSheet();
        qApp->setStyleSheet(QString());
        const QStringList bare = Readable::window(formWithLists().get());
        QStringList started;
        {
            const TempProgramFolder folder;
            const PromptRecorder prompts;
            const MainWindow launcher;
            started = Readable::window(formWithLists().get());
        }
        ComboLists::install(false);
        qApp->setStyleSheet(before);
        QVERIFY2(!bare.isEmpty(), "the form reads without the program's look");
        LOOK_VERIFY(started);
    }

    void textsReadable_data() { addRows(); }
    void textsReadable()
    {
        const Look::Scope scope;
        LOOK_VERIFY(scope.found(opened()->window, &Look::unreadable));
    }
};

KORVANE_TEST(TestAppLook)
#include "tst_app_look.moc"
