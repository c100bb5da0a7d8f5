#pragma once

#include <QString>

class QLineEdit;

// Texts the program puts into line edits (a proposed number, a picked party
// or item, a loaded document) are shown from their beginning. A line edit
// leaves its cursor at the end of a new text, so a text wider than the field
// would show only its tail ("IV/26-27/0001", "S BRACKET 40MM").
namespace LineText {

// Sets the text and moves the cursor to its start.
void set(QLineEdit *edit, const QString &text);

// A pick from the edit's completer is shown from its beginning too. The
// edit puts the pick in itself after every handler of the pick has run, so
// the cursor moves once the pick is done. Call once the completer is set.
void showPicksFromBeginning(QLineEdit *edit);

} // namespace LineText
