/*
 * Fills a dialog with the serial-number mismatch notice, its text split in two pieces; the numbers
 * themselves are not shown.
 */
#include "app/dialog_error_sn.h"

#include "app/notice_layout.h"

Dialog_error_sn::Dialog_error_sn(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Dialog_error_sn"));
    build_notice(*this,
                 {tr("ВНИМАНИЕ! Серийный номер счётчика"), tr("не соответствует номеру при инициализации")},
                 tr("Ок"), false, false);
    resize(289, 96);
    setWindowTitle(tr("Внимание"));
}
