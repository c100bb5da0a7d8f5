#include "common/uifont.h"

#include <QApplication>
#include <QFont>

void applyApplicationFont()
{
#ifndef Q_OS_WIN
    // Windows' own UI font stays on Windows. Elsewhere the desktop's default
    // (DejaVu Sans here) runs about a fifth wider than the Windows face, and
    // combo boxes and table headers drawn for that cut their texts.
    QFont font(QStringLiteral("Liberation Sans"), 9);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
#endif
}
