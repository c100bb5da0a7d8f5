/*
 * Judges whether texts can be read by grabbing widgets as images and comparing pixel lumas.
 * tonesIn reduces an area to a background tone and a text tone, and a text counts as readable when
 * they differ by at least kTextContrast. Readable::window makes three passes: opened combo lists,
 * enabled fields, then disabled fields, which must also look greyed against the same field
 * enabled. Each pass skips hidden, zero-sized or textless widgets and restores what it opened or
 * enabled.
 */
#include "support/readable.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <array>

namespace {

// Weights per thousand that sum to 1000 keep the result within 0 to 255, the indexes of tonesIn's
// counts; pure red (255, 0, 0) gives 299 * 255 / 1000 = 76.
int luma(QRgb pixel) { return (299 * qRed(pixel) + 587 * qGreen(pixel) + 114 * qBlue(pixel)) / 1000; }

// The two tones of a stretch of pixels: the background (the commonest luma)
// and the text (the luma farthest from it that at least two pixels have, so
// that a stray pixel of a frame does not count).
struct Tones {
    int background = -1;
    int text = -1;
    bool hasText() const { return text >= 0 && text != background; }
};

// Counts each luma over the part of the area inside the image; on a tie the darker luma wins, as
// only a larger count or distance replaces it. Counts of 500 at luma 230, 3 at 40 and 1 at 0 give
// background 230 and text 40, the lone pixel at 0 ignored.
Tones tonesIn(const QImage &image, const QRect &area)
{
    std::array<int, 256> count{};
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++count[size_t(luma(image.pixel(x, y)))];
    Tones tones;
    int most = 0;
    for (int l = 0; l < 256; ++l)
        if (count[size_t(l)] > most) {
            most = count[size_t(l)];
            tones.background = l;
        }
    if (tones.background < 0)
        return tones;
    // Starting the text at the background keeps it there when no other luma has two pixels, which
    // hasText reads as no text.
    tones.text = tones.background;
    for (int l = 0; l < 256; ++l)
        if (count[size_t(l)] >= 2 && qAbs(l - tones.background) > qAbs(tones.text - tones.background))
            tones.text = l;
    return tones;
}

// The widget as a message names it: its object name, or the table cell it
// stands in, or its class inside its parent.
QString describe(const QWidget *widget)
{
    // Names beginning "qt_" are passed over like empty ones.
    if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_")))
        return widget->objectName();
    // Only the nearest table ancestor is searched: a widget in one of its cell widgets is named by
    // row and header text, or column number when the header has no item, and any other widget
    // inside it, such as an open item editor, as its editor.
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        const auto *table = qobject_cast<const QTableWidget *>(up);
        if (!table)
            continue;
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                if (const QWidget *cell = table->cellWidget(r, c);
                    cell && (cell == widget || cell->isAncestorOf(widget))) {
                    const QTableWidgetItem *head = table->horizontalHeaderItem(c);
                    return QStringLiteral("%1 row %2 \"%3\"")
                        .arg(table->objectName())
                        .arg(r)
                        .arg(head ? head->text() : QString::number(c));
                }
        return QStringLiteral("%1 editor").arg(table->objectName());
    }
    const QWidget *parent = widget->parentWidget();
    return QStringLiteral("%1 in %2")
        .arg(QString::fromLatin1(widget->metaObject()->className()),
             parent ? parent->objectName() : QString());
}

// Fills a style option as the widget would and asks its style for a combo's edit field or a line
// edit's contents, so frame and arrow stay out of the measured pixels.
QRect textArea(QWidget *field)
{
    if (auto *combo = qobject_cast<QComboBox *>(field)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        return combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                              QStyle::SC_ComboBoxEditField, combo);
    }
    // fieldsIn hands over only combos and line edits, so anything else here is a line edit.
    auto *edit = static_cast<QLineEdit *>(field);
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    option.features = QStyleOptionFrame::None;
    return edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
}

QString fieldText(const QWidget *field)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(field))
        return combo->currentText();
    return static_cast<const QLineEdit *>(field)->text();
}

Tones fieldTones(QWidget *field)
{
    // Pending events, such as those of a setEnabled just before, are handled before the field is
    // rendered.
    QApplication::processEvents();
    return tonesIn(field->grab().toImage(), textArea(field));
}

// The combo boxes and line edits of `window` that show a text of their own
// (the line edits of combo boxes and of date or number boxes are drawn with
// their box).
QList<QWidget *> fieldsIn(QWidget *window)
{
    QList<QWidget *> fields;
    for (QComboBox *combo : window->findChildren<QComboBox *>())
        fields << combo;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        if (!qobject_cast<QComboBox *>(edit->parentWidget())
            && !qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
            fields << edit;
    return fields;
}

bool shown(const QWidget *widget, const QWidget *window)
{
    return widget->isVisibleTo(window) && widget->width() > 0 && widget->height() > 0;
}

} // namespace

namespace Readable {

QStringList comboList(QComboBox *combo)
{
    // Without a second entry there is no plain row to compare a highlight with.
    const int count = combo->count();
    if (count < 2)
        return {};
    // The entry after the current one, wrapping round; other is the first entry unless that is
    // highlighted, so the two differ: with 5 entries and current 4, highlighted is 0 and other 1.
    const int highlighted = (qMax(combo->currentIndex(), 0) + 1) % count;
    const int other = highlighted == 0 ? 1 : 0;
    const QString name = describe(combo);
    QStringList unreadable;

    combo->showPopup();
    QApplication::processEvents();
    QAbstractItemView *view = combo->view();
    const auto indexOf = [&](int row) {
        return view->model()->index(row, combo->modelColumn(), view->rootIndex());
    };

    // As it opens, the list shows every entry whole that it has room for: all
    // of them in a list the style opens over the box (as a menu), as many as
    // it may show at once in a drop-down one, when the screen holds them.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const bool menu = combo->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, combo);
    const int room = menu ? count : qMin(count, combo->maxVisibleItems());
    int roomHeight = 0;
    for (int row = 0; row < room; ++row)
        roomHeight += view->visualRect(indexOf(row)).height();
    const QRect inside = view->viewport()->rect();
    QStringList cut;
    // Cut means not wholly inside the viewport, clipped or scrolled out of sight.
    for (int row = 0; row < count; ++row)
        if (!inside.contains(view->visualRect(indexOf(row))))
            cut << combo->itemText(row);
    const int screenHeight = combo->screen()->availableGeometry().height();
    // With 12 entries, room 10 and 5 cut, 7 < 10 is a finding when ten rows of 20 px plus the 40
    // px margin, 240 px, fit the screen's available height.
    if (count - cut.size() < room && roomHeight + 40 <= screenHeight)
        unreadable << QStringLiteral("%1: its open list shows %2 of %3 entries whole (not \"%4\")")
                          .arg(name)
                          .arg(count - cut.size())
                          .arg(room)
                          .arg(cut.join(QStringLiteral("\", \"")));

    const QModelIndex current = indexOf(highlighted);
    view->setCurrentIndex(current);
    view->scrollTo(current);
    QApplication::processEvents();
    const QImage image = view->grab().toImage();
    // visualRect is in viewport coordinates but the grab covers the whole view with its frame,
    // hence the offset.
    const QPoint offset = view->viewport()->mapTo(view, QPoint(0, 0));
    const auto rowArea = [&](int row) { return view->visualRect(indexOf(row)).translated(offset); };
    const QRect currentRow = rowArea(highlighted);
    const QRect otherRow = rowArea(other);
    // Every entry the list shows can be read on its own background.
    QStringList faint;
    // The highlighted row is judged separately below, and rows not wholly in view are already
    // reported as cut.
    for (int row = 0; row < count; ++row) {
        // An entry without a letter or digit ("", ".") has nothing to read.
        if (row == highlighted || !inside.contains(view->visualRect(indexOf(row)))
            || !combo->itemText(row).contains(QRegularExpression(QStringLiteral("[\\w]"))))
            continue;
        const Tones tones = tonesIn(image, rowArea(row));
        if (!tones.hasText() || qAbs(tones.text - tones.background) < kTextContrast)
            faint << QStringLiteral("\"%1\" in luma %2 on %3")
                         .arg(combo->itemText(row))
                         .arg(tones.text)
                         .arg(tones.background);
    }
    if (!faint.isEmpty())
        unreadable << QStringLiteral("%1: entries drawn faint: %2").arg(name, faint.join(QStringLiteral(", ")));
    view->scrollTo(indexOf(other));
    QApplication::processEvents();
    // The highlighted row is measured in the first picture, taken while it was in view.
    const Tones mine = tonesIn(image, currentRow);
    // The other entry is read from its own picture, in case the list scrolled.
    const Tones theirs = tonesIn(view->grab().toImage(), rowArea(other));
    // The popup is closed before any finding is built, even when a row turns out missing.
    combo->hidePopup();
    QApplication::processEvents();

    const QString entry = combo->itemText(highlighted);
    // An empty rectangle means the row was not laid out, so no tone comparison is made.
    if (currentRow.isEmpty() || otherRow.isEmpty())
        return unreadable << QStringLiteral("%1: its list shows no entry \"%2\"").arg(name, entry);
    if (qAbs(mine.text - mine.background) < kTextContrast)
        unreadable << QStringLiteral("%1: highlighted entry \"%2\" drawn in luma %3 on %4")
                          .arg(name, entry)
                          .arg(mine.text)
                          .arg(mine.background);
    // The highlight needs a background of its own, differing from a plain row's by at least
    // kHighlightContrast.
    if (qAbs(mine.background - theirs.background) < kHighlightContrast)
        unreadable << QStringLiteral("%1: highlighted entry \"%2\" on luma %3, the others on %4")
                          .arg(name, entry)
                          .arg(mine.background)
                          .arg(theirs.background);
    return unreadable;
}

QStringList comboLists(QWidget *window)
{
    QStringList unreadable;
    for (QComboBox *combo : window->findChildren<QComboBox *>())
        if (combo->isEnabled() && shown(combo, window))
            unreadable << comboList(combo);
    return unreadable;
}

QStringList enabledFields(QWidget *window)
{
    QStringList unreadable;
    for (QWidget *field : fieldsIn(window)) {
        if (!field->isEnabled() || !shown(field, window) || fieldText(field).isEmpty())
            continue;
        const Tones tones = fieldTones(field);
        if (!tones.hasText() || qAbs(tones.text - tones.background) < kTextContrast)
            unreadable << QStringLiteral("%1: text \"%2\" drawn in luma %3 on %4")
                              .arg(describe(field), fieldText(field))
                              .arg(tones.text)
                              .arg(tones.background);
    }
    return unreadable;
}

QStringList disabledFields(QWidget *window)
{
    QStringList unreadable;
    for (QWidget *field : fieldsIn(window)) {
        if (field->isEnabled() || !shown(field, window) || fieldText(field).isEmpty())
            continue;
        const Tones disabled = fieldTones(field);
        const QString name = describe(field);
        const QString text = fieldText(field);
        if (!disabled.hasText() || qAbs(disabled.text - disabled.background) < kTextContrast)
            unreadable << QStringLiteral("%1: disabled text \"%2\" drawn in luma %3 on %4")
                              .arg(name, text)
                              .arg(disabled.text)
                              .arg(disabled.background);
        // Enabled for a moment so its text can be measured as an enabled field shows it.
        field->setEnabled(true);
        if (!field->isEnabled())
            continue; // disabled with its parent: nothing to compare with
        const Tones enabled = fieldTones(field);
        field->setEnabled(false);
        // Greyed means the disabled and enabled text lumas differ by at least kGreyed.
        if (qAbs(disabled.text - enabled.text) < kGreyed)
            unreadable << QStringLiteral("%1: disabled text \"%2\" drawn in luma %3, enabled in %4")
                              .arg(name, text)
                              .arg(disabled.text)
                              .arg(enabled.text);
    }
    QApplication::processEvents();
    return unreadable;
}

QStringList window(QWidget *window)
{
    // Pending layout and paint events are handled once before anything is measured.
    QApplication::processEvents();
    // Findings come in that order: combo lists, enabled fields, disabled fields.
    return comboLists(window) << enabledFields(window) << disabledFields(window);
}

} // namespace Readable
