#include "common/prompt.h"

#include "common/seam.h"

#include <QFileDialog>

namespace {
using PromptSeam = Seam<Prompt, QtPrompt>;
}

Prompt::~Prompt() = default;

void QtPrompt::message(QWidget *parent, Icon icon, const QString &title, const QString &text)
{
    switch (icon) {
    case Icon::Information:
        QMessageBox::information(parent, title, text);
        break;
    case Icon::Warning:
        QMessageBox::warning(parent, title, text);
        break;
    case Icon::Critical:
        QMessageBox::critical(parent, title, text);
        break;
    }
}

QMessageBox::StandardButton QtPrompt::question(QWidget *parent, const QString &title,
                                               const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton default_button)
{
    return QMessageBox::question(parent, title, text, buttons, default_button);
}

QString QtPrompt::choose_path(QWidget *parent, Chooser chooser, const QString &caption,
                              const QString &dir, const QString &filter)
{
    switch (chooser) {
    case Chooser::OpenFile:
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    case Chooser::SaveFile:
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    case Chooser::Directory:
        break;
    }
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

QString Prompt::choose_save_path(QWidget *parent, const QString &caption, const QString &dir,
                                const QString &filter, QString *selected_filter)
{
    if (selected_filter)
        *selected_filter = filter.section(QStringLiteral(";;"), 0, 0);
    return choose_path(parent, Chooser::SaveFile, caption, dir, filter);
}

QString QtPrompt::choose_save_path(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter, QString *selected_filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selected_filter);
}

Prompt &prompt()
{
    return PromptSeam::current();
}

Prompt *set_prompt(Prompt *p)
{
    return PromptSeam::install(p);
}
