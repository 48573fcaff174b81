#pragma once

// Fixed modal dialogs run through this interface so that tests can answer them
// (ScriptedDialogRunner). Code calls dialog_runner().run(dialog) instead of dialog.exec().

class QDialog;

class DialogRunner
{
public:
    virtual ~DialogRunner();
    // Runs the dialog modally and returns its result (QDialog::Accepted or Rejected).
    virtual int run(QDialog &dialog) = 0;
};

// The real modal run: QDialog::exec().
class QtDialogRunner : public DialogRunner
{
public:
    int run(QDialog &dialog) override;
};

// The runner in use: the one installed by set_dialog_runner, else a QtDialogRunner.
DialogRunner &dialog_runner();
// Installs r (not owned; nullptr restores the Qt run) and returns the previous one.
DialogRunner *set_dialog_runner(DialogRunner *r);
