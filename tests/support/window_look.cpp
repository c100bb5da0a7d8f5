/*
 * Builds a message box parented to a window without showing it, so tests can read the OK button's
 * caption colour that the window's style sheets hand down.
 */
#include "support/window_look.h"

#include <QMessageBox>
#include <QPushButton>

namespace WindowLook {

QColor boxButtonText(QWidget *window)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Exported"),
                    QStringLiteral("Excel exported successfully to:\n/tmp/register.xlsx"),
                    QMessageBox::Ok, window);
    box.ensurePolished(); // the style sheets of its parents apply
    return box.button(QMessageBox::Ok)->palette().color(QPalette::ButtonText);
}

} // namespace WindowLook
