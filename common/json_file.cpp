#include "common/json_file.h"

#include "common/desktop.h"
#include "common/prompt.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

QString saveJsonFile(QWidget *parent, const QJsonDocument &document, const JsonFileTexts &texts)
{
    const QString path = Prompt::getSaveFileName(parent, texts.dialogTitle, texts.startPath,
                                                 QStringLiteral("JSON Files (*.json)"));
    if (path.isEmpty())
        return {};
    QSaveFile file(path);
    const QByteArray bytes = document.toJson(QJsonDocument::Indented);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Prompt::warning(parent, QStringLiteral("Error"), QStringLiteral("Failed to save file."));
        return {};
    }
    Prompt::information(parent, texts.savedTitle, texts.savedText.arg(path));
    Desktop::open(texts.openFolder ? QFileInfo(path).absolutePath() : path);
    return path;
}
