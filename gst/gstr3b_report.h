#pragma once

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

private:
    Ui::gstr3b_report *ui;
    double outTaxable = 0;
    double outCgst = 0;
    double outSgst = 0;
    double outIgst = 0;
    double itcCgst = 0;
    double itcSgst = 0;
    double itcIgst = 0;
    double netCgst = 0;
    double netSgst = 0;
    double netIgst = 0;
    double totalPayable = 0;
};
