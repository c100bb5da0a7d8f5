#pragma once

#include "gst/return_window.h"

#include <QList>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
namespace Ui {
class gstr_hsn_report;
}
QT_END_NAMESPACE

// The HSN summary of one month of the working year: the invoice lines by
// HSN code, item, unit and rate, loaded at Show.
class gstr_hsn_report : public ReturnWindow {
    Q_OBJECT

public:
    gstr_hsn_report(int fyId, QString fyLabel, QWidget *parent = nullptr);
    ~gstr_hsn_report() override;

    void setupTable();
    void loadData(int month, int year);

protected:
    void load(const GstPeriod &period) override { loadData(period.month, period.year); }

private slots:
    void onExportJSON();
    void onExportExcel();

private:
    // Every row's cell texts, the Total row last: what both exports carry.
    QList<QStringList> tableTexts() const;

    Ui::gstr_hsn_report *ui;
};
