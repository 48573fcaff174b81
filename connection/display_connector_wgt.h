#pragma once

// A panel that connects a remote display over a serial port: a port chooser and one toggle
// button. No part of the program shows it yet.

#include <QByteArray>
#include <QWidget>

class ComPortViewerWgt;
class DisplaySerialConnector;
class QPushButton;

class DisplayConnectorWgt : public QWidget
{
    Q_OBJECT
public:
    explicit DisplayConnectorWgt(QWidget *parent = nullptr);
    ~DisplayConnectorWgt() override;

    void add_new_ports();
    void reload_ports();

    QPushButton *button() const { return connect_button; }
    ComPortViewerWgt *port_chooser() const { return ports; }
    DisplaySerialConnector *connector() const { return display; }

public slots:
    void btnConnectClicked(bool checked);
    void display_connected_();
    void on_disconnect_start(int timeout_msec);
    void request_data(QByteArray data);

signals:
    void data_from_display_recieved(QByteArray data);
    void display_connected();
    void display_disconnected();

private:
    void drop_connector();

    ComPortViewerWgt *ports;
    QPushButton *connect_button;
    DisplaySerialConnector *display = nullptr;
};
