#pragma once

// Transports over a TCP socket: the DLMS link to a meter (HDLC frames reassembled from the
// stream) and the modem board's TCP port (every chunk passed on unframed).

#include "connection/device_connector.h"
#include "connection/frame_reassembly.h"

#include <QAbstractSocket>
#include <QTcpSocket>

class QTimer;

// The user's text of a socket error, in the user's language.
QString socket_error_text(QAbstractSocket::SocketError error);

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
    // The user's text of the error to the listeners, the socket's own to "error_tcp.txt".
    void report_tcp_error(const QString &place, QAbstractSocket::SocketError error,
                          const QString &reason = QString());

    // How long a connect may take before the attempt fails (20000 ms). The connect never
    // blocks: its result arrives through the signals.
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
    // Starts connecting unless the socket is already on its way; the result comes later.
    void open_socket();
    // The socket is connected: what the connector announces then.
    virtual void announce_open();
    // The connect failed (refused, unreachable, timed out): one message and the attempt ends.
    void connect_failed(QAbstractSocket::SocketError error, const QString &reason);
    // The link that was open has ended: its listeners hear it once.
    void link_ended();

    QTcpSocket *socket;
    QString host;
    uint16_t tcp_port;
    FrameReassembler rx_buffer;

private:
    QTimer *connect_timer;
    bool link_open = false;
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

protected:
    void announce_open() override;

signals:
    void km470_connected();

private:
    // The last request carried SIM settings (codes 10 and 11): its reply does too.
    bool secret_reply = false;
};
