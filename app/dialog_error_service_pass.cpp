/*
 * Fills a dialog with the wrong-service-password notice; the password comparison is not done here.
 */
#include "app/dialog_error_service_pass.h"

#include "app/notice_layout.h"

Dialog_error_service_pass::Dialog_error_service_pass(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Dialog_error_service_pass"));
    build_fixed_notice(*this, tr("Внимание! Некорректный сервисный пароль!"));

    setWindowTitle(tr("Внимание"));
}
