/*
 * Edits the address and port that push messages go to, and requests a write or a test push by
 * signal. Setters and user edits record that a value is present, and update_write_button turns
 * that state into the button's enabled state. Call clear_read_values before a read, then either
 * the setters or set_setup_missing.
 */
#include "pages/settings/push_settings_wgt.h"

#include "common/spin_box_reading.h"
#include "pages/settings/form_style.h"

#include <QCoreApplication>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

PushSettingsWgt::PushSettingsWgt(QWidget *parent) : QWidget(parent)
{
    line_ip = new QLineEdit(this);
    line_ip->setInputMask(QStringLiteral("000.000.000.000"));
    line_ip->setObjectName(QStringLiteral("line_ip"));
    spin_port = new QSpinBox(this);
    spin_port->setRange(1, 65535);
    spin_port->setObjectName(QStringLiteral("spin_port"));
    btn_write = new QPushButton(tr("Записать"), this);
    btn_write->setObjectName(QStringLiteral("btn_write"));
    connect(btn_write, &QPushButton::clicked, this, &PushSettingsWgt::write_push_settings);
    track_read_value(spin_port);
    connect(spin_port, qOverload<int>(&QSpinBox::valueChanged), this, &PushSettingsWgt::update_write_button);
    // textEdited fires for the user's typing but not for setText, which is why set_server_ip sets
    // the flag itself. The text cannot serve as the flag, because the mask's dots remain in an
    // empty field.
    connect(line_ip, &QLineEdit::textEdited, this, [this] {
        ip_read = true;
        update_write_button();
    });
    auto *btn_push1 = new QPushButton(tr("Послать Push1"), this);
    btn_push1->setObjectName(QStringLiteral("btn_send_push1"));
    // btn_send_push_clicked reads the push number from here, so this button emits send_push(1). A
    // further button needs only its own number and the same slot.
    btn_push1->setProperty("type", 1);
    btn_push1->hide();
    connect(btn_push1, &QPushButton::clicked, this, &PushSettingsWgt::btn_send_push_clicked);

    auto *grid = new QGridLayout;
    grid->addWidget(make_title_label(tr("Настройки Push-уведомлений"), this), 0, 0);
    grid->addWidget(new QLabel(tr("IP-адрес сервера"), this), 1, 0);
    grid->addWidget(line_ip, 1, 1);
    grid->addWidget(new QLabel(tr("Порт сервера"), this), 2, 0);
    grid->addWidget(spin_port, 2, 1);
    grid->addWidget(btn_write, 3, 0);
    grid->addWidget(btn_push1, 4, 0);
    grid->setColumnStretch(3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
}

void PushSettingsWgt::set_server_ip(const QString &ip)
{
    line_ip->setText(ip);
    ip_read = true;
    update_write_button();
}

void PushSettingsWgt::set_server_port(uint16_t port)
{
    // Of the 16-bit values only 0 lies outside the box's range, and it is held to 1.
    show_clamped_value(spin_port, port);
    update_write_button();
}

QString PushSettingsWgt::server_ip() const
{
    return line_ip->text();
}

int PushSettingsWgt::server_port() const
{
    return spin_port->value();
}

void PushSettingsWgt::set_write_enabled(bool enabled)
{
    write_enabled = enabled;
    line_ip->setEnabled(enabled);
    spin_port->setEnabled(enabled);
    update_write_button();
}

void PushSettingsWgt::clear_read_values()
{
    line_ip->clear();
    ip_read = false;
    line_ip->setPlaceholderText(QCoreApplication::translate("SpinBoxReading", "не прочитано"));
    show_not_read(spin_port);
    // The only place that lifts the missing mark. Without this call, a meter that has the setup
    // would inherit the blocked write of one that lacked it.
    setup_missing = false;
    update_write_button();
}

void PushSettingsWgt::set_setup_missing()
{
    setup_missing = true;
    update_write_button();
}

void PushSettingsWgt::update_write_button()
{
    // The missing mark outweighs the rest: typing an address and a port does not bring the button
    // back.
    btn_write->setEnabled(write_enabled && ip_read && holds_value(spin_port) && !setup_missing);
}

void PushSettingsWgt::btn_send_push_clicked()
{
    // sender() is null when the slot is called directly, and then no push is requested.
    const QObject *button = sender();
    if (!button)
        return;
    emit send_push(uint8_t(button->property("type").toUInt()));
}
