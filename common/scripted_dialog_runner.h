#pragma once

// Test double of DialogRunner: records every dialog run and answers from a scripted queue.
// An answer sees the real dialog, so it can fill its fields before accepting it.
// Constructing one installs it as dialog_runner(); destroying it restores the previous one.

#include "common/dialog_runner.h"

#include <QDialog>
#include <QQueue>
#include <QStringList>

#include <functional>

class ScriptedDialogRunner : public DialogRunner
{
public:
    using Answer = std::function<int(QDialog &)>;

    ScriptedDialogRunner();
    ~ScriptedDialogRunner() override;
    ScriptedDialogRunner(const ScriptedDialogRunner &) = delete;
    ScriptedDialogRunner &operator=(const ScriptedDialogRunner &) = delete;

    // Next answers, taken in order; an unscripted run is rejected.
    void answer(Answer a) { answers.enqueue(std::move(a)); }
    void answer_rejected();

    // Class names of the dialogs run, in order, and their window titles at the time.
    QStringList shown;
    QStringList titles;
    int pending() const { return int(answers.size()); }

    int run(QDialog &dialog) override;

private:
    QQueue<Answer> answers;
    DialogRunner *previous = nullptr;
};
