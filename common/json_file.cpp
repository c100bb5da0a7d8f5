/*
 * Saves a JSON document to a file the user picks and reports it. saveJsonFile asks for the path,
 * writes through QSaveFile and reports the path, then opens the file or its folder. exportJson
 * wraps it with the texts of the register export, and chooseExportFormat turns the chosen button
 * into a format.
 */
#include "common/json_file.h"

#include "common/desktop.h"
#include "common/prompt.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

QString saveJsonFile(QWidget *parent, const QJsonDocument &document, const JsonFileTexts &texts)
{
    const QString path = Prompt::getSaveFileName(parent, texts.dialogTitle, texts.startPath,
                                                 QStringLiteral("JSON Files (*.json)"));
    // A cancelled dialog returns empty, the same as a failed write, so callers see only whether a
    // file was written.
    if (path.isEmpty())
        return {};
    QSaveFile file(path);
    const QByteArray bytes = document.toJson(QJsonDocument::Indented);
    // A short write or a failed commit leaves any existing file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Prompt::warning(parent, QStringLiteral("Error"), QStringLiteral("Failed to save file."));
        return {};
    }
    // The path fills the %1 of savedText.
    Prompt::information(parent, texts.savedTitle, texts.savedText.arg(path));
    // With openFolder the folder holding the file is opened instead of the file.
    Desktop::open(texts.openFolder ? QFileInfo(path).absolutePath() : path);
    return path;
}

ExportFormat chooseExportFormat(QWidget *parent, const QString &title)
{
    switch (Prompt::choose(parent, title, QStringLiteral("Choose export format:"),
                           {QStringLiteral("JSON"), QStringLiteral("Excel"),
                            QStringLiteral("Cancel")},
                           QPixmap(), 2)) {
    // Buttons map by position: 0 is JSON, 1 is Excel, and any other answer is None.
    case 0: return ExportFormat::Json;
    case 1: return ExportFormat::Excel;
    default: return ExportFormat::None; // "Cancel", or the box closed
    }
}

bool exportJson(QWidget *parent, const QJsonArray &rows, const QString &savedText)
{
    // Appending "%1" puts the path right after savedText in the report.
    const JsonFileTexts texts{QStringLiteral("Save JSON"), QString(), QStringLiteral("Exported"),
                              savedText + QStringLiteral("%1")};
    // True only when saveJsonFile returned a path.
    return !saveJsonFile(parent, QJsonDocument(rows), texts).isEmpty();
}
