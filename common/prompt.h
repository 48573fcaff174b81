#pragma once

// Modal message, question and file-name boxes go through this interface so that tests can
// answer them (ScriptedPrompt). Code calls prompt().question(...) instead of QMessageBox.

#include <QMessageBox>
#include <QString>

class QWidget;

class Prompt
{
public:
    enum class Icon { Information, Warning, Critical };

    virtual ~Prompt();

    virtual void message(QWidget *parent, Icon icon, const QString &title, const QString &text) = 0;
    // Returns the button pressed; NoButton or Escape counts as the dialog's cancel answer.
    virtual QMessageBox::StandardButton
    question(QWidget *parent, const QString &title, const QString &text,
             QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
             QMessageBox::StandardButton default_button = QMessageBox::NoButton) = 0;
    // The file and folder choosers return an empty text when the user cancels; a folder
    // chooser has no filter.
    enum class Chooser { OpenFile, SaveFile, Directory };
    virtual QString choose_path(QWidget *parent, Chooser chooser, const QString &caption,
                                const QString &dir, const QString &filter) = 0;
    // The save chooser that also tells which filter the user chose (`selected_filter` may be
    // null); by default the first filter counts as chosen.
    virtual QString choose_save_path(QWidget *parent, const QString &caption, const QString &dir,
                                     const QString &filter, QString *selected_filter);

    // Shorthands for message().
    void information(QWidget *parent, const QString &title, const QString &text)
    {
        message(parent, Icon::Information, title, text);
    }
    void warning(QWidget *parent, const QString &title, const QString &text)
    {
        message(parent, Icon::Warning, title, text);
    }
    void critical(QWidget *parent, const QString &title, const QString &text)
    {
        message(parent, Icon::Critical, title, text);
    }

    // Shorthands for choose_path().
    QString open_file_name(QWidget *parent, const QString &caption, const QString &dir,
                           const QString &filter)
    {
        return choose_path(parent, Chooser::OpenFile, caption, dir, filter);
    }
    QString save_file_name(QWidget *parent, const QString &caption, const QString &dir,
                           const QString &filter)
    {
        return choose_path(parent, Chooser::SaveFile, caption, dir, filter);
    }
    QString existing_directory(QWidget *parent, const QString &caption, const QString &dir)
    {
        return choose_path(parent, Chooser::Directory, caption, dir, QString());
    }
};

// The real boxes: QMessageBox and QFileDialog.
class QtPrompt : public Prompt
{
public:
    void message(QWidget *parent, Icon icon, const QString &title, const QString &text) override;
    QMessageBox::StandardButton question(QWidget *parent, const QString &title,
                                         const QString &text, QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton default_button) override;
    QString choose_path(QWidget *parent, Chooser chooser, const QString &caption,
                        const QString &dir, const QString &filter) override;
    QString choose_save_path(QWidget *parent, const QString &caption, const QString &dir,
                             const QString &filter, QString *selected_filter) override;
};

// The prompt in use: the one installed by set_prompt, else a QtPrompt.
Prompt &prompt();
// Installs p (not owned; nullptr restores the Qt boxes) and returns the previous one.
Prompt *set_prompt(Prompt *p);
