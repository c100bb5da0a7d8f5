/*
 * Serves as the shared base of the GST return windows. setUpMonthBand fills the month and year
 * lists, selects today's month and wires the band's buttons. onShow copies the chosen month into
 * `shown` and then hands it to the subclass's load. saveReturnFile names its default file after
 * `shown`, so it uses the month last loaded, not what the lists show now. chosenPeriod gives an
 * empty period until setUpMonthBand has stored the lists.
 */
#include "gst/return_window.h"

#include "common/clock.h"
#include "common/json_file.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalBlocker>

namespace {
void selectMonth(QComboBox *months, QComboBox *years, const QDate &day)
{
    // Both lists are blocked, so selecting a month and a year fires no currentIndexChanged; with
    // showOnChoice, a change to both would otherwise load twice.
    const QSignalBlocker blockMonths(months);
    const QSignalBlocker blockYears(years);
    months->setCurrentIndex(months->findData(day.month()));
    // When the year is not in the list, the year list keeps its current choice.
    const int year = years->findData(day.year());
    if (year >= 0)
        years->setCurrentIndex(year);
}
} // namespace

const QString ReturnWindow::kPortal = QStringLiteral("GST Portal");

ReturnWindow::ReturnWindow(int fyId, QString fyLabel, QWidget *parent)
    : QWidget(parent), fyId(fyId), fyLabel(std::move(fyLabel))
{
}

void ReturnWindow::setUpMonthBand(QComboBox *monthList, QComboBox *yearList,
                                  QAbstractButton *show, QAbstractButton *reset,
                                  QAbstractButton *close, bool showOnChoice)
{
    months = monthList;
    years = yearList;
    const QDate today = Clock::today();
    months->clear();
    for (int month : financialYearMonths())
        months->addItem(GstPeriod::of(month, today.year()).monthName(), month);
    years->clear();
    // Four years: with today in 2025 the list holds 2023 to 2026.
    for (int year = today.year() - 2; year <= today.year() + 1; ++year)
        years->addItem(QString::number(year), year);
    selectMonth(months, years, today);

    if (show)
        connect(show, &QAbstractButton::clicked, this, &ReturnWindow::onShow);
    connect(reset, &QAbstractButton::clicked, this, &ReturnWindow::onReset);
    connect(close, &QAbstractButton::clicked, this, &ReturnWindow::onClose);
    if (showOnChoice) {
        connect(months, &QComboBox::currentIndexChanged, this, &ReturnWindow::onShow);
        connect(years, &QComboBox::currentIndexChanged, this, &ReturnWindow::onShow);
    }
}

GstPeriod ReturnWindow::chosenPeriod() const
{
    if (!months || !years)
        return {};
    return GstPeriod::of(months->currentData().toInt(), years->currentData().toInt());
}

void ReturnWindow::onShow()
{
    // `shown` is set before load runs, so the subclass and saveReturnFile see the month being
    // loaded.
    shown = chosenPeriod();
    load(shown);
}

void ReturnWindow::onReset()
{
    selectMonth(months, years, Clock::today());
    // The selection was made with signals blocked, so the month is shown here, exactly once.
    onShow();
}

void ReturnWindow::onClose() { close(); }

bool ReturnWindow::saveReturnFile(const QJsonObject &document, const ReturnFileTexts &texts)
{
    JsonFileTexts file;
    file.dialogTitle = texts.dialogTitle;
    // The default name comes from the month on screen, even when the lists have been changed
    // since.
    file.startPath = shown.fileName(texts.fileNamePattern);
    file.savedTitle = texts.savedTitle;
    file.savedText = texts.savedText;
    file.openFolder = true;
    // saveJsonFile gives back an empty path when nothing was written, which becomes false here.
    return !saveJsonFile(this, QJsonDocument(document), file).isEmpty();
}
