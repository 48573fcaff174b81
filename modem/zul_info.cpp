/*
 * Adjusts the finished base panel: a title goes on top if its layout is a vertical box, and four
 * rows are hidden.
 */
#include "modem/zul_info.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

ZUL_Info::ZUL_Info(QWidget *parent) : MobileOperatorInfo(parent)
{
    if (auto *box = qobject_cast<QVBoxLayout *>(layout())) {
        box->insertWidget(0, new QLabel(MobileOperatorInfo::tr("Информация о подключении"), this));
        box->addStretch();
    }
    for (Row r : {STATUS, PHONE, NETWORK, OPERATOR})
        row(r)->hide();
    setMinimumWidth(220);
}
