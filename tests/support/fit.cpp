#include "support/fit.h"

#include "app/mainwindow.h"
#include "common/combo_lists.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <QTest>

namespace {
QString name(const QObject *object)
{
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                           : object->objectName();
}

QString tooNarrow(const QObject *object, const QString &text, int needs, int has)
{
    return QStringLiteral("%1: \"%2\" needs %3 px, has %4 px")
        .arg(object ? name(object) : QString(), text)
        .arg(needs)
        .arg(has);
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
    const QString text = Fit::shownCaption(b->text());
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

// The option a table gives its delegate for a cell, as it paints it: the
// table's font, elision and word wrap (a table wraps a text too wide for
// its cell, at a "/" or "-").
QStyleOptionViewItem viewOption(const QTableWidget *table, const QModelIndex &index)
{
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    option.font = table->font();
    option.fontMetrics = table->fontMetrics();
    option.textElideMode = table->textElideMode();
    option.showDecorationSelected = true;
    if (table->wordWrap())
        option.features |= QStyleOptionViewItem::WrapText;
    option.rect = table->visualRect(index);
    option.widget = table;
    return option;
}

// What the delegate draws of a cell's text in a cell `width` wide: the
// smallest picture holding every pixel that is not the cell's background.
QImage drawnText(const QTableWidget *table, const QModelIndex &index, int width)
{
    QStyleOptionViewItem option = viewOption(table, index);
    option.rect = QRect(0, 0, width, option.rect.height());
    QImage image(option.rect.size(), QImage::Format_ARGB32);
    image.fill(QColor(1, 2, 3)); // no cell is drawn in this colour
    {
        QPainter painter(&image);
        table->itemDelegateForIndex(index)->paint(&painter, option, index);
    }
    QHash<QRgb, int> count;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++count[line[x]];
    }
    QRgb background = 0;
    int most = -1;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != background) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    }
    const QRect ink = right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    return image.copy(ink);
}

// Whether a cell's text shows whole in its column: the delegate draws it
// there just as in a column far wider (not elided, not wrapped and cut).
bool cellFits(const QTableWidget *table, int row, int column)
{
    const QModelIndex index = table->model()->index(row, column);
    const int cell = table->visualRect(index).width();
    // Wider by an even number of pixels, so that a centred text stays on
    // the same fractions of a pixel.
    return drawnText(table, index, cell) == drawnText(table, index, cell + 2 * (cell + 500));
}

QString cellName(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *head = table->horizontalHeaderItem(column);
    return QStringLiteral("%1 row %2 \"%3\"")
        .arg(name(table))
        .arg(row)
        .arg(head ? head->text() : QString::number(column));
}
} // namespace

namespace Fit {

QString shownCaption(const QString &caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&&" shows one "&"; a single "&" marks the next letter as the shortcut.
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown += caption.at(i);
    }
    return shown;
}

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

QStringList cells(const QTableWidget *table)
{
    QStringList unfit;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->isRowHidden(row))
            continue;
        for (int column = 0; column < table->columnCount(); ++column) {
            const QTableWidgetItem *item = table->item(row, column);
            if (table->isColumnHidden(column) || table->cellWidget(row, column) || !item
                || !item->text().contains(QRegularExpression(QStringLiteral("\\d"))))
                continue;
            if (!cellFits(table, row, column))
                unfit << QStringLiteral("%1: \"%2\" drawn cut in a cell %3 px wide")
                             .arg(cellName(table, row, column), item->text())
                             .arg(table->visualRect(table->model()->index(row, column)).width());
        }
    }
    return unfit;
}

QStringList cellEditors(QTableWidget *table, int row)
{
    QStringList unfit;
    if (table->editTriggers() == QAbstractItemView::NoEditTriggers)
        return unfit;
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem *item = table->item(row, column);
        // A text the cell itself cuts (a long name) may scroll in its editor too.
        if (table->isColumnHidden(column) || table->cellWidget(row, column) || !item
            || !(item->flags() & Qt::ItemIsEditable) || !cellFits(table, row, column))
            continue;
        const QModelIndex index = table->model()->index(row, column);
        // A table that edits on every trigger opens the editor as the cell
        // becomes current; the open editor is then the cell's widget.
        table->setCurrentIndex(index);
        if (!table->cellWidget(row, column))
            table->edit(index);
        QCoreApplication::processEvents();
        QWidget *editor = table->cellWidget(row, column);
        const QString where = cellName(table, row, column) + QStringLiteral(" editor");
        if (!editor) {
            unfit << where + QStringLiteral(": none opens");
            continue;
        }
        // Measured as wide as its cell: an editor that grew to its text is put
        // back to that width whenever the table lays its editors out again.
        editor->resize(table->visualRect(index).width(), editor->height());
        auto *edit = qobject_cast<QLineEdit *>(editor);
        if (!edit)
            edit = editor->findChild<QLineEdit *>();
        if (edit)
            for (QString line : lineEdit(edit, edit->text()))
                unfit << line.replace(0, line.indexOf(QLatin1Char(':')), where);
        QTest::keyClick(editor->focusProxy() ? editor->focusProxy() : editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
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
        if (const auto *t = qobject_cast<const QTableWidget *>(w))
            unfit << cells(t);
    }
    return unfit;
}

ProgramLook::ProgramLook() : m_before(qApp->styleSheet())
{
    // Exactly as the launcher installs it, on a bare application.
    qApp->setStyleSheet(QString());
    MainWindow::installLook();
}

ProgramLook::~ProgramLook()
{
    ComboLists::install(false);
    qApp->setStyleSheet(m_before);
}

} // namespace Fit
