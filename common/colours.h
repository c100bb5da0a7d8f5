#pragma once

#include <QColor>
#include <QString>

// Status colours, on screen and in printed HTML and workbooks.
namespace StatusColour {
inline const QColor Red{200, 0, 0};      // owed, overdue, cancelled, below minimum, rating < 3
inline const QColor Green{0, 150, 0};    // settled, received, closed, full, rating > 3
inline const QColor Amber{200, 130, 0};  // partial, rating 3
inline const QColor Blue{0, 0, 200};     // open
inline const QColor Grey{150, 150, 150}; // greyed out
inline const QColor BelowMinimum{255, 200, 200};

inline const QString HtmlRed = QStringLiteral("#cc0000");
inline const QString HtmlGreen = QStringLiteral("#009900");
inline const QString SheetBelowMinimum = QStringLiteral("#ffcccc");
inline const QString TotalRowFill = QStringLiteral("#e8e8e8");
inline const QString HeadFill = QStringLiteral("#d0d0d0");
} // namespace StatusColour
