#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QHeaderView;
class QLineEdit;
class QWidget;

// Whether texts fit the widgets the forms place them in, measured with the
// fonts and the application style sheet the program runs with. Each function
// returns one line per text that does not fit ("<object>: \"<text>\" needs N
// px, has M px"); empty when all fit.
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

// The launcher's application style sheet on the application while it lives,
// as every window has it once the program has started; the sheet from before
// comes back after. Made before the windows a check measures.
class ProgramLook {
public:
    ProgramLook();
    ~ProgramLook();
    ProgramLook(const ProgramLook &) = delete;
    ProgramLook &operator=(const ProgramLook &) = delete;

private:
    QString m_before;
};

} // namespace Fit
