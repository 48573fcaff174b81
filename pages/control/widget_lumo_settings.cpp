#include "pages/control/widget_lumo_settings.h"

#include "common/page_title.h"

#include <QLabel>
#include <QVBoxLayout>

Widget_Lumo_Settings::Widget_Lumo_Settings(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(make_page_title(tr("Настройки Lumo"), this));
    layout->addStretch();
}

void Widget_Lumo_Settings::request_sending_data_to_lumo_state()
{
    // The read of the sending state (kind 41 of the settings page's command table).
    emit signal_request_sendingDataToLumoState(QByteArray::fromHex("EF4400FFFFFF000000"));
}

bool Widget_Lumo_Settings::send_next_connection_mode_command()
{
    if (!mode_commands_.isEmpty())
        mode_commands_.removeFirst();
    if (mode_commands_.isEmpty())
        return false;
    emit signal_write_connection_mode_param(request_current_mode_v64, mode_commands_.first());
    return true;
}
