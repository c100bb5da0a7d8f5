#include "common/clock.h"
#include "gst/gstr1_report.h"
#include "gst/gstr3b_report.h"
#include "gst/gstr_hsn_report.h"
#include "gst_fixture.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QJsonArray>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace GstFixture;

namespace {
// Saves a return file through the window's button and reads it back.
QJsonObject exportFile(QWidget *w, const char *button, const QString &path)
{
    PromptRecorder prompts;
    DesktopRecorder desktop;
    prompts.answerText(path);
    w->findChild<QPushButton *>(button)->click();
    return readJson(path);
}

QStringList cells(QTableWidget *t, int r, const QList<int> &columns)
{
    QStringList texts;
    for (int c : columns)
        texts << t->item(r, c)->text();
    return texts;
}

QString paise(qint64 amount) { return QString::number(amount / 100.0, 'f', 2); }
} // namespace

// The three returns of one month agree with each other and with the stored
// invoice totals.
class TestMonthReconciliation : public QObject {
    Q_OBJECT

private slots:
    void returnsAgreeWithTheStoredTotals()
    {
        const int fy = freshYear(QDate(2026, 6, 10));
        addMayInvoices(fy);
        const QStringList expected = {"4350.00", "136.50", "136.50", "270.00"};
        QStringList stored;
        for (const char *column : {"sub_total", "cgst", "sgst", "igst"})
            stored << TestDb::scalar(QString("SELECT SUM(%1)::numeric(12,2)::text FROM invoices "
                                             "WHERE fy_id = :fy AND date >= '2026-05-01' AND date < "
                                             "'2026-06-01' AND NOT is_cancelled AND NOT is_deleted")
                                         .arg(column),
                                     {{":fy", fy}})
                          .toString();
        QCOMPARE(stored, expected);
        QTemporaryDir dir;

        gstr1_report gstr1(fy, "26-27");
        choose(&gstr1, 5, 2026);
        const QJsonObject file1 = exportFile(&gstr1, "generate_btn", dir.filePath("1.json"));
        QJsonArray invoices = file1.value("b2cs").toArray();
        for (const QJsonValue &group : file1.value("b2b").toArray())
            for (const QJsonValue &invoice : group.toObject().value("inv").toArray())
                invoices.append(invoice);
        QCOMPARE(invoices.size(), 4);
        QList<qint64> sums(5, 0); // taxable, CGST, SGST, IGST, invoice values, in paise
        const auto inPaise = [](const QJsonValue &v) { return qRound64(v.toDouble() * 100); };
        for (const QJsonValue &invoice : invoices) {
            sums[4] += inPaise(invoice.toObject().value("val"));
            for (const QJsonValue &item : invoice.toObject().value("itms").toArray()) {
                const QJsonObject d = item.toObject().value("itm_det").toObject();
                sums[0] += inPaise(d.value("txval"));
                sums[1] += inPaise(d.value("camt"));
                sums[2] += inPaise(d.value("samt"));
                sums[3] += inPaise(d.value("iamt"));
            }
        }
        QCOMPARE(QStringList({paise(sums[0]), paise(sums[1]), paise(sums[2]), paise(sums[3])}),
                 expected);
        QCOMPARE(paise(sums[4]), QString("4893.00"));

        gstr3b_report gstr3b(fy, "26-27");
        choose(&gstr3b, 5, 2026);
        gstr3b.findChild<QPushButton *>("show_btn")->click();
        QCOMPARE(cells(gstr3b.findChild<QTableWidget *>("gstr3b_table"), 0, {2, 3, 4, 5}), expected);
        const QJsonObject outward = exportFile(&gstr3b, "export_json_btn", dir.filePath("3b.json"))
                                        .value("sup_details").toObject().value("osup_det").toObject();
        QCOMPARE(QStringList({paise(inPaise(outward.value("txval"))), paise(inPaise(outward.value("camt"))),
                              paise(inPaise(outward.value("samt"))), paise(inPaise(outward.value("iamt")))}),
                 expected);

        gstr_hsn_report hsn(fy, "26-27");
        choose(&hsn, 5, 2026);
        hsn.findChild<QPushButton *>("show_btn")->click();
        auto *table = hsn.findChild<QTableWidget *>("hsn_table");
        QCOMPARE(cells(table, table->rowCount() - 1, {0, 4, 6, 8, 9}),
                 QStringList({"Total"}) + expected);
        Clock::setFixed(QDateTime());
    }
};

KORVANE_TEST(TestMonthReconciliation)
#include "tst_month_reconciliation.moc"
