#include "common/combo_lists.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QStyledItemDelegate>

namespace {
class ListDelegates : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto *combo = qobject_cast<QComboBox *>(watched))
                ComboLists::drawByStyleSheet(combo);
        return false;
    }
};

QPointer<ListDelegates> g_delegates;
} // namespace

namespace ComboLists {

void drawByStyleSheet(bool on)
{
    if (on && !g_delegates) {
        g_delegates = new ListDelegates(qApp);
        qApp->installEventFilter(g_delegates);
    } else if (!on) {
        delete g_delegates;
    }
}

void drawByStyleSheet(QComboBox *combo)
{
    // The combo box puts its own delegate back only in place of its own kinds.
    if (!qobject_cast<QStyledItemDelegate *>(combo->itemDelegate()))
        combo->setItemDelegate(new QStyledItemDelegate(combo));
}

} // namespace ComboLists
