/*
 * A Prompt that records each box in shown and answers from queues instead of opening anything.
 * Constructing it installs it and keeps the prompt it replaced, which the destructor puts back, so
 * nested instances must be destroyed in reverse order. Each call records first and then takes an
 * answer, so unscripted calls are recorded as well.
 */
#include "common/scripted_prompt.h"

#include "common/connection_boxes.h"

#include <QStringList>

ScriptedPrompt::ScriptedPrompt() : previous(set_prompt(this)) {}

ScriptedPrompt::~ScriptedPrompt()
{
    set_prompt(previous);
}

int ScriptedPrompt::count(Kind kind) const
{
    int n = 0;
    for (const Shown &s : shown)
        n += s.kind == kind ? 1 : 0;
    return n;
}

QStringList ScriptedPrompt::messages() const
{
    QStringList texts;
    for (const Shown &s : shown)
        if (s.kind == Kind::Message)
            texts << s.text;
    return texts;
}

void ScriptedPrompt::message(QWidget *, Icon icon, const QString &title, const QString &text)
{
    // With no real box to hold, this still takes the pending connection mark, which
    // of_connection() then reports for the record.
    const OpeningBox opening(nullptr);
    shown.append({Kind::Message, icon, title, text, opening.of_connection()});
}

QMessageBox::StandardButton ScriptedPrompt::question(QWidget *, const QString &title,
                                                     const QString &text,
                                                     QMessageBox::StandardButtons,
                                                     QMessageBox::StandardButton)
{
    const OpeningBox opening(nullptr);
    shown.append({Kind::Question, Icon::Information, title, text, opening.of_connection()});
    // The caller's buttons and default button play no part: an empty queue gives default_answer.
    return questions.isEmpty() ? default_answer : questions.dequeue();
}

QString ScriptedPrompt::choose_path(QWidget *, Chooser chooser, const QString &caption,
                                    const QString &dir, const QString &)
{
    const Kind kind = chooser == Chooser::OpenFile   ? Kind::OpenFile
                      : chooser == Chooser::SaveFile ? Kind::SaveFile
                                                     : Kind::Directory;
    // The record's text is the starting folder, not the chosen path. An empty queue acts as a
    // cancel.
    shown.append({kind, Icon::Information, caption, dir});
    return file_names.isEmpty() ? QString() : file_names.dequeue();
}

QString ScriptedPrompt::choose_save_path(QWidget *parent, const QString &caption, const QString &dir,
                                         const QString &filter, QString *selected_filter)
{
    // A scripted filter is used up even when selected_filter is null, so the queue must hold one
    // entry for each save call that goes through here.
    const QString chosen = filters.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0) : filters.dequeue();
    if (selected_filter)
        *selected_filter = chosen;
    return choose_path(parent, Chooser::SaveFile, caption, dir, filter);
}
