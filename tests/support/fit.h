#pragma once

#include <QStringList>

class QComboBox;
class QHeaderView;
class QLineEdit;
class QWidget;

// Whether texts fit the widgets the forms place them in, measured with the
// fonts the program runs with. Each function returns one line per text that
// does not fit ("<object>: \"<text>\" needs N px, has M px"); empty when all fit.
namespace Fit {

// `sample` (by default the edit's own text) within the edit's text area.
QStringList lineEdit(const QLineEdit *edit, const QString &sample = QString());
// Every entry of the combo within its text field.
QStringList comboBox(const QComboBox *combo);
// Every caption of a horizontal header within its section.
QStringList header(const QHeaderView *header);
// Every visible label, button, check box, radio button, combo and line edit
// with a text, and every table header, under `window`: the window as the
// user sees it. Labels that wrap and buttons without a text are left out.
QStringList window(QWidget *window);

} // namespace Fit
