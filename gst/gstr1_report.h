#pragma once

#include "gst/return_window.h"

#include <QString>

QT_BEGIN_NAMESPACE
namespace Ui {
class gstr1_report;
}
QT_END_NAMESPACE

// The GSTR-1 return of one month of the working year: a preview of the
// month's tax invoices, reloaded whenever the month or year changes, and
// the return file.
class gstr1_report : public ReturnWindow {
    Q_OBJECT

public:
    gstr1_report(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~gstr1_report() override;

    void loadPreview(int month, int year);

protected:
    void load(const GstPeriod &period) override { loadPreview(period.month, period.year); }

private slots:
    void onGenerate();

private:
    void setupPreviewTable();

    Ui::gstr1_report *ui;
};
