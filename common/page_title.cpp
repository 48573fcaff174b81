/*
 * Builds a title label from its own default font, changing only size and weight; the parent, when
 * given, owns it.
 */
#include "common/page_title.h"

#include <QFont>
#include <QLabel>

QLabel *make_page_title(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(10);
    font.setWeight(75);
    label->setFont(font);
    label->setObjectName(QStringLiteral("page_title"));
    return label;
}
