#include "common/scripted_dialog_runner.h"

#include "common/connection_boxes.h"

ScriptedDialogRunner::ScriptedDialogRunner() : previous(set_dialog_runner(this)) {}

ScriptedDialogRunner::~ScriptedDialogRunner()
{
    set_dialog_runner(previous);
}

void ScriptedDialogRunner::answer_rejected()
{
    answer([](QDialog &) { return int(QDialog::Rejected); });
}

int ScriptedDialogRunner::run(QDialog &dialog)
{
    // The dialog takes a ConnectionBox's request, as a real run does, so that no box its
    // answer opens takes it instead.
    const OpeningBox opening(nullptr);
    shown << QString::fromLatin1(dialog.metaObject()->className());
    titles << dialog.windowTitle();
    if (answers.isEmpty())
        return QDialog::Rejected;
    const Answer a = answers.dequeue();
    return a(dialog);
}
