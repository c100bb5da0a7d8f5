#pragma once

#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QInputDialog;

// Every message box, question and dialog of the program goes through Prompt.
// In the program each call shows the real Qt dialog; tests install a handler
// that records the request and answers it.
struct PromptRequest {
    enum Kind {
        Information,
        Warning,
        Critical,
        Question,      // standard buttons, e.g. Yes|No or Yes|No|Cancel
        Custom,        // labelled buttons and/or a custom icon
        TextInput,
        ItemInput,
        OpenFile,
        SaveFile
    };
    Kind kind = Information;
    QWidget *parent = nullptr;
    QString title;
    QString text;                                    // message, or the input label
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QStringList buttonLabels;                        // Custom boxes
    int rejectButton = -1;                           // Custom boxes: the label Escape answers
    QPixmap icon;                                    // Custom boxes
    QLineEdit::EchoMode echo = QLineEdit::Normal;    // TextInput
    QString initialText;                             // TextInput, or the start path of file dialogs
    QStringList items;                               // ItemInput
    int currentItem = 0;                             // ItemInput
    QString filter;                                  // file dialogs

    static QString kindName(Kind k);
};

struct PromptReply {
    QMessageBox::StandardButton button = QMessageBox::Ok;  // boxes and questions
    int buttonIndex = -1;        // Custom boxes: index of the clicked label, -1 for Escape
    bool accepted = true;        // inputs: false when cancelled
    QString text;                // inputs and file dialogs (empty path = cancelled)
};

class PromptHandler {
public:
    virtual ~PromptHandler() = default;
    virtual PromptReply answer(const PromptRequest &request) = 0;
};

class Prompt {
public:
    static void information(QWidget *parent, const QString &title, const QString &text,
                            Qt::TextFormat format = Qt::AutoText);
    static void warning(QWidget *parent, const QString &title, const QString &text,
                        Qt::TextFormat format = Qt::AutoText);
    static void critical(QWidget *parent, const QString &title, const QString &text,
                         Qt::TextFormat format = Qt::AutoText);

    // Yes/No (default) or any other set of standard buttons; Escape answers
    // Cancel when the box has it, else No.
    static QMessageBox::StandardButton question(
        QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // A box with labelled buttons and an optional icon. Returns the index of
    // the clicked label, or -1 when the box was closed without one. The
    // label at `rejectIndex`, if any, rejects the box: Escape and closing
    // the box answer it, as they answer Cancel elsewhere.
    static int choose(QWidget *parent, const QString &title, const QString &text,
                      const QStringList &buttonLabels, const QPixmap &icon = QPixmap(),
                      int rejectIndex = -1);

    // A box with one OK button and a custom icon (no icon when null).
    static void message(QWidget *parent, const QString &title, const QString &text,
                        const QPixmap &icon);

    static QString getText(QWidget *parent, const QString &title, const QString &label,
                           QLineEdit::EchoMode echo = QLineEdit::Normal,
                           const QString &text = QString(), bool *ok = nullptr);
    static QString getItem(QWidget *parent, const QString &title, const QString &label,
                           const QStringList &items, int current = 0, bool *ok = nullptr);
    static QString getOpenFileName(QWidget *parent, const QString &caption,
                                   const QString &dir, const QString &filter);
    static QString getSaveFileName(QWidget *parent, const QString &caption,
                                   const QString &dir, const QString &filter);

    // The dialog an item input shows, configured from the request but not yet
    // run: Prompt runs it, and a test can build the very same dialog to look
    // at it. The caller owns it (it also goes with the request's parent).
    static QInputDialog *itemDialog(const PromptRequest &request);

    // Tests: route every call to this handler (nullptr restores the real dialogs).
    static void setHandler(PromptHandler *handler);
    static PromptHandler *handler();

private:
    static PromptReply run(const PromptRequest &request);
};
