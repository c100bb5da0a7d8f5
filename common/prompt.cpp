/*
 * Sends every dialog the program shows through Prompt::run as a PromptRequest, built by box() and
 * the wrapper that called it. When a handler is installed, run hands the request to it and no
 * widget is created. Otherwise it opens a Qt input or file dialog, or falls through to showBox for
 * message boxes. The wrappers then read the one PromptReply field that fits their kind: button,
 * buttonIndex, or text with accepted.
 */
#include "common/prompt.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QPointer>
#include <QPushButton>

namespace {
// Global and not owned: setHandler only stores the pointer, and it stays in use until it is
// replaced or cleared with null.
PromptHandler *g_handler = nullptr;

PromptReply showBox(const PromptRequest &r)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (r.kind) {
    case PromptRequest::Information: icon = QMessageBox::Information; break;
    case PromptRequest::Warning: icon = QMessageBox::Warning; break;
    case PromptRequest::Critical: icon = QMessageBox::Critical; break;
    case PromptRequest::Question: icon = QMessageBox::Question; break;
    // Custom and the input kinds get no standard icon; Custom may set its own pixmap below.
    default: break;
    }
    QMessageBox box(icon, r.title, r.text, QMessageBox::NoButton, r.parent);
    box.setTextFormat(r.format);
    PromptReply reply;
    if (r.kind == PromptRequest::Custom) {
        if (!r.icon.isNull())
            box.setIconPixmap(r.icon);
        QList<QAbstractButton *> buttons;
        for (const QString &label : r.buttonLabels) {
            // Only the button at rejectButton gets RejectRole and becomes the escape button; an
            // index outside the labels marks none.
            const bool rejects = buttons.size() == r.rejectButton;
            buttons << box.addButton(label, rejects ? QMessageBox::RejectRole
                                                    : QMessageBox::AcceptRole);
            if (rejects)
                box.setEscapeButton(buttons.last());
        }
        // A message with no labels still needs a button to close it, so one Ok is added.
        if (buttons.isEmpty())
            buttons << box.addButton(QMessageBox::Ok);
        box.exec();
        // The index is the clicked button's position among buttonLabels, since they were added in
        // that order.
        reply.buttonIndex = int(buttons.indexOf(box.clickedButton()));
        // With no labels the added Ok button has no index among them, so the reply is -1 whatever
        // was pressed.
        if (r.buttonLabels.isEmpty())
            reply.buttonIndex = -1;
        return reply;
    }
    box.setStandardButtons(r.buttons);
    if (r.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(r.defaultButton);
    // Escape answers Cancel when the box shows it, otherwise No; with neither, Qt chooses the
    // escape button itself.
    if (r.buttons.testFlag(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (r.buttons.testFlag(QMessageBox::No))
        box.setEscapeButton(QMessageBox::No);
    // exec returns the standard button pressed, which the reply carries back to question().
    reply.button = static_cast<QMessageBox::StandardButton>(box.exec());
    return reply;
}
} // namespace

QString PromptRequest::kindName(Kind k)
{
    static const char *names[] = {"information", "warning", "critical", "question", "custom",
                                  "text",        "item",    "open",     "save"};
    // Indexed by the Kind value, so these entries must stay in the order of PromptRequest::Kind.
    return QString::fromLatin1(names[k]);
}

void Prompt::setHandler(PromptHandler *handler) { g_handler = handler; }
PromptHandler *Prompt::handler() { return g_handler; }

PromptReply Prompt::run(const PromptRequest &r)
{
    // A handler answers in place of any dialog, so no window opens.
    if (g_handler)
        return g_handler->answer(r);

    PromptReply reply;
    switch (r.kind) {
    case PromptRequest::TextInput:
        reply.text = QInputDialog::getText(r.parent, r.title, r.text, r.echo, r.initialText,
                                           &reply.accepted);
        return reply;
    case PromptRequest::ItemInput: {
        // The dialog may go with its parent while it runs.
        QPointer<QInputDialog> dialog = itemDialog(r);
        const int done = dialog->exec();
        // After exec the pointer is null if the parent's destruction took the dialog with it, and
        // that counts as not accepted.
        reply.accepted = dialog && done == QDialog::Accepted;
        // When not accepted, the text falls back to the item first shown, which is empty if
        // currentItem is out of range.
        reply.text = reply.accepted ? dialog->textValue() : r.items.value(r.currentItem);
        // Deleting through data() does nothing when the dialog is already gone.
        delete dialog.data();
        return reply;
    }
    case PromptRequest::OpenFile:
        reply.text = QFileDialog::getOpenFileName(r.parent, r.title, r.initialText, r.filter);
        // The file dialogs return an empty path on cancel, so an empty path means not accepted.
        reply.accepted = !reply.text.isEmpty();
        return reply;
    case PromptRequest::SaveFile:
        reply.text = QFileDialog::getSaveFileName(r.parent, r.title, r.initialText, r.filter);
        reply.accepted = !reply.text.isEmpty();
        return reply;
    default:
        return showBox(r);
    }
}

QInputDialog *Prompt::itemDialog(const PromptRequest &r)
{
    // As QInputDialog::getItem sets it up: the list only, nothing typed.
    auto *dialog = new QInputDialog(r.parent);
    dialog->setWindowTitle(r.title);
    dialog->setLabelText(r.text);
    dialog->setComboBoxItems(r.items);
    dialog->setTextValue(r.items.value(r.currentItem));
    // Not editable, so the user can only pick from the list.
    dialog->setComboBoxEditable(false);
    return dialog;
}

static PromptRequest box(PromptRequest::Kind kind, QWidget *parent, const QString &title,
                         const QString &text, Qt::TextFormat format)
{
    PromptRequest r;
    r.kind = kind;
    r.parent = parent;
    r.title = title;
    r.text = text;
    r.format = format;
    return r;
}

void Prompt::information(QWidget *parent, const QString &title, const QString &text,
                         Qt::TextFormat format)
{
    run(box(PromptRequest::Information, parent, title, text, format));
}

void Prompt::warning(QWidget *parent, const QString &title, const QString &text,
                     Qt::TextFormat format)
{
    run(box(PromptRequest::Warning, parent, title, text, format));
}

void Prompt::critical(QWidget *parent, const QString &title, const QString &text,
                      Qt::TextFormat format)
{
    run(box(PromptRequest::Critical, parent, title, text, format));
}

QMessageBox::StandardButton Prompt::question(QWidget *parent, const QString &title,
                                             const QString &text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    PromptRequest r = box(PromptRequest::Question, parent, title, text, Qt::AutoText);
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return run(r).button;
}

int Prompt::choose(QWidget *parent, const QString &title, const QString &text,
                   const QStringList &buttonLabels, const QPixmap &icon, int rejectIndex)
{
    PromptRequest r = box(PromptRequest::Custom, parent, title, text, Qt::AutoText);
    r.buttonLabels = buttonLabels;
    r.icon = icon;
    r.rejectButton = rejectIndex;
    return run(r).buttonIndex;
}

void Prompt::message(QWidget *parent, const QString &title, const QString &text,
                     const QPixmap &icon)
{
    PromptRequest r = box(PromptRequest::Custom, parent, title, text, Qt::AutoText);
    r.icon = icon;
    // A Custom box with no labels, so it shows a single Ok and its reply is ignored.
    run(r);
}

QString Prompt::getText(QWidget *parent, const QString &title, const QString &label,
                        QLineEdit::EchoMode echo, const QString &text, bool *ok)
{
    PromptRequest r = box(PromptRequest::TextInput, parent, title, label, Qt::AutoText);
    r.echo = echo;
    r.initialText = text;
    const PromptReply reply = run(r);
    if (ok)
        *ok = reply.accepted;
    // A cancelled dialog gives an empty string even if the reply carried text.
    return reply.accepted ? reply.text : QString();
}

QString Prompt::getItem(QWidget *parent, const QString &title, const QString &label,
                        const QStringList &items, int current, bool *ok)
{
    PromptRequest r = box(PromptRequest::ItemInput, parent, title, label, Qt::AutoText);
    r.items = items;
    r.currentItem = current;
    const PromptReply reply = run(r);
    if (ok)
        *ok = reply.accepted;
    return reply.accepted ? reply.text : QString();
}

QString Prompt::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                const QString &filter)
{
    PromptRequest r = box(PromptRequest::OpenFile, parent, caption, QString(), Qt::AutoText);
    r.initialText = dir;
    r.filter = filter;
    return run(r).text;
}

QString Prompt::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                const QString &filter)
{
    PromptRequest r = box(PromptRequest::SaveFile, parent, caption, QString(), Qt::AutoText);
    r.initialText = dir;
    r.filter = filter;
    return run(r).text;
}
