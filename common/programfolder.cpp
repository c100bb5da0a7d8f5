/*
 * Resolves files in the program folder; a non-empty override set through setOverride replaces it
 * for every later call.
 */
#include "common/programfolder.h"

#include <QCoreApplication>

namespace {
QString g_override;
}

QString ProgramFolder::path()
{
    return g_override.isEmpty() ? QCoreApplication::applicationDirPath() : g_override;
}

QString ProgramFolder::file(const QString &name) { return path() + QLatin1Char('/') + name; }

void ProgramFolder::setOverride(const QString &path) { g_override = path; }
