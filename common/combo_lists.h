#pragma once

class QComboBox;

// The lists that combo boxes open draw their entries by the style sheets'
// item rules, so the application sheet's highlighted entry (white on blue)
// shows in every window. The toolkit's own list drawing takes its colours
// from the sheets that reach the list instead: a form's sheet without a
// selector (a page's or table's background, a text colour) reaches the lists
// of the combo boxes below it and left the highlighted entry white on white,
// or black on white like the rest.
namespace ComboLists {

// From now on every combo box, made by a form or in code, draws its list so
// when it is first polished. Off again with `false` (tests).
void drawByStyleSheet(bool on = true);
// The same for one combo box now.
void drawByStyleSheet(QComboBox *combo);

} // namespace ComboLists
