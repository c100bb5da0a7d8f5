/*
 * Puts texts into line edits so that they show from their first character, completer picks
 * included.
 */
#include "common/line_text.h"

#include <QCompleter>
#include <QLineEdit>

namespace LineText {

void set(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    edit->setCursorPosition(0);
}

void showPicksFromBeginning(QLineEdit *edit)
{
    // The edit is the connection's context, so once it is deleted the queued cursor move is
    // dropped.
    if (QCompleter *completer = edit->completer())
        QObject::connect(
            completer, qOverload<const QString &>(&QCompleter::activated), edit,
            [edit] { edit->setCursorPosition(0); }, Qt::QueuedConnection);
}

} // namespace LineText
