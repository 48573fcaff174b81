#pragma once

// Transports over a TCP socket: the DLMS link to a meter (HDLC frames reassembled from the
// stream) and the modem board's TCP port (every chunk passed on unframed).

#include "connection/device_connector.h"
#include "connection/frame_reassembly.h"

#include <QAbstractSocket>
#include <QTcpSocket>

class TCP_HDLC_Connector : public DeviceConnector
{
    Q_OBJECT
public:
    // The attempt time announced once the socket is connected.
    // (60000 ms; tests shorten it).
    static int attempt_time_ms();
    static void set_attempt_time_ms(int ms);

    TCP_HDLC_Connector(const QString &host, uint16_t port, QObject *parent = nullptr);
    ~TCP_HDLC_Connector() override;

    void set_host_port(const QString &host, uint16_t port);
    QString host_name() const { return host; }
    uint16_t port_number() const { return tcp_port; }
    QTcpSocket *tcp_socket() const { return socket; }
    void report_tcp_error(const QString &place);

    // How long connect_to_device and the destructor block for the socket (20000 ms).
    static void set_wait_ms(int ms);
    static int wait_ms();

public slots:
    void connect_to_device() override;
    void disconnect_from_device() override;
    void send_to_device(QByteArray data) override;
    bool is_connected() override;
    virtual void slot_tcp_readyRead();
    void slot_tcp_connected();
    void disconnected_tcp();
    void slot_tcp_error(QAbstractSocket::SocketError err);

protected:
    // Opens the socket, blocking up to wait_ms(); reports a failure and returns false.
    bool open_socket();

    QTcpSocket *socket;
    QString host;
    uint16_t tcp_port;
    FrameReassembler rx_buffer;
};

class TCP_KM470_connector : public TCP_HDLC_Connector
{
    Q_OBJECT
public:
    TCP_KM470_connector(const QString &host, uint16_t port, QObject *parent = nullptr);

public slots:
    void connect_to_device() override;
    void send_to_device(QByteArray data) override;
    void slot_tcp_readyRead() override;

signals:
    void km470_connected();

private:
    // The last request carried SIM settings (codes 10 and 11): its reply does too.
    bool secret_reply = false;
};
