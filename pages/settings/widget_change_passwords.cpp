/*
 * Shows two buttons and passes each click on as a signal of its own; no password is entered or
 * held here.
 */
#include "pages/settings/widget_change_passwords.h"

#include "pages/settings/form_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Widget_Change_Passwords::Widget_Change_Passwords(QWidget *parent) : QWidget(parent)
{
    auto *btn_low = new QPushButton(tr("Низкий уровень доступа"), this);
    btn_low->setObjectName(QStringLiteral("btn_low"));
    auto *btn_high = new QPushButton(tr("Высокий уровень доступа"), this);
    btn_high->setObjectName(QStringLiteral("btn_high"));
    // Each click is tied straight to a signal, so nothing happens unless the owner of the widget
    // connects to both. The two must not be swapped, as the signal alone tells the levels apart.
    connect(btn_low, &QPushButton::clicked, this, &Widget_Change_Passwords::change_low_password);
    connect(btn_high, &QPushButton::clicked, this, &Widget_Change_Passwords::change_high_password);

    auto *row = new QHBoxLayout;
    row->addWidget(btn_low);
    row->addWidget(btn_high);
    row->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(make_title_label(tr("Смена пароля"), this));
    layout->addLayout(row);
    layout->addStretch();
}
