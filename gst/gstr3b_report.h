#pragma once

#include "gst/gstr3b_summary.h"
#include "gst/return_window.h"

#include <QString>

QT_BEGIN_NAMESPACE
namespace Ui {
class gstr3b_report;
}
QT_END_NAMESPACE

// The GSTR-3B summary of one month of the working year: outward tax, input
// tax credit and the tax payable, loaded at Show.
class gstr3b_report : public ReturnWindow {
    Q_OBJECT

public:
    gstr3b_report(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~gstr3b_report() override;

    void setupTable();
    void loadData(int month, int year);

protected:
    void load(const GstPeriod &period) override { loadData(period.month, period.year); }

private slots:
    void onExportJSON();
    void onPrintPDF();

private:
    Ui::gstr3b_report *ui;
    // The figures of the last Show: outTaxable, outCgst, outSgst, outIgst,
    // itcCgst, itcSgst, itcIgst, netCgst, netSgst, netIgst, totalPayable (and
    // itcTaxable), all 0 before it.
    Gstr3b::Summary figures;
};
