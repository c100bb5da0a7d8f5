/*
 * Shows a month's GSTR-3B summary, exports it as a return file or prints it. Show reaches loadData
 * through ReturnWindow's load override. loadData reads outward supplies and purchase lines, keeps
 * Gstr3b::summarise's result in figures, and fills the table from Gstr3b::rows. Export and print
 * both refuse an empty table. Export builds the file from figures, while print rebuilds the page
 * from the table's texts, colours and weights.
 */
#include "gst/gstr3b_report.h"

#include "common/format.h"
#include "common/htmlpdfprinter.h"
#include "common/printframe.h"
#include "common/prompt.h"
#include "common/report_table.h"
#include "gst/gstr3b_store.h"
#include "gst/return_store.h"
#include "ui_gstr3b_report.h"

#include <QFont>
#include <QTableWidgetItem>

namespace {
const int kDescriptionColumn = 1;
const int kFirstAmountColumn = 2;
} // namespace

gstr3b_report::gstr3b_report(int fyId, QString fyLabel, QWidget *parent)
    : ReturnWindow(fyId, std::move(fyLabel), parent), ui(new Ui::gstr3b_report)
{
    ui->setupUi(this);
    // A new month or year takes effect at the next Show.
    setUpMonthBand(ui->month_combo, ui->year_combo, ui->show_btn, ui->reset_btn, ui->close_btn,
                   /*showOnChoice=*/false);
    setupTable();
    connect(ui->export_json_btn, &QPushButton::clicked, this, &gstr3b_report::onExportJSON);
    connect(ui->print_pdf_btn, &QPushButton::clicked, this, &gstr3b_report::onPrintPDF);
}

gstr3b_report::~gstr3b_report() { delete ui; }

void gstr3b_report::setupTable()
{
    ReportTable::setUp(ui->gstr3b_table,
                     {QStringLiteral("Section"), QStringLiteral("Description"),
                      QStringLiteral("Taxable Value"), QStringLiteral("CGST"),
                      QStringLiteral("SGST"), QStringLiteral("IGST")},
                     {80, 0, 120, 100, 100, 100}, kDescriptionColumn);
}

void gstr3b_report::loadData(int month, int year)
{
    QTableWidget *table = ui->gstr3b_table;
    // Clearing first keeps a failed read from leaving the previous month's rows, which would
    // otherwise let export and print go ahead.
    table->setRowCount(0);
    const GstPeriod period = GstPeriod::of(month, year);
    Gstr3b::Outward outward;
    QList<Gstr3b::PurchaseLine> purchases;
    DbResult result = Gstr3bStore::loadOutward(fyId, period, outward);
    // Purchases are read only after outward succeeds; whichever read fails leaves its error in
    // result.
    if (result)
        result = Gstr3bStore::loadPurchaseLines(fyId, period, purchases);
    // Figures from a failed read would make a wrong return: the table stays
    // empty, so nothing can be exported or printed.
    figures = result ? Gstr3b::summarise(outward, purchases) : Gstr3b::Summary();
    if (!result) {
        Prompt::warning(this, QStringLiteral("Error"), result.error);
        return;
    }

    // Appends one row at the bottom, so rows keep the order Gstr3b::rows returns.
    const auto addSummaryRow = [table](const QString &section, const QString &description,
                                       double taxable, double cgst, double sgst, double igst,
                                       bool bold, const QColor &colour) {
        const int row = table->rowCount();
        table->insertRow(row);
        const QStringList texts = {section,          description,        Fmt::amount(taxable),
                                   Fmt::amount(cgst), Fmt::amount(sgst), Fmt::amount(igst)};
        for (int column = 0; column < texts.size(); ++column) {
            auto *item = new QTableWidgetItem(texts.at(column));
            // Amount columns are right-aligned so figures line up by their last digit.
            if (column >= kFirstAmountColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (bold) {
                QFont font = item->font();
                font.setWeight(QFont::Bold);
                item->setFont(font);
            }
            // An invalid colour means no background is set and the cell keeps the default.
            if (colour.isValid())
                item->setBackground(colour);
            table->setItem(row, column, item);
        }
    };
    // onPrintPDF later reads these rows back in this same order, with the first cell's colour and
    // weight.
    for (const Gstr3b::Row &r : Gstr3b::rows(figures))
        addSummaryRow(r.section, r.description, r.taxable, r.cgst, r.sgst, r.igst, r.bold,
                      r.colour);
}

void gstr3b_report::onExportJSON()
{
    // The table is empty before any Show and after a failed one, when figures hold only zeros.
    if (ui->gstr3b_table->rowCount() == 0) {
        Prompt::warning(this, QStringLiteral("Export"), QStringLiteral("Please click Show first."));
        return;
    }
    // The figures are those of the last Show, and so is the period they go under.
    saveReturnFile(Gstr3b::buildReturn(ReturnStore::companyGstin(), shownPeriod().text(), figures),
                   {QStringLiteral("Save GSTR3B JSON"), QStringLiteral("GSTR3B_%1_%2.json"),
                    QStringLiteral("GSTR3B Exported"),
                    QStringLiteral("GSTR3B JSON exported successfully!\n\nFile: %1\n\n"
                                   "Upload to GST portal:\n") +
                        kPortal + QStringLiteral(" -> Returns -> GSTR3B -> Upload JSON")});
}

void gstr3b_report::onPrintPDF()
{
    const QTableWidget *table = ui->gstr3b_table;
    if (table->rowCount() == 0) {
        Prompt::warning(this, QStringLiteral("Print"), QStringLiteral("Please click Show first."));
        return;
    }
    const GstPeriod period = shownPeriod();
    Gstr3b::Page page;
    page.company = AppSettings::getCompanyInfo();
    page.monthYear = period.monthAndYear();
    page.fyLabel = fyLabel;
    // The payable total comes from figures, not from a table cell.
    page.totalPayable = figures.totalPayable;
    page.leftLogo = PrintFrame::logoImageTag(QStringLiteral("left_logo.png"), 50);
    page.rightLogo = PrintFrame::logoImageTag(QStringLiteral("right_logo.png"), 50);
    // The rows as the screen shows them: texts, colour and weight of the first cell.
    const QList<QStringList> texts = ReportTable::texts(table);
    for (int r = 0; r < table->rowCount(); ++r) {
        Gstr3b::PrintRow row;
        row.cells = texts.at(r);
        const QTableWidgetItem *first = table->item(r, 0);
        const QBrush background = first ? first->background() : QBrush();
        // A cell with no brush or no valid colour prints white; otherwise its colour's #rrggbb
        // name goes into the page.
        row.colour = background.style() != Qt::NoBrush && background.color().isValid()
                         ? background.color().name()
                         : QStringLiteral("#ffffff");
        // Anything heavier than Medium counts as bold, so the Bold set in loadData prints bold and
        // normal cells do not.
        row.bold = first && first->font().weight() > QFont::Medium;
        page.rows << row;
    }

    HtmlPdfPrinter::Request request;
    request.html = Gstr3b::pageHtml(page);
    // The HTML and PDF file names are fixed, the same on every print.
    request.htmlFileName = QStringLiteral("temp_gstr3b.html");
    request.pdfFileName = QStringLiteral("gstr3b.pdf");
    request.pageSize = QStringLiteral("A4");
    request.orientation = QStringLiteral("Portrait");
    request.parent = this;
    HtmlPdfPrinter::print(request);
}
