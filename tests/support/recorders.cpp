/*
 * Test doubles for the program's outside effects. PromptRecorder takes the place of the Prompt
 * handler, DesktopRecorder of the Desktop opener and TempProgramFolder of the program folder, each
 * from construction to destruction. Each destructor puts back what its constructor replaced: the
 * previous handler, no opener, or an empty override. Nested objects must therefore be destroyed in
 * reverse order of creation for the right state to come back.
 */
#include "support/recorders.h"

#include "common/desktop.h"
#include "common/programfolder.h"

PromptRecorder::PromptRecorder()
{
    // The handler that was in place before is kept, so that nested recorders restore each other in
    // turn.
    m_previous = Prompt::handler();
    Prompt::setHandler(this);
}

PromptRecorder::~PromptRecorder() { Prompt::setHandler(m_previous); }

PromptReply PromptRecorder::answer(const PromptRequest &request)
{
    // Every request is recorded first, including those the responder or the queue goes on to
    // answer.
    requests << request;
    PromptReply reply;
    // The responder comes before the queue. The queue is used only when no responder is set or it
    // returns false.
    if (responder && responder(request, reply))
        return reply;
    if (!m_queue.isEmpty())
        return m_queue.takeFirst();

    switch (request.kind) {
    case PromptRequest::Question:
        // Yes is preferred when it is offered. A question with neither Yes nor Ok keeps the
        // default-constructed button of the reply.
        if (request.buttons.testFlag(QMessageBox::Yes))
            reply.button = QMessageBox::Yes;
        else if (request.buttons.testFlag(QMessageBox::Ok))
            reply.button = QMessageBox::Ok;
        break;
    case PromptRequest::Custom:
        // -1 means that no labelled button was chosen.
        reply.buttonIndex = -1;
        break;
    case PromptRequest::TextInput:
    case PromptRequest::ItemInput:
    case PromptRequest::OpenFile:
    case PromptRequest::SaveFile:
        reply.accepted = false;
        break;
    default:
        break;
    }
    return reply;
}

void PromptRecorder::answerButton(QMessageBox::StandardButton button)
{
    PromptReply r;
    r.button = button;
    m_queue << r;
}

void PromptRecorder::answerChoice(int index)
{
    PromptReply r;
    r.buttonIndex = index;
    m_queue << r;
}

void PromptRecorder::answerText(const QString &text)
{
    PromptReply r;
    r.text = text;
    r.accepted = true;
    m_queue << r;
}

void PromptRecorder::cancelNext()
{
    PromptReply r;
    r.accepted = false;
    m_queue << r;
}

QStringList PromptRecorder::titles() const
{
    QStringList t;
    for (const PromptRequest &r : requests)
        t << r.title;
    return t;
}

QString PromptRecorder::dump() const
{
    QStringList lines;
    for (const PromptRequest &r : requests)
        lines << PromptRequest::kindName(r.kind) + QLatin1Char(' ') + r.title +
                     QStringLiteral(": ") + r.text;
    return lines.join(QLatin1Char('\n'));
}

int PromptRecorder::countOf(const QString &title, const QString &text) const
{
    int n = 0;
    for (const PromptRequest &r : requests)
        if (r.title == title && (text.isNull() || r.text == text))
            ++n;
    return n;
}

DesktopRecorder::DesktopRecorder()
{
    Desktop::setOpener([this](const QString &path) {
        opened << path;
        return opens;
    });
}

DesktopRecorder::~DesktopRecorder() { Desktop::setOpener(nullptr); }

TempProgramFolder::TempProgramFolder() { ProgramFolder::setOverride(m_dir.path()); }

TempProgramFolder::~TempProgramFolder() { ProgramFolder::setOverride(QString()); }
