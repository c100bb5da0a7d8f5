#pragma once

#include "gst/return_period.h"

#include <QString>
#include <QWidget>

class QAbstractButton;
class QComboBox;
class QJsonObject;

// What the three GST return windows share: the working year, the month band
// (month and year lists, Reset, Close and, in the summaries, Show), the month
// on screen, and the step that saves a return file. Each window builds its
// own form and loads a month into its own table.
class ReturnWindow : public QWidget {
    Q_OBJECT

public:
    // The month on screen: the one last loaded; not valid before the first load.
    GstPeriod shownPeriod() const { return shown; }
    // The month and year the lists show now.
    GstPeriod chosenPeriod() const;

protected:
    ReturnWindow(int fyId, QString fyLabel, QWidget *parent);

    // Fills the month list (April to March, each with its number as data) and
    // the year list (today's year - 2 to + 1), selects today's month and year
    // and connects the band's buttons (`show` may be null). With
    // `showOnChoice`, every change of month or year shows it at once; the
    // lists are connected once filled, so filling them loads nothing.
    void setUpMonthBand(QComboBox *months, QComboBox *years, QAbstractButton *show,
                        QAbstractButton *reset, QAbstractButton *close, bool showOnChoice);

    // Loads the month into the window's table.
    virtual void load(const GstPeriod &period) = 0;

    // The texts of one return's save step.
    struct ReturnFileTexts {
        QString dialogTitle;     // "Save GSTR1 JSON"
        QString fileNamePattern; // "GSTR1_%1_%2.json": the month's name and the year
        QString savedTitle;      // "GSTR1 Generated"
        QString savedText;       // "%1" stands for the chosen path
    };
    // Saves the return of the month on screen as an indented JSON file: asks
    // for the file under the month's default name, writes it, reports the
    // path and opens its folder. True when the file was written.
    bool saveReturnFile(const QJsonObject &document, const ReturnFileTexts &texts);
    // Where the information boxes tell the user to upload a return file.
    static const QString kPortal;

    int fyId;
    QString fyLabel;

protected slots:
    void onShow();  // loads the chosen month
    void onReset(); // chooses today's month and year and shows them
    void onClose();

private:
    QComboBox *months = nullptr;
    QComboBox *years = nullptr;
    GstPeriod shown;
};
