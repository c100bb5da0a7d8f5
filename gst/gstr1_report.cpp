/*
 * Previews a month's invoices and writes the GSTR-1 file for that month. showOnChoice is true, so
 * picking a month or year reloads through ReturnWindow's load override into loadPreview. The
 * preview rows come from Gstr1Store::loadPreview. onGenerate reads the invoices with their lines
 * through Gstr1Store::loadInvoices and passes them to Gstr1::buildReturn, so the file never
 * depends on the table's contents.
 */
#include "gst/gstr1_report.h"

#include "common/format.h"
#include "common/prompt.h"
#include "common/report_table.h"
#include "gst/gstr1_file.h"
#include "gst/gstr1_store.h"
#include "gst/return_store.h"
#include "ui_gstr1_report.h"

#include <QHeaderView>
#include <QTableWidgetItem>

namespace {
const int kCustomerColumn = 2;
const int kGstinColumn = 3;
// The five amount columns start here (taxable, CGST, SGST, IGST, total); setupPreviewTable and
// loadPreview both count five from it.
const int kFirstAmountColumn = 4;
} // namespace

gstr1_report::gstr1_report(int fyId, QString fyLabel, QWidget *parent)
    : ReturnWindow(fyId, std::move(fyLabel), parent), ui(new Ui::gstr1_report)
{
    ui->setupUi(this);
    // No Show button is passed, so the combos alone drive reloading.
    setUpMonthBand(ui->month_combo, ui->year_combo, nullptr, ui->reset_btn, ui->close_btn,
                   /*showOnChoice=*/true);
    setupPreviewTable();
    connect(ui->generate_btn, &QPushButton::clicked, this, &gstr1_report::onGenerate);
    onShow(); // today's month
}

gstr1_report::~gstr1_report() { delete ui; }

void gstr1_report::setupPreviewTable()
{
    ReportTable::setUp(ui->gstr1_table,
                     {QStringLiteral("Invoice No"), QStringLiteral("Date"),
                      QStringLiteral("Customer Name"), QStringLiteral("GSTIN"),
                      QStringLiteral("Taxable Value"), QStringLiteral("CGST"), QStringLiteral("SGST"),
                      QStringLiteral("IGST"), QStringLiteral("Total")},
                     {100, 100, 0, 140, 110, 90, 90, 90, 110}, kCustomerColumn);
    ui->gstr1_table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // A full GSTIN and an amount of eight digits before the point show whole.
    ReportTable::widenFor(ui->gstr1_table, kGstinColumn,
                          QString::fromLatin1(ReportTable::kWidestGstin));
    // Runs from column 4 to column 8, one pass for each of the five amount columns.
    for (int c = kFirstAmountColumn; c < kFirstAmountColumn + 5; ++c)
        ReportTable::widenFor(ui->gstr1_table, c, Fmt::amount(ReportTable::kWidestAmount));
}

void gstr1_report::loadPreview(int month, int year)
{
    QTableWidget *table = ui->gstr1_table;
    // Emptying first means a failed read leaves no rows from the previous month.
    table->setRowCount(0);
    QList<Gstr1Store::PreviewRow> rows;
    Gstr1Store::loadPreview(fyId, GstPeriod::of(month, year), rows); // a failed statement shows no rows

    // Repaints are held off while every cell is set and the columns are widened, then turned on
    // once at the end.
    table->setUpdatesEnabled(false);
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const Gstr1Store::PreviewRow &row = rows.at(r);
        table->setItem(r, 0, new QTableWidgetItem(row.invoiceNo));
        table->setItem(r, 1, new QTableWidgetItem(Fmt::date(row.date)));
        table->setItem(r, 2, new QTableWidgetItem(row.customerName));
        table->setItem(r, kGstinColumn, new QTableWidgetItem(row.gstin));
        // Same order as the headers from kFirstAmountColumn: a=0 lands in Taxable Value, a=4 in
        // Total.
        const double amounts[] = {row.subTotal, row.cgst, row.sgst, row.igst, row.grandTotal};
        for (int a = 0; a < 5; ++a)
            table->setItem(r, kFirstAmountColumn + a,
                           ReportTable::amountItem(Fmt::amount(amounts[a])));
    }
    // The number column grows to the longest number of the series shown, the
    // GSTIN column to the widest GSTIN (letters run wider than the sample's).
    ReportTable::widenToTexts(table, 0);
    ReportTable::widenToTexts(table, kGstinColumn);
    table->setUpdatesEnabled(true);
}

void gstr1_report::onGenerate()
{
    // The file is made for the month on screen, from the invoices as they
    // are now: one saved since the preview was loaded counts too.
    const GstPeriod period = shownPeriod();
    QList<Gstr1::Invoice> invoices;
    // A failed read shows the result's error text and writes no file.
    if (const DbResult result = Gstr1Store::loadInvoices(fyId, period, invoices); !result) {
        Prompt::warning(this, QStringLiteral("Error"), result.error);
        return;
    }
    // A month without invoices yields a warning instead of an empty return.
    if (invoices.isEmpty()) {
        Prompt::warning(this, QStringLiteral("GSTR1"),
                        QStringLiteral("No invoices found for selected month."));
        return;
    }
    // The period's text becomes the return's fp value; the company GSTIN comes from ReturnStore,
    // not from this window.
    saveReturnFile(Gstr1::buildReturn(ReturnStore::companyGstin(), period.text(), invoices),
                   {QStringLiteral("Save GSTR1 JSON"), QStringLiteral("GSTR1_%1_%2.json"),
                    QStringLiteral("GSTR1 Generated"),
                    QStringLiteral("GSTR1 JSON exported successfully!\n\nFile: %1\n\n"
                                   "You can upload this file to GST portal:\n") +
                        kPortal + QStringLiteral(" → Returns → GSTR1 → Upload JSON")});
}
