/*
 * Sets up the shared password dialog for the high level: the base class receives the current
 * high-level password, and build_form gets the title, the size and the prompts, the last asking
 * for that same password.
 */
#include "pages/settings/dialog_change_high_pass.h"

Dialog_change_high_pass::Dialog_change_high_pass(const QByteArray &current_high_password, QWidget *parent)
    : PasswordChangeDialog(current_high_password, parent)
{
    build_form({tr("Смена пароля высокого уровня безопасности"), QSize(800, 192),
                tr("Введите новый пароль Высокого уровня безопасности:"),
                tr("Введите новый пароль Высокого уровня безопасности ещё раз:"),
                tr("Для подтверждения введите текущий пароль Высокого уровня безопасности:"),
                "lineEdit_new_hi_passwd", "lineEdit__new_hi_passwd_repeat",
                "lineEdit_current_hi_passwd_confirm"});
}
