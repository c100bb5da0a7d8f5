#pragma once

#include <QString>
#include <QVariant>

// config.ini in the program folder. The program only reads it; each call reads
// the file afresh, so a changed setting counts from the next use.
class Config {
public:
    static QString path();
    static QVariant value(const QString &key, const QVariant &defaultValue = QVariant());
};
