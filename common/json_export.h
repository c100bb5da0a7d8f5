#pragma once

#include <QJsonArray>
#include <QString>

class QWidget;

// The export format chooser of the registers: a box titled by its window,
// "Choose export format:" with "JSON", "Excel" and "Cancel".
enum class ExportFormat { None, Json, Excel };
ExportFormat chooseExportFormat(QWidget *parent, const QString &title);

// Writes `rows` as an indented JSON array to a file asked through "Save
// JSON" (cancel ends quietly), reports the path after `savedText` and opens
// the file; a file that cannot be written says "Failed to save file.".
// True when a file was written.
bool exportJson(QWidget *parent, const QJsonArray &rows, const QString &savedText);
