/*
 * Puts the Qt message boxes and file choosers behind the Prompt interface. Messages and questions
 * both go through run_box, which builds the QMessageBox itself so that an OpeningBox can hold it
 * while it runs; file choosers call QFileDialog's static functions directly. Callers reach
 * whichever prompt is installed through prompt(), and set_prompt swaps it.
 */
#include "common/prompt.h"

#include "common/connection_boxes.h"
#include "common/seam.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

namespace {
using PromptSeam = Seam<Prompt, QtPrompt>;

// As QMessageBox's static boxes, with the box at hand: a box of the connection is ended when
// the connection ends.
QMessageBox::StandardButton run_box(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                    const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton default_button)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    auto *button_box = box.findChild<QDialogButtonBox *>();
    // Each standard button is a single bit, so the shift visits them in ascending order and adds
    // those requested.
    for (uint mask = QMessageBox::FirstButton; mask <= QMessageBox::LastButton; mask <<= 1) {
        if (!(buttons & mask))
            continue;
        QAbstractButton *button = box.addButton(QMessageBox::StandardButton(mask));
        if (box.defaultButton())
            continue;
        // Without a requested default, the first button with AcceptRole, such as Ok, takes it. Yes
        // has YesRole, so a Yes/No question gets no default from this loop.
        if ((default_button == QMessageBox::NoButton && button_box
             && button_box->buttonRole(button) == QDialogButtonBox::AcceptRole)
            || (default_button != QMessageBox::NoButton && mask == uint(default_button)))
            box.setDefaultButton(qobject_cast<QPushButton *>(button));
    }
    // Must be made before exec() and outlive it, since it stands for the box during the whole run.
    const OpeningBox opening(&box);
    // A run that ends with -1 has no button to look up and counts as Cancel, even if Cancel was
    // not offered.
    if (box.exec() == -1)
        return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

} // namespace

Prompt::~Prompt() = default;

void QtPrompt::message(QWidget *parent, Icon icon, const QString &title, const QString &text)
{
    const QMessageBox::Icon shown = icon == Icon::Information ? QMessageBox::Information
                                    : icon == Icon::Warning   ? QMessageBox::Warning
                                                              : QMessageBox::Critical;
    run_box(parent, shown, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

QMessageBox::StandardButton QtPrompt::question(QWidget *parent, const QString &title,
                                               const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton default_button)
{
    return run_box(parent, QMessageBox::Question, title, text, buttons, default_button);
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
        // Directory leaves the switch for the return below, so every path out of the function
        // returns a value; the filter is not used there.
        break;
    }
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

QString Prompt::choose_save_path(QWidget *parent, const QString &caption, const QString &dir,
                                const QString &filter, QString *selected_filter)
{
    // Set before the chooser runs, so it is filled even on cancel: "Text (*.txt);;All (*)" gives
    // "Text (*.txt)".
    if (selected_filter)
        *selected_filter = filter.section(QStringLiteral(";;"), 0, 0);
    return choose_path(parent, Chooser::SaveFile, caption, dir, filter);
}

QString QtPrompt::choose_save_path(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter, QString *selected_filter)
{
    // Qt reads selected_filter as the initial choice too, so a value set by the caller preselects
    // that filter.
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
