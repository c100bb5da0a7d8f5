#include "gst/gstr3b_report.h"

#include "ui_gstr3b_report.h"

gstr3b_report::gstr3b_report(int fyId, QString fyLabel, QWidget *parent)
    : ReturnWindow(fyId, std::move(fyLabel), parent), ui(new Ui::gstr3b_report)
{
    ui->setupUi(this);
    // A new month or year takes effect at the next Show.
    setUpMonthBand(ui->month_combo, ui->year_combo, ui->show_btn, ui->reset_btn, ui->close_btn,
                   /*showOnChoice=*/false);
    setupTable();
}

gstr3b_report::~gstr3b_report() { delete ui; }

// The summary's rows and figures are not built yet: the table stays empty.
void gstr3b_report::setupTable() {}

void gstr3b_report::loadData(int, int) {}
