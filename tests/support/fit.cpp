#include "support/fit.h"

#include "app/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QTableWidget>

namespace {
QString name(const QObject *object)
{
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                           : object->objectName();
}

QString tooNarrow(const QObject *object, const QString &text, int needs, int has)
{
    return QStringLiteral("%1: \"%2\" needs %3 px, has %4 px").arg(name(object), text).arg(needs).arg(has);
}

// A label's own text width against the room its frame and margins leave.
QStringList label(const QLabel *label)
{
    if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText
        || Qt::mightBeRichText(label->text()))
        return {};
    const QRect room = label->contentsRect().marginsRemoved(QMargins(label->margin(), 0,
                                                                     label->margin(), 0));
    int needs = 0;
    for (const QString &line : label->text().split(QLatin1Char('\n')))
        needs = qMax(needs, label->fontMetrics().horizontalAdvance(line));
    needs += 2 * label->indent() * (label->indent() > 0);
    return needs > room.width() ? QStringList{tooNarrow(label, label->text(), needs, room.width())}
                                : QStringList{};
}

// A button's caption (and icon) against the width the style gives the button.
QStringList button(const QAbstractButton *b)
{
    if (b->text().isEmpty())
        return {};
    QString text = b->text();
    text.remove(QLatin1Char('&'));
    const QFontMetrics fm = b->fontMetrics();
    int needs = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        needs = qMax(needs, fm.horizontalAdvance(line));
    if (!b->icon().isNull())
        needs += b->iconSize().width() + 4;
    int has = b->width();
    if (qobject_cast<const QCheckBox *>(b) || qobject_cast<const QRadioButton *>(b)) {
        const bool check = qobject_cast<const QCheckBox *>(b);
        has -= b->style()->pixelMetric(check ? QStyle::PM_IndicatorWidth
                                             : QStyle::PM_ExclusiveIndicatorWidth, nullptr, b)
               + b->style()->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing
                                               : QStyle::PM_RadioButtonLabelSpacing, nullptr, b);
    } else {
        // What the style keeps around a push button's caption.
        has -= b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b)
               + 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    }
    return needs > has ? QStringList{tooNarrow(b, text, needs, has)} : QStringList{};
}
} // namespace

namespace Fit {

QStringList lineEdit(const QLineEdit *edit, const QString &sample)
{
    const QString text = sample.isNull() ? edit->text() : sample;
    if (text.isEmpty())
        return {};
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                     &option, edit)
                                        : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    room = room.marginsRemoved(edit->textMargins());
    const int horizontalMargin = 2; // QLineEdit keeps two pixels on each side of its text
    const int has = room.width() - 2 * horizontalMargin;
    // and scrolls it unless one pixel more is free, for the cursor after it.
    const int needs = edit->fontMetrics().horizontalAdvance(text) + 1;
    return needs > has ? QStringList{tooNarrow(edit, text, needs, has)} : QStringList{};
}

QStringList comboBox(const QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    QStringList unfit;
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        // The style draws the current text inset by a little inside the field.
        const int has = field.width() - 2;
        const int needs = combo->fontMetrics().horizontalAdvance(text);
        if (needs > has)
            unfit << tooNarrow(combo, text, needs, has);
    }
    return unfit;
}

QStringList header(const QHeaderView *header)
{
    QStringList unfit;
    const QAbstractItemModel *model = header->model();
    if (!model)
        return unfit;
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const QString text =
            model->headerData(section, header->orientation(), Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        QStyleOptionHeader option;
        option.initFrom(header);
        option.section = section;
        option.text = text;
        option.fontMetrics = header->fontMetrics();
        const QVariant font = model->headerData(section, header->orientation(), Qt::FontRole);
        if (font.isValid())
            option.fontMetrics = QFontMetrics(font.value<QFont>());
        const int needs =
            header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
        const int has = header->sectionSize(section);
        if (needs > has)
            unfit << tooNarrow(header->parentWidget() ? header->parentWidget() : header, text, needs, has);
    }
    return unfit;
}

QStringList window(QWidget *window)
{
    // Texts set since the last layout pass are laid out first, as before a paint.
    QCoreApplication::processEvents();
    QStringList unfit;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (const auto *l = qobject_cast<const QLabel *>(w))
            unfit << label(l);
        else if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            unfit << button(b);
        else if (const auto *c = qobject_cast<const QComboBox *>(w))
            unfit << comboBox(c);
        else if (const auto *e = qobject_cast<const QLineEdit *>(w);
                 e && !qobject_cast<const QComboBox *>(e->parentWidget()))
            unfit << lineEdit(e);
        else if (const auto *h = qobject_cast<const QHeaderView *>(w);
                 h && h->orientation() == Qt::Horizontal)
            unfit << header(h);
    }
    return unfit;
}

ProgramLook::ProgramLook() : m_before(qApp->styleSheet())
{
    qApp->setStyleSheet(MainWindow::applicationStyleSheet());
}

ProgramLook::~ProgramLook() { qApp->setStyleSheet(m_before); }

} // namespace Fit
