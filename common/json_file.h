#pragma once

#include <QString>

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
