#include "common/request_error_box.h"

#include "common/connection_boxes.h"

#include <QCoreApplication>

void show_request_error_box(QWidget *parent, const QString &obis, int code, const QString &text)
{
    connection_prompt().critical(parent, QCoreApplication::translate("RequestError", "Ошибка запроса к ПУ"),
                                 QCoreApplication::translate("RequestError", "Ошибка: ") + text
                                     + QStringLiteral("\n")
                                     + QCoreApplication::translate("RequestError", "Код ошибки: ")
                                     + QString::number(code) + QStringLiteral("\nOBIS: ") + obis);
}
