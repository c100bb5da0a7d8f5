#pragma once

#include <QColor>

class QWidget;

// What a window's style sheet passes on to the boxes opened on it.
namespace WindowLook {

// The caption colour of the OK button of a message box opened on `window`.
QColor boxButtonText(QWidget *window);

} // namespace WindowLook
