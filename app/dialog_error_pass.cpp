/*
 * Fills a dialog with the wrong-password notice through build_notice(), then sets its size and
 * title.
 */
#include "app/dialog_error_pass.h"

#include "app/notice_layout.h"

Dialog_error_pass::Dialog_error_pass(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Dialog_error_pass"));
    build_notice(*this, {tr("Внимание! Некорректный пароль!")}, tr("Ок"), true, true);
    resize(295, 81);
    setWindowTitle(tr("Внимание"));
}
