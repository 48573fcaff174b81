/*
 * Fills a dialog with the no-connection notice; the text goes to build_notice() in pieces whose
 * leading blanks let them read as one sentence.
 */
#include "app/dialog_disconnect.h"

#include "app/notice_layout.h"

Dialog_disconnect::Dialog_disconnect(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Dialog_disconnect"));
    build_notice(*this,
                 {tr("Нет связи. В зависимости от вида подключения проверьте все параметры"),
                  tr(" подключения к счётчику (соединительный кабель, оптоголовку, настройки и т.п.)"),
                  tr(" и нажмите кнопку Соединение!")},
                 tr("OK"), true, true);
    resize(671, 135);
    setWindowTitle(tr("Нет связи"));
}
