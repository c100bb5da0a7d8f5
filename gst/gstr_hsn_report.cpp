#include "gst/gstr_hsn_report.h"

#include "ui_gstr_hsn_report.h"

gstr_hsn_report::gstr_hsn_report(int fyId, QString fyLabel, QWidget *parent)
    : ReturnWindow(fyId, std::move(fyLabel), parent), ui(new Ui::gstr_hsn_report)
{
    ui->setupUi(this);
    // A new month or year takes effect at the next Show.
    setUpMonthBand(ui->month_combo, ui->year_combo, ui->show_btn, ui->reset_btn, ui->close_btn,
                   /*showOnChoice=*/false);
    setupTable();
}

gstr_hsn_report::~gstr_hsn_report() { delete ui; }

// The summary's columns and rows are not built yet: the table stays empty.
void gstr_hsn_report::setupTable() {}

void gstr_hsn_report::loadData(int, int) {}
