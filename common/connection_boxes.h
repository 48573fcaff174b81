#pragma once

// The boxes of the meter connection. The box opened through prompt() or dialog_runner() while a
// ConnectionBox lives belongs to the connection open now; when that connection ends,
// close_connection_boxes() ends each one still open as if the user had answered it: what it
// tells or asks has ended with the link, and it must not stand over the next connection.

#include "common/prompt.h"

#include <QMessageBox>
#include <QString>

class QWidget;

class ConnectionBox
{
public:
    // `answer`: the button pressed for the user when the connection ends; NoButton presses the
    // box's escape button (a question's "No" or "Cancel", a message's "OK") and rejects a dialog.
    explicit ConnectionBox(QMessageBox::StandardButton answer = QMessageBox::NoButton);
    ~ConnectionBox();
    ConnectionBox(const ConnectionBox &) = delete;
    ConnectionBox &operator=(const ConnectionBox &) = delete;

private:
    bool previous_asked;
    QMessageBox::StandardButton previous_answer;
};

// prompt() for one box of the connection: connection_prompt().critical(...), or
// connection_prompt(QMessageBox::Yes).question(...) for a question answered "Yes" at the end.
class ConnectionPrompt
{
public:
    explicit ConnectionPrompt(QMessageBox::StandardButton answer) : box(answer) { }

    void information(QWidget *parent, const QString &title, const QString &text)
    {
        prompt().information(parent, title, text);
    }
    void warning(QWidget *parent, const QString &title, const QString &text)
    {
        prompt().warning(parent, title, text);
    }
    void critical(QWidget *parent, const QString &title, const QString &text)
    {
        prompt().critical(parent, title, text);
    }
    QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons buttons
                                         = QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::StandardButton default_button = QMessageBox::NoButton)
    {
        return prompt().question(parent, title, text, buttons, default_button);
    }

private:
    ConnectionBox box;
};

inline ConnectionPrompt connection_prompt(QMessageBox::StandardButton answer = QMessageBox::NoButton)
{
    return ConnectionPrompt(answer);
}

// Ends every box of the connection still open, the latest first. Their runs return when the
// event loop comes back to them.
void close_connection_boxes();
// The boxes of the connection open now.
int connection_boxes_open();

// For the implementations of Prompt and DialogRunner: the box about to run (null for one that
// is only recorded) takes the ConnectionBox's request, and is the connection's while this lives.
class OpeningBox
{
public:
    explicit OpeningBox(QWidget *box);
    ~OpeningBox();
    OpeningBox(const OpeningBox &) = delete;
    OpeningBox &operator=(const OpeningBox &) = delete;
    bool of_connection() const { return taken; }

private:
    QWidget *box;
    bool taken = false;
};
