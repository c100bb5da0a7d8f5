/*
 * Opens files through g_opener when one is set, and through QDesktopServices otherwise.
 * openWritten builds on open and, when nothing opens the file, shows the saved path.
 */
#include "common/desktop.h"

#include "common/prompt.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace {
std::function<bool(const QString &)> g_opener;
}

bool Desktop::open(const QString &path)
{
    if (g_opener)
        return g_opener(path);
    // The local path becomes a file URL for the desktop's default application.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool Desktop::openWritten(QWidget *parent, const QString &path)
{
    if (open(path))
        return true;
    Prompt::information(parent, QStringLiteral("Saved"),
                        QStringLiteral("No program on this computer opened the file. "
                                       "It was saved as:\n")
                            + QDir::toNativeSeparators(path),
                        Qt::PlainText);
    // false still means the file was written, only not opened.
    return false;
}

void Desktop::setOpener(std::function<bool(const QString &)> opener)
{
    g_opener = std::move(opener);
}
