#include "common/combo_lists.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QPointer>
#include <QStyledItemDelegate>

namespace {
// Set on a combo box that moved to another parent since it was last shown.
constexpr const char *kMoved = "comboListMoved";

// The frame a combo box keeps its list in, when it has made one.
QFrame *listFrame(QComboBox *combo)
{
    for (QObject *child : combo->children())
        if (child->inherits("QComboBoxPrivateContainer"))
            return static_cast<QFrame *>(child);
    return nullptr;
}

// The combo box's list draws its entries by the style sheets' item rules.
void drawByStyleSheet(QComboBox *combo)
{
    // The combo box puts its own delegate back only in place of its own kinds.
    if (!qobject_cast<QStyledItemDelegate *>(combo->itemDelegate()))
        combo->setItemDelegate(new QStyledItemDelegate(combo));
}

class ListLook : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            if (auto *combo = qobject_cast<QComboBox *>(watched))
                drawByStyleSheet(combo);
            break;
        case QEvent::ParentChange:
            if (auto *combo = qobject_cast<QComboBox *>(watched))
                combo->setProperty(kMoved, true);
            break;
        case QEvent::Show:
            if (auto *combo = qobject_cast<QComboBox *>(watched);
                combo && combo->property(kMoved).toBool()) {
                combo->setProperty(kMoved, QVariant());
                // Shown where it now sits, its rules are those it opens with:
                // the list's frame takes its margins from them again.
                if (QFrame *frame = listFrame(combo)) {
                    QEvent change(QEvent::StyleChange);
                    QCoreApplication::sendEvent(frame, &change);
                }
            }
            break;
        default:
            break;
        }
        return false;
    }
};

QPointer<ListLook> g_look;
} // namespace

namespace ComboLists {

void install(bool on)
{
    if (on && !g_look) {
        g_look = new ListLook(qApp);
        qApp->installEventFilter(g_look);
    } else if (!on) {
        delete g_look;
    }
}

} // namespace ComboLists
