/*
 * Every read opens a new QSettings over the program folder's config.ini; a missing key yields the
 * given default.
 */
#include "common/config.h"

#include "common/programfolder.h"

#include <QSettings>

QString Config::path() { return ProgramFolder::file(QStringLiteral("config.ini")); }

QVariant Config::value(const QString &key, const QVariant &defaultValue)
{
    QSettings settings(path(), QSettings::IniFormat);
    return settings.value(key, defaultValue);
}
