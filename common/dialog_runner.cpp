/*
 * Routes modal dialogs through a replaceable runner, with Qt's own modal loop as the default.
 */
#include "common/dialog_runner.h"

#include "common/connection_boxes.h"
#include "common/seam.h"

#include <QDialog>

namespace {
using DialogRunnerSeam = Seam<DialogRunner, QtDialogRunner>;
}

DialogRunner::~DialogRunner() = default;

int QtDialogRunner::run(QDialog &dialog)
{
    // Has to stay a named local so that it lives until exec() returns.
    const OpeningBox opening(&dialog);
    return dialog.exec();
}

DialogRunner &dialog_runner()
{
    return DialogRunnerSeam::current();
}

DialogRunner *set_dialog_runner(DialogRunner *r)
{
    return DialogRunnerSeam::install(r);
}
