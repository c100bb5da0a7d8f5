/*
 * Asks for an export format, then writes the register's rows as a JSON file. chooseExportFormat
 * turns the chosen button into a format. exportJson asks for a path, writes through QSaveFile,
 * reports the path and opens the file.
 */
#include "common/json_export.h"

#include "common/desktop.h"
#include "common/prompt.h"

#include <QJsonDocument>
#include <QSaveFile>

ExportFormat chooseExportFormat(QWidget *parent, const QString &title)
{
    // Buttons map by position: 0 is JSON, 1 is Excel, and any other answer is None.
    switch (Prompt::choose(parent, title, QStringLiteral("Choose export format:"),
                           {QStringLiteral("JSON"), QStringLiteral("Excel"),
                            QStringLiteral("Cancel")})) {
    case 0: return ExportFormat::Json;
    case 1: return ExportFormat::Excel;
    default: return ExportFormat::None; // "Cancel", or the box closed
    }
}

bool exportJson(QWidget *parent, const QJsonArray &rows, const QString &savedText)
{
    const QString path = Prompt::getSaveFileName(parent, QStringLiteral("Save JSON"), QString(),
                                                 QStringLiteral("JSON Files (*.json)"));
    // An empty path means the dialog was cancelled; nothing is written or shown.
    if (path.isEmpty())
        return false;
    // Written aside and moved into place, so a failed write leaves no half file.
    QSaveFile file(path);
    const QByteArray bytes = QJsonDocument(rows).toJson(QJsonDocument::Indented);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Prompt::warning(parent, QStringLiteral("Error"), QStringLiteral("Failed to save file."));
        return false;
    }
    // The path follows savedText directly, so the text carries its own separator, such as "Saved
    // to: ".
    Prompt::information(parent, QStringLiteral("Exported"), savedText + path);
    // Opened with the desktop's default program for .json files.
    Desktop::open(path);
    return true;
}
