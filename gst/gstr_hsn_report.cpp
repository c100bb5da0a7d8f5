/*
 * A dialog that shows one month's HSN summary in a table and exports it as a return JSON or a
 * workbook. The month band calls load, which runs HsnStore::loadGroups and fills one row per group
 * plus a bold Total row. Both exports read the table's texts back instead of fetching again, so
 * they carry what the last Show displayed. Before any Show the table is empty and each export only
 * warns.
 */
#include "gst/gstr_hsn_report.h"

#include "common/colours.h"
#include "common/prompt.h"
#include "common/report_table.h"
#include "common/workbook_export.h"
#include "gst/hsn_store.h"
#include "gst/hsn_summary.h"
#include "gst/return_store.h"
#include "ui_gstr_hsn_report.h"

#include <QFont>
#include <QTableWidgetItem>

namespace {
const int kDescriptionColumn = 1;
const int kFirstRateColumn = 5;
const int kSecondRateColumn = 7;

// Columns 0 to 2 (code, description, unit) are left-aligned and the two rate columns are centred.
// The quantity and amount columns are right-aligned.
Qt::Alignment dataAlignment(int column)
{
    if (column < 3)
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (column == kFirstRateColumn || column == kSecondRateColumn)
        return Qt::AlignCenter;
    return Qt::AlignRight | Qt::AlignVCenter;
}

const QString kShowFirst = QStringLiteral("Please click Show first.");
} // namespace

gstr_hsn_report::gstr_hsn_report(int fyId, QString fyLabel, QWidget *parent)
    : ReturnWindow(fyId, std::move(fyLabel), parent), ui(new Ui::gstr_hsn_report)
{
    ui->setupUi(this);
    // A new month or year takes effect at the next Show.
    setUpMonthBand(ui->month_combo, ui->year_combo, ui->show_btn, ui->reset_btn, ui->close_btn,
                   /*showOnChoice=*/false);
    setupTable();
    connect(ui->export_json_btn, &QPushButton::clicked, this, &gstr_hsn_report::onExportJSON);
    connect(ui->export_excel_btn, &QPushButton::clicked, this, &gstr_hsn_report::onExportExcel);
}

gstr_hsn_report::~gstr_hsn_report() { delete ui; }

void gstr_hsn_report::setupTable()
{
    ReportTable::setUp(ui->hsn_table, HsnSummary::headers(),
                     {90, 0, 60, 90, 110, 80, 95, 80, 95, 95}, kDescriptionColumn);
}

void gstr_hsn_report::loadData(int month, int year)
{
    QTableWidget *table = ui->hsn_table;
    // The table is cleared before the fetch, so a failed or empty month leaves no rows from the
    // previous Show, and the exports then see an empty table.
    table->setRowCount(0);
    QList<HsnSummary::Group> groups;
    if (const DbResult result = HsnStore::loadGroups(fyId, GstPeriod::of(month, year), groups);
        !result) {
        Prompt::warning(this, QStringLiteral("Error"), result.error);
        return;
    }
    if (groups.isEmpty())
        return;

    // Repaints are suspended only after both early returns, so they are turned back on at the end
    // of every path that turns them off.
    table->setUpdatesEnabled(false);
    // One extra row holds the totals. With 3 groups, rows 0 to 2 hold the groups and row 3 holds
    // the Total.
    table->setRowCount(int(groups.size()) + 1);
    for (int r = 0; r < groups.size(); ++r) {
        const QStringList texts = HsnSummary::rowTexts(groups.at(r));
        for (int c = 0; c < texts.size(); ++c) {
            auto *item = new QTableWidgetItem(texts.at(c));
            item->setTextAlignment(dataAlignment(c));
            table->setItem(r, c, item);
        }
    }
    const int totalRow = int(groups.size());
    const QStringList totals = HsnSummary::totalTexts(groups);
    // totalTexts fills only the first column and the amount columns. The other cells are empty
    // strings but still get items styled like the rest of the row.
    for (int c = 0; c < totals.size(); ++c) {
        auto *item = new QTableWidgetItem(totals.at(c));
        item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                      : Qt::AlignRight | Qt::AlignVCenter);
        QFont font = item->font();
        font.setWeight(QFont::Bold);
        item->setFont(font);
        item->setBackground(QColor(StatusColour::TotalRowFill));
        table->setItem(totalRow, c, item);
    }
    table->setUpdatesEnabled(true);
}

QList<QStringList> gstr_hsn_report::tableTexts() const
{
    return ReportTable::texts(ui->hsn_table);
}

void gstr_hsn_report::onExportJSON()
{
    QList<QStringList> rows = tableTexts();
    if (rows.isEmpty()) {
        Prompt::warning(this, QStringLiteral("Export"), kShowFirst);
        return;
    }
    // A non-empty table ends with the Total row written by loadData, so dropping the last row
    // leaves only group rows.
    rows.removeLast(); // the Total row
    // The rows are those of the last Show, and so is the period they go under.
    saveReturnFile(HsnSummary::buildReturn(ReturnStore::companyGstin(), shownPeriod().text(), rows),
                   {QStringLiteral("Save HSN Summary JSON"), QStringLiteral("HSN_Summary_%1_%2.json"),
                    QStringLiteral("Exported"),
                    QStringLiteral("HSN Summary JSON exported successfully!\n\n%1")});
}

void gstr_hsn_report::onExportExcel()
{
    const QList<QStringList> rows = tableTexts();
    const GstPeriod period = shownPeriod();
    // The Total row stays in here, unlike in the JSON export, because writeSheet writes the last
    // row as the total.
    exportWorkbook(this, !rows.isEmpty(),
                   {kShowFirst, period.fileName(QStringLiteral("HSN_Summary_%1_%2.xlsx")),
                    QStringLiteral("HSN Summary Excel exported successfully!\n\n")},
                   [&](Workbook &book) {
                       HsnSummary::writeSheet(
                           book, QStringLiteral("HSN Summary Report - ") + period.monthAndYear(),
                           rows);
                   });
}
