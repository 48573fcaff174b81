#pragma once

// Test double of Prompt: records every box shown and answers from scripted queues.
// Constructing one installs it as prompt(); destroying it restores the previous prompt.

#include "common/prompt.h"

#include <QList>
#include <QQueue>

class ScriptedPrompt : public Prompt
{
public:
    enum class Kind { Message, Question, OpenFile, SaveFile, Directory };

    struct Shown
    {
        Kind kind;
        Icon icon;     // messages only
        QString title; // title or caption
        QString text;  // message or question text; the folder of a file chooser
        bool of_connection = false; // shown as a box of the connection (connection_boxes.h)
    };

    ScriptedPrompt();
    ~ScriptedPrompt() override;
    ScriptedPrompt(const ScriptedPrompt &) = delete;
    ScriptedPrompt &operator=(const ScriptedPrompt &) = delete;

    // Next answers, taken in order. An unscripted question gets `default_answer`, an
    // unscripted file or folder chooser the empty text (cancel).
    void answer_question(QMessageBox::StandardButton button) { questions.enqueue(button); }
    void answer_file_name(const QString &name) { file_names.enqueue(name); }
    // The filter a save chooser reports as chosen with its next answer; unscripted, the first.
    void answer_filter(const QString &filter) { filters.enqueue(filter); }
    QMessageBox::StandardButton default_answer = QMessageBox::No;

    QList<Shown> shown;
    int count(Kind kind) const;
    // Texts of the messages shown, in order.
    QStringList messages() const;
    void clear() { shown.clear(); }

    void message(QWidget *parent, Icon icon, const QString &title, const QString &text) override;
    QMessageBox::StandardButton question(QWidget *parent, const QString &title,
                                         const QString &text, QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton default_button) override;
    QString choose_path(QWidget *parent, Chooser chooser, const QString &caption,
                        const QString &dir, const QString &filter) override;
    QString choose_save_path(QWidget *parent, const QString &caption, const QString &dir,
                             const QString &filter, QString *selected_filter) override;

private:
    QQueue<QMessageBox::StandardButton> questions;
    QQueue<QString> file_names;
    QQueue<QString> filters;
    Prompt *previous = nullptr;
};
