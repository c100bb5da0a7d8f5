#pragma once

#include <QString>

// The folder that holds the program: config.ini, the logos, the converter and
// the temporary print files live here. Tests point it at a temporary folder.
class ProgramFolder {
public:
    static QString path();
    static QString file(const QString &name);   // path() + "/" + name
    static void setOverride(const QString &path); // empty restores the real folder
};
