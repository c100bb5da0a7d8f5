#include "common/desktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
std::function<bool(const QString &)> g_opener;
}

bool Desktop::open(const QString &path)
{
    if (g_opener)
        return g_opener(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void Desktop::setOpener(std::function<bool(const QString &)> opener)
{
    g_opener = std::move(opener);
}
