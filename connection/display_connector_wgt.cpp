/*
 * Ties the life of one serial connector to a checkable button. Checking it builds a new connector
 * for the port now chosen and opens it; unchecking it, by the user or by the silence timeout,
 * tears the connector down. Data and connection signals are passed on to the widget's own signals,
 * and outgoing data goes to the connector while there is one.
 */
#include "connection/display_connector_wgt.h"

#include "common/prompt.h"
#include "connection/com_port_viewer_wgt.h"
#include "connection/display_serial_connector.h"

#include <QPushButton>
#include <QVBoxLayout>

DisplayConnectorWgt::DisplayConnectorWgt(QWidget *parent)
    : QWidget(parent),
      ports(new ComPortViewerWgt(this)),
      connect_button(new QPushButton(tr("Подключить дисплей"), this))
{
    QFont font = connect_button->font();
    font.setPointSize(10);
    connect_button->setFont(font);
    connect_button->setMinimumHeight(50);
    connect_button->setCheckable(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ports);
    layout->addWidget(connect_button);
    layout->addStretch();
    connect(connect_button, &QPushButton::toggled, this, &DisplayConnectorWgt::btnConnectClicked);
}

DisplayConnectorWgt::~DisplayConnectorWgt()
{
    if (display) {
        // Cut first, so nothing emitted during the delete reaches a half-destroyed widget.
        display->disconnect(this);
        delete display;
    }
}

void DisplayConnectorWgt::drop_connector()
{
    if (!display)
        return;
    DisplaySerialConnector *old = display;
    // Cleared before closing, so a slot that runs during the close already sees no connector.
    // Receivers are cut only after the close, so a signal_disconnect raised by it still goes out
    // as display_disconnected.
    display = nullptr;
    old->disconnect_from_device();
    old->disconnect(this);
    // It may be the sender of the signal that brought us here.
    old->dispose();
}

void DisplayConnectorWgt::btnConnectClicked(bool checked)
{
    if (!checked) {
        drop_connector();
        connect_button->setText(tr("Подключить дисплей"));
        return;
    }
    drop_connector();
    display = new DisplaySerialConnector(ports->current_port_name());
    connect(display, &DisplaySerialConnector::data_from_display_recieved, this,
            &DisplayConnectorWgt::data_from_display_recieved);
    connect(display, &DeviceConnector::signal_disconnect, this, &DisplayConnectorWgt::display_disconnected);
    connect(display, &DisplaySerialConnector::display_connected, this,
            &DisplayConnectorWgt::display_connected_);
    connect(display, &DeviceConnector::signal_timeout_disconnect_start, this,
            &DisplayConnectorWgt::on_disconnect_start);
    // Comes after the wiring because display_connected is emitted inside this very call.
    display->connect_to_device();
}

void DisplayConnectorWgt::display_connected_()
{
    connect_button->setText(tr("Отключить дисплей"));
    emit display_connected();
}

void DisplayConnectorWgt::on_disconnect_start(int)
{
    prompt().information(this, tr("Нет данных от дисплея"), tr("Проверьте подключение к дисплею."));
    // Fires toggled, so btnConnectClicked(false) does the teardown.
    connect_button->setChecked(false);
}

void DisplayConnectorWgt::request_data(QByteArray data)
{
    if (display)
        display->send_to_device(data);
}

void DisplayConnectorWgt::add_new_ports()
{
    ports->add_new_ports();
}

void DisplayConnectorWgt::reload_ports()
{
    ports->reload_ports();
}
