#pragma once

#include "common/prompt.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

// Installs itself as the Prompt handler for its lifetime, records every
// request and answers from a queue of scripted replies. With the queue empty,
// boxes answer OK, questions answer Yes (or their first button), labelled
// boxes are closed (-1), and inputs and file dialogs are cancelled.
class PromptRecorder : public PromptHandler {
public:
    PromptRecorder();
    ~PromptRecorder() override;

    PromptReply answer(const PromptRequest &request) override;

    // Scripted replies, used in order.
    void answerButton(QMessageBox::StandardButton button);
    void answerChoice(int index);
    void answerText(const QString &text);       // text/item input or a file path
    void cancelNext();                          // next input or file dialog is cancelled
    // Called for every request before the queue; return true to use `reply`.
    std::function<bool(const PromptRequest &, PromptReply &reply)> responder;

    QList<PromptRequest> requests;
    int count() const { return int(requests.size()); }
    const PromptRequest &last() const { return requests.last(); }
    QStringList titles() const;
    // "title: text" for every request, for readable failure messages.
    QString dump() const;
    // How many requests had this title (and this text, when given).
    int countOf(const QString &title, const QString &text = QString()) const;
    void clear() { requests.clear(); }

private:
    QList<PromptReply> m_queue;
    PromptHandler *m_previous = nullptr;
};

// Records the paths the program would open with the desktop's default application.
class DesktopRecorder {
public:
    DesktopRecorder();
    ~DesktopRecorder();
    QStringList opened;
    bool opens = true; // false: as on a computer without a viewer for the file
};

// A temporary program folder (config.ini, logos, print files) for one test.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
