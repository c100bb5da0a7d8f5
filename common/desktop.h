#pragma once

#include <QString>
#include <functional>

// Opening a file or folder with the desktop's default application. Tests
// replace the opener to record what would have been opened.
class Desktop {
public:
    static bool open(const QString &path);
    static void setOpener(std::function<bool(const QString &)> opener);
};
