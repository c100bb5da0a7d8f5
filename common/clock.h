#pragma once

#include <QDate>
#include <QDateTime>

// The workstation's clock. Tests can fix it to a known moment.
class Clock {
public:
    static QDateTime now();
    static QDate today();
    static void setFixed(const QDateTime &moment); // invalid restores the real clock
};
