/*
 * Fills a dialog with the password-length notice; it only shows the rule, and the caller has to
 * check the password.
 */
#include "app/dialog_error_length_pass.h"

#include "app/notice_layout.h"

Dialog_error_length_pass::Dialog_error_length_pass(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Dialog_error_length_pass"));
    build_fixed_notice(*this, tr("Парль не должен быть пустым и должен быть не более 16 символов."));

    setWindowTitle(tr("Внимание"));
}
