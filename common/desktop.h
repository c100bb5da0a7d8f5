#pragma once

#include <QString>
#include <functional>

// Opening a file or folder with the desktop's default application. Tests
// replace the opener to record what would have been opened.
class QWidget;

class Desktop {
public:
    static bool open(const QString &path);
    // Opens a file the program has just written; when nothing on this
    // computer opens it, says where it was written instead.
    static bool openWritten(QWidget *parent, const QString &path);
    static void setOpener(std::function<bool(const QString &)> opener);
};
