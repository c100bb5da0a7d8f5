#pragma once

#include <QString>

class QJsonArray;
class QJsonDocument;
class QWidget;

// The texts of one JSON file export.
struct JsonFileTexts {
    QString dialogTitle; // the save dialog's title
    QString startPath;   // the name the dialog proposes
    QString savedTitle;  // the information box after a successful save
    QString savedText;   // its text; "%1" stands for the chosen path
    bool openFolder = false; // open the folder that holds the file, not the file
};

// Asks for a file ("JSON Files (*.json)"; cancel ends quietly), writes the
// document indented, reports the path and opens the file or its folder. The
// file is replaced only once it is written whole: a failed open, write or
// commit says "Failed to save file." ("Error") and leaves an earlier file as
// it was. Returns the path written, empty when nothing was.
QString saveJsonFile(QWidget *parent, const QJsonDocument &document, const JsonFileTexts &texts);

// The export format chooser of the registers: a box titled by its window,
// "Choose export format:" with "JSON", "Excel" and "Cancel"; Escape or
// closing the box is a "Cancel".
enum class ExportFormat { None, Json, Excel };
ExportFormat chooseExportFormat(QWidget *parent, const QString &title);

// A register's rows as an indented JSON array, saved through "Save JSON",
// reported as `savedText` followed by the path ("Exported") and opened.
// True when a file was written.
bool exportJson(QWidget *parent, const QJsonArray &rows, const QString &savedText);
