#pragma once

#include <QStringList>

class QComboBox;
class QWidget;

// Whether what a window shows can be read, judged on the pixels it draws
// (grabbed, under whatever style sheets reach it). Each function returns one
// line per widget that cannot be read; empty when all can.
//
// Contrast is measured in luma (0 black .. 255 white): a text stands apart
// from its background by at least kTextContrast, a highlighted list entry's
// background from the other entries' by at least kHighlightContrast, and a
// disabled field's text from the same field's text while enabled by at least
// kGreyed.
namespace Readable {

constexpr int kTextContrast = 90;
constexpr int kHighlightContrast = 40;
constexpr int kGreyed = 40;

// Opens the combo's list, checks that it shows every entry whole that it has
// room for (all of a list opened over the box as a menu, as in table cells;
// as many as a drop-down list may show), when the screen holds them; makes
// an entry other than the combo's own current, checks that every entry shown
// can be read and that the highlighted one stands apart, and closes the list
// again. Lists with fewer than two entries are passed over.
QStringList comboList(QComboBox *combo);
// comboList for every enabled combo box shown in `window`, those in table
// cells included.
QStringList comboLists(QWidget *window);
// Every enabled combo box and line edit shown in `window` with a text: the
// text readable on its background.
QStringList enabledFields(QWidget *window);
// Every disabled combo box and line edit shown in `window` with a text: the
// text readable on its background and greyed against the same field enabled.
QStringList disabledFields(QWidget *window);
// All of the above.
QStringList window(QWidget *window);

} // namespace Readable
