/*
 * Lists the quality ratings of received notes for one financial year, filtered by supplier and
 * date range, and prints the table to a landscape PDF. A bold closing row gives the notes' count
 * and average rating. onShow reads the filters and hands them to loadRatings. loadRatings fetches
 * the notes through RatingStore, turns each into cell texts and colours with RatingReport, and
 * remembers the range and supplier caption it used. onPrint copies the table together with those
 * remembered values, so a filter changed after Show does not alter the printout's heading.
 */
#include "outsource/outsource_supplier_rating.h"
#include "ui_outsource_supplier_rating.h"

#include "app/appsettings.h"
#include "common/clock.h"
#include "common/colours.h"
#include "common/document_list.h"
#include "common/document_party.h"
#include "common/financialyear.h"
#include "common/htmlpdfprinter.h"
#include "common/printframe.h"
#include "common/prompt.h"
#include "common/report_table.h"
#include "outsource/rating_report.h"
#include "outsource/rating_store.h"

#include <QHeaderView>
#include <QTableWidgetItem>

namespace {
const QString kAllSuppliers = QStringLiteral("All Suppliers");
// Seven columns, with kWidths giving the first six. Column 4, the quality remarks, has no enum
// name because no code here addresses it directly.
constexpr int ColumnCount = 7;
enum Column { GrnNo = 0, Date = 1, DcNo = 2, Supplier = 3, Rating = 5, Status = 6 };
const int kWidths[ColumnCount - 1] = {90, 90, 90, 150, 200, 80};

// A column of figures (numbers of a series, dates, ratings) grows to the
// widest text it shows, in the cell's own font (the closing row's caption
// and average are bold), so none is cut; names and remarks keep their widths.
void widenToFigures(QTableWidget *t)
{
    // Each figure column is first set back to its base width, so a report with shorter texts
    // narrows it again, and then widened to its longest text.
    for (int c : {GrnNo, Date, DcNo, Rating}) {
        t->setColumnWidth(c, kWidths[c]);
        ReportTable::widenToTexts(t, c);
    }
}
} // namespace

outsource_supplier_rating::outsource_supplier_rating(int fyId, QString fyLabel, QWidget *parent)
    : QWidget(parent), ui(new Ui::outsource_supplier_rating), fyId(fyId),
      fyLabel(std::move(fyLabel))
{
    ui->setupUi(this);
    setupTable();
    loadSupplierCombo();
    setDefaultFilters();

    connect(ui->show_btn, &QPushButton::clicked, this, &outsource_supplier_rating::onShow);
    connect(ui->reset_btn, &QPushButton::clicked, this, &outsource_supplier_rating::onReset);
    connect(ui->print_btn, &QPushButton::clicked, this, &outsource_supplier_rating::onPrint);
    connect(ui->close_btn, &QPushButton::clicked, this, &outsource_supplier_rating::onClose);
}

outsource_supplier_rating::~outsource_supplier_rating() { delete ui; }

void outsource_supplier_rating::setDefaultFilters()
{
    const QDate today = Clock::today();
    // The range starts at the year's first day, or at today when the year has none.
    ui->from_date_edit->setDate(FinancialYear::startDate(fyId).value_or(today));
    ui->to_date_edit->setDate(today);
    ui->from_date_edit->setCalendarPopup(true);
    ui->to_date_edit->setCalendarPopup(true);
    // Entry 0 is the "All Suppliers" caption added by fillPartyFilter.
    ui->supplier_combo->setCurrentIndex(0);
}

void outsource_supplier_rating::loadSupplierCombo()
{
    // Every supplier, job-work or not.
    DocumentList::fillPartyFilter(ui->supplier_combo, kAllSuppliers,
                                  DocumentParty::choices(DocumentParty::Kind::Supplier));
}

void outsource_supplier_rating::setupTable()
{
    QTableWidget *t = ui->rating_table;
    t->setColumnCount(ColumnCount);
    t->setHorizontalHeaderLabels({QStringLiteral("GRN No"), QStringLiteral("Date"),
                                  QStringLiteral("DC No"), QStringLiteral("Supplier"),
                                  QStringLiteral("Quality Remarks"), QStringLiteral("Rating"),
                                  QStringLiteral("Status")});
    for (int c = 0; c < ColumnCount - 1; ++c)
        t->setColumnWidth(c, kWidths[c]);
    // With kWidths covering six columns, the seventh column, Status, takes the width that is left.
    t->horizontalHeader()->setStretchLastSection(true);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void outsource_supplier_rating::onShow()
{
    loadRatings(ui->supplier_combo->currentData().toInt(), ui->from_date_edit->date(),
                ui->to_date_edit->date());
}

void outsource_supplier_rating::onReset()
{
    setDefaultFilters();
    // Reset also reloads, so the table matches the default filters at once.
    onShow();
}

void outsource_supplier_rating::loadRatings(int supplierId, QDate from, QDate to)
{
    QTableWidget *t = ui->rating_table;
    t->setRowCount(0);
    // The range and the supplier caption are kept for onPrint, which prints the heading the table
    // was filled with.
    shownFrom = from;
    shownTo = to;
    // A supplier id of 0 or below takes entry 0's text, the "All Suppliers" caption. An id the
    // combo lacks gives findData -1 and an empty caption.
    const int entry = supplierId > 0 ? ui->supplier_combo->findData(supplierId) : 0;
    shownSupplier = entry >= 0 ? ui->supplier_combo->itemText(entry) : QString();

    QList<RatingReport::Note> notes;
    RatingStore::notes(fyId, from, to, supplierId, notes); // a failure lists nothing
    if (notes.isEmpty()) {
        widenToFigures(t); // back to the widths of an empty report
        return;
    }

    // Repaints are held off while every cell is filled and resume once the widths are set.
    t->setUpdatesEnabled(false);
    // One row more than the notes, for the average row at the end.
    t->setRowCount(int(notes.size()) + 1);
    for (int r = 0; r < notes.size(); ++r) {
        const RatingReport::Note &note = notes.at(r);
        const QStringList texts = RatingReport::cells(note);
        // RatingReport::cells must give at least seven texts, one per column, since at() reads
        // each.
        for (int c = 0; c < ColumnCount; ++c)
            t->setItem(r, c, new QTableWidgetItem(texts.at(c)));
        t->item(r, Rating)->setForeground(RatingReport::ratingColour(note.rating));
        if (const auto colour = RatingReport::statusColour(note.status))
            t->item(r, Status)->setForeground(*colour);
    }

    const RatingReport::Summary summary = RatingReport::summarise(notes);
    const int last = int(notes.size());
    QFont bold = t->font();
    bold.setBold(true);
    // Every cell of the closing row gets a bold, filled item so the row reads as one band. Three
    // of them then get text: the caption, the count under Supplier and the average under Rating.
    for (int c = 0; c < ColumnCount; ++c) {
        auto *item = new QTableWidgetItem;
        item->setFont(bold);
        item->setBackground(QColor(StatusColour::TotalRowFill));
        t->setItem(last, c, item);
    }
    t->item(last, GrnNo)->setText(QStringLiteral("Average Rating"));
    t->item(last, Supplier)->setText(RatingReport::countText(summary));
    t->item(last, Rating)->setText(RatingReport::averageText(summary));
    widenToFigures(t);
    t->setUpdatesEnabled(true);
}

void outsource_supplier_rating::onPrint()
{
    const QTableWidget *t = ui->rating_table;
    // The table has no rows both before any Show and after a Show that found no notes.
    if (t->rowCount() == 0) {
        Prompt::warning(this, QStringLiteral("Print"),
                        QStringLiteral("No data to print. Please click Show first."));
        return;
    }
    RatingReport::Printout printout{shownFrom, shownTo, shownSupplier, {}};
    // Every row, the closing average row included, is copied as text; a missing item prints empty.
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList texts;
        for (int c = 0; c < ColumnCount; ++c) {
            const QTableWidgetItem *item = t->item(r, c);
            texts << (item ? item->text() : QString());
        }
        printout.rows.append(texts);
    }

    HtmlPdfPrinter::Request request;
    request.html = RatingReport::pageHtml(printout, AppSettings::getCompanyInfo(),
                                          PrintFrame::logoImageTag(QStringLiteral("left_logo.png"), 50),
                                          PrintFrame::logoImageTag(QStringLiteral("right_logo.png"), 50));
    request.htmlFileName = QStringLiteral("temp_rating.html");
    request.pdfFileName = QStringLiteral("supplier_rating.pdf");
    request.pageSize = QStringLiteral("A4");
    request.orientation = QStringLiteral("Landscape");
    request.parent = this;
    HtmlPdfPrinter::print(request);
}

void outsource_supplier_rating::onClose() { close(); }
