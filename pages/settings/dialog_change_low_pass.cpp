/*
 * Sets up the shared password dialog for the low level; unlike the new password, the confirmation
 * concerns the high level, so the base class receives the current high-level password.
 */
#include "pages/settings/dialog_change_low_pass.h"

Dialog_change_low_pass::Dialog_change_low_pass(const QByteArray &current_high_password, QWidget *parent)
    : PasswordChangeDialog(current_high_password, parent)
{
    build_form({tr("Смена пароля низкого уровня безопасности"), QSize(750, 190),
                tr("Введите новый пароль Низкого уровня безопасности:"),
                tr("Введите новый пароль Низкого уровня безопасности ещё раз:"),
                tr("Для подтверждения введите пароль Высокого уровня безопасности:"),
                "lineEdit_new_low_passwd", "lineEdit_new_low_passwd_repeat", "lineEdit_hi_passwd_confirm"});
}
