#include "common/scripted_prompt.h"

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
    shown.append({Kind::Message, icon, title, text});
}

QMessageBox::StandardButton ScriptedPrompt::question(QWidget *, const QString &title,
                                                     const QString &text,
                                                     QMessageBox::StandardButtons,
                                                     QMessageBox::StandardButton)
{
    shown.append({Kind::Question, Icon::Information, title, text});
    return questions.isEmpty() ? default_answer : questions.dequeue();
}

QString ScriptedPrompt::next_file_name(Kind kind, const QString &caption, const QString &dir)
{
    shown.append({kind, Icon::Information, caption, dir});
    return file_names.isEmpty() ? QString() : file_names.dequeue();
}

QString ScriptedPrompt::open_file_name(QWidget *, const QString &caption, const QString &dir,
                                       const QString &)
{
    return next_file_name(Kind::OpenFile, caption, dir);
}

QString ScriptedPrompt::save_file_name(QWidget *, const QString &caption, const QString &dir,
                                       const QString &)
{
    return next_file_name(Kind::SaveFile, caption, dir);
}

QString ScriptedPrompt::existing_directory(QWidget *, const QString &caption, const QString &dir)
{
    return next_file_name(Kind::Directory, caption, dir);
}
