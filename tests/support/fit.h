#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QHeaderView;
class QLineEdit;
class QTableWidget;
class QWidget;

// Whether texts fit the widgets the forms place them in, measured with the
// fonts and the application style sheet the program runs with. Each function
// returns one line per text that does not fit ("<object>: \"<text>\" needs N
// px, has M px"); empty when all fit.
namespace Fit {

// A button's or label's caption as it is drawn: "&&" shows as "&", and a
// single "&" is no text but underlines the letter after it.
QString shownCaption(const QString &caption);

// `sample` (by default the edit's own text) within the edit's text area.
QStringList lineEdit(const QLineEdit *edit, const QString &sample = QString());
// Every entry of the combo within its text field.
QStringList comboBox(const QComboBox *combo);
// Every caption of a horizontal header within its section.
QStringList header(const QHeaderView *header);
// Every cell of the table whose text holds a digit (a figure: document
// number, GSTIN, date, amount, quantity with its unit) within the room its
// column leaves the text, so that it is never elided; names may be. Hidden
// rows and columns and cells under a widget are left out.
QStringList cells(const QTableWidget *table);
// Opens the editor of every editable cell of `row` in turn (as a double click
// would, in a table that is being edited), checks that the cell's text shows
// whole in it and that the editor stays within its cell, and closes it.
QStringList cellEditors(QTableWidget *table, int row);
// Every visible label, button, check box, radio button, combo and line edit
// with a text, every table header and every figure in a table cell under
// `window`: the window as the user sees it. Labels that wrap and buttons
// without a text are left out.
QStringList window(QWidget *window);

// The program's look on the application while it lives, installed by the
// launcher's own step (MainWindow::installLook), as every window has it once
// the program has started; the sheet from before comes back after. Made
// before the windows a check measures.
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
