/*
 * Connects a TCP socket without blocking and passes its data on, as reassembled HDLC frames or, in
 * the derived connector, as raw chunks. open_socket starts both the connect and connect_timer; the
 * result arrives in slot_tcp_connected, slot_tcp_error or the timer's handler. While the timer
 * runs, an error means a failed connect; afterwards it concerns an open link. link_open makes sure
 * that the end of a link is announced once, whichever path notices it first. The derived connector
 * reuses this socket handling but replaces the announcement, sending and reading.
 */
#include "connection/tcp_connector.h"

#include "connection/log.h"

#include <QDebug>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QTimer>

namespace {

// Announced once the link is open, whereas socket_wait_ms below limits the connect itself. Both
// are shared by all connectors.
int attempt_ms = 60000;

int socket_wait_ms = 20000;

struct SocketErrorText
{
    QAbstractSocket::SocketError kind;
    const char *text;
};

// What the user reads for a socket error; the socket's own English text stays in the logs.
const SocketErrorText socket_error_texts[] = {
    {QAbstractSocket::ConnectionRefusedError,
     QT_TRANSLATE_NOOP("TCP_HDLC_Connector", "узел отказал в соединении")},
    {QAbstractSocket::RemoteHostClosedError,
     QT_TRANSLATE_NOOP("TCP_HDLC_Connector", "удалённый узел закрыл соединение")},
    {QAbstractSocket::HostNotFoundError, QT_TRANSLATE_NOOP("TCP_HDLC_Connector", "узел не найден")},
    {QAbstractSocket::SocketAccessError, QT_TRANSLATE_NOOP("TCP_HDLC_Connector", "нет доступа к сокету")},
    {QAbstractSocket::SocketResourceError,
     QT_TRANSLATE_NOOP("TCP_HDLC_Connector", "недостаточно ресурсов для сокета")},
    {QAbstractSocket::SocketTimeoutError,
     QT_TRANSLATE_NOOP("TCP_HDLC_Connector", "время ожидания соединения истекло")},
    {QAbstractSocket::NetworkError, QT_TRANSLATE_NOOP("TCP_HDLC_Connector", "ошибка сети")},
    {QAbstractSocket::AddressInUseError, QT_TRANSLATE_NOOP("TCP_HDLC_Connector", "адрес уже используется")},
    {QAbstractSocket::SocketAddressNotAvailableError,
     QT_TRANSLATE_NOOP("TCP_HDLC_Connector", "адрес недоступен на этом компьютере")},
    {QAbstractSocket::UnsupportedSocketOperationError,
     QT_TRANSLATE_NOOP("TCP_HDLC_Connector", "действие не поддерживается системой")},
    {QAbstractSocket::ProxyConnectionRefusedError,
     QT_TRANSLATE_NOOP("TCP_HDLC_Connector", "прокси-сервер отказал в соединении")},
    {QAbstractSocket::ProxyConnectionClosedError,
     QT_TRANSLATE_NOOP("TCP_HDLC_Connector", "прокси-сервер закрыл соединение")},
    {QAbstractSocket::ProxyNotFoundError, QT_TRANSLATE_NOOP("TCP_HDLC_Connector", "прокси-сервер не найден")},
    {QAbstractSocket::TemporaryError, QT_TRANSLATE_NOOP("TCP_HDLC_Connector", "временная ошибка сети")},
    {QAbstractSocket::OperationError,
     QT_TRANSLATE_NOOP("TCP_HDLC_Connector", "действие невозможно в текущем состоянии сокета")},
};

} // namespace

// A kind without a row still gives a readable text with its number: DatagramTooLargeError, which
// is 6 in Qt, becomes "ошибка сокета 6".
QString socket_error_text(QAbstractSocket::SocketError error)
{
    for (const SocketErrorText &row : socket_error_texts)
        if (row.kind == error)
            return TCP_HDLC_Connector::tr(row.text);
    return TCP_HDLC_Connector::tr("ошибка сокета %1").arg(int(error));
}

void TCP_HDLC_Connector::set_wait_ms(int ms)
{
    socket_wait_ms = ms;
}

int TCP_HDLC_Connector::wait_ms()
{
    return socket_wait_ms;
}

TCP_HDLC_Connector::TCP_HDLC_Connector(const QString &host_text, uint16_t port, QObject *parent)
    : DeviceConnector(parent), socket(nullptr), host(host_text), tcp_port(port), connect_timer(new QTimer(this))
{
    socket = new QTcpSocket(this);
    // The meter is reached directly, never through a proxy; the cloud's requests keep theirs.
    socket->setProxy(QNetworkProxy::NoProxy);
    connect_timer->setSingleShot(true);
    connect(connect_timer, &QTimer::timeout, this,
            [this] { connect_failed(QAbstractSocket::SocketTimeoutError, QStringLiteral("Connection timed out")); });
    connect(socket, &QTcpSocket::connected, this, &TCP_HDLC_Connector::slot_tcp_connected);
    connect(socket, &QTcpSocket::readyRead, this, [this] { slot_tcp_readyRead(); });
    connect(socket, &QTcpSocket::disconnected, this, &TCP_HDLC_Connector::disconnected_tcp);
    connect(socket, &QTcpSocket::errorOccurred, this, &TCP_HDLC_Connector::slot_tcp_error);
}

TCP_HDLC_Connector::~TCP_HDLC_Connector()
{
    // abort() on a connected socket emits disconnected; without this line that signal would run
    // the handlers of an object being destroyed.
    socket->disconnect(this);
    socket->abort();
}

void TCP_HDLC_Connector::set_host_port(const QString &host_text, uint16_t port)
{
    // Takes effect at the next open_socket(); a connection already open or under way keeps its old
    // address.
    host = host_text;
    tcp_port = port;
}

void TCP_HDLC_Connector::open_socket()
{
    if (socket->state() != QAbstractSocket::UnconnectedState)
        return; // already on its way
    qCDebug(lc_connection) << "Connecting to" << host << "port:" << tcp_port;
    // Started before connectToHost, because slot_tcp_error takes a running timer as the sign that
    // the connect is still pending.
    connect_timer->start(socket_wait_ms);
    socket->connectToHost(host, tcp_port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void TCP_HDLC_Connector::connect_failed(QAbstractSocket::SocketError error, const QString &reason)
{
    // Stopped first, so the same attempt cannot fail a second time by timeout. The caller has
    // already taken the reason text from the socket, so abort() cannot change it.
    connect_timer->stop();
    socket->abort();
    report_tcp_error(QStringLiteral("from connect_to_device()"), error, reason);
    emit error_occured(tr("Ошибка подключения по TCP: %1").arg(socket_error_text(error)));
    emit signal_connect_failed();
}

void TCP_HDLC_Connector::announce_open()
{
    // The attempt time is announced before signal_connect, so it is already running when listeners
    // begin to use the link.
    emit signal_timeout_disconnect_start(attempt_time_ms());
    emit signal_connect(client_address, password);
}

void TCP_HDLC_Connector::link_ended()
{
    // Bytes of an unfinished frame must not be joined to the first bytes of the next connection.
    rx_buffer.clear();
    if (!link_open)
        return;
    // Cleared before the signal, so that a listener that disconnects in response does not cause a
    // second announcement.
    link_open = false;
    emit signal_disconnect();
}

void TCP_HDLC_Connector::connect_to_device()
{
    rx_buffer.clear();
    // A socket that is still connected is reused: the link is announced again at once, without a
    // new connect.
    if (socket->state() == QAbstractSocket::ConnectedState)
        announce_open();
    else
        open_socket();
}

void TCP_HDLC_Connector::disconnect_from_device()
{
    qCDebug(lc_connection) << "Disconnecting from tcp_hdlc";
    // Without this a cancelled connect would later be reported as timed out.
    connect_timer->stop();
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->abort();
    // Aborting a connected socket already gets here through disconnected_tcp; this call then finds
    // link_open false and emits nothing.
    link_ended();
}

void TCP_HDLC_Connector::send_to_device(QByteArray data)
{
    if (socket->state() != QAbstractSocket::ConnectedState) {
        qCDebug(lc_connection) << "Can't send to tcp socket. state:" << socket->state();
        return;
    }
    log_exchange(data, "send to tcp hdlc address: " + socket->peerAddress().toString(), true);
    socket->write(data);
}

bool TCP_HDLC_Connector::is_connected()
{
    return socket && socket->state() == QAbstractSocket::ConnectedState;
}

void TCP_HDLC_Connector::slot_tcp_readyRead()
{
    rx_buffer.append(socket->readAll());
    QByteArray frame;
    // A chunk may hold several frames or a part of one; an incomplete tail stays in rx_buffer
    // until more bytes arrive.
    while (rx_buffer.next_hdlc_frame(frame)) {
        log_exchange(frame, "recieved from tcp hdlc address: " + socket->peerAddress().toString(), true);
        emit signal_HDLC_from_device(frame);
    }
}

void TCP_HDLC_Connector::slot_tcp_connected()
{
    // Ends the connect phase: from here on slot_tcp_error treats errors as those of an open link.
    connect_timer->stop();
    link_open = true;
    log_exchange(("tcp connected to " + host).toUtf8(), "slot_tcp_connected().", false);
    announce_open();
}

void TCP_HDLC_Connector::disconnected_tcp()
{
    log_exchange("tcp disabled (disconnected)", QString(), false);
    link_ended();
}

void TCP_HDLC_Connector::slot_tcp_error(QAbstractSocket::SocketError err)
{
    if (connect_timer->isActive()) {
        connect_failed(err, socket->errorString());
        return;
    }
    report_tcp_error(QString(), err);
    qCDebug(lc_connection) << "TCP_Error:" << socket->errorString();
    log_exchange(socket->errorString().toUtf8(), "Error in tcp:", false);
    // If the socket still counts as connected, the link is left alone, and its end is announced
    // when disconnected arrives.
    if (socket->state() != QAbstractSocket::ConnectedState)
        link_ended();
}

void TCP_HDLC_Connector::report_tcp_error(const QString &place, QAbstractSocket::SocketError error,
                                          const QString &reason)
{
    // Listeners get the translated text, while the file line is built from the reason passed in
    // or, when that is empty, from the socket's current error text.
    emit error_occured(tr("Ошибка: %1").arg(socket_error_text(error)));
    // The error file keeps the socket's own text, as support reads it.
    const QString text = "Error: " + (reason.isEmpty() ? socket->errorString() : reason);
    append_transport_log(QStringLiteral("error_tcp.txt"), transport_log_stamp() + QStringLiteral(": ") + text
                                                              + QStringLiteral(" |") + place
                                                              + QLatin1Char('\n'));
}

TCP_KM470_connector::TCP_KM470_connector(const QString &host_text, uint16_t port, QObject *parent)
    : TCP_HDLC_Connector(host_text, port, parent)
{ }

void TCP_KM470_connector::connect_to_device()
{
    rx_buffer.clear();
    open_socket();
}

void TCP_KM470_connector::announce_open()
{
    // Replaces the base announcement, so neither the attempt time nor the client address and
    // password are sent out for this connection.
    emit km470_connected();
}

namespace {

// The exchange log's hex with the bytes from `from` to `to` as "**".
QString masked_hex(const QByteArray &data, int from, int to)
{
    // Relies on exchange_log_hex writing two digits per byte with no separators, so byte i starts
    // at position 2 * i. The mask is two characters long as well, which keeps later positions
    // valid: 01 02 03 04 05 masked from 2 to 4 gives "0102****05".
    QString hex = exchange_log_hex(data);
    // The range excludes `to` and is clamped to the data; when `from` is not below `to`, nothing
    // is masked.
    for (int i = qMax(0, from); i < qMin(to, data.size()); ++i)
        hex.replace(2 * i, 2, QStringLiteral("**"));
    return hex;
}

} // namespace

void TCP_KM470_connector::send_to_device(QByteArray data)
{
    if (socket->state() != QAbstractSocket::ConnectedState) {
        qCDebug(lc_connection) << "Can't send to tcp socket. state:" << socket->state();
        return;
    }
    // 00 98 01, id, code, data, CRC, 98 02 00: the SIM requests' data holds the APN password.
    const bool sim_request = data.size() > 9 && data.startsWith(QByteArray::fromHex("009801"))
                             && (quint8(data[5]) == 10 || quint8(data[5]) == 11);
    // Remembered until the next request is sent, because the reply may come in several chunks.
    // This test looks at the code byte alone, without the prefix and the longer size asked for
    // above.
    secret_reply = data.size() > 5 && (quint8(data[5]) == 10 || quint8(data[5]) == 11);
    // Masks from the first data byte up to the closing 98 02 00, CRC included: in a 14-byte SIM
    // request bytes 6 to 10 are hidden. For other requests the range starts at the end of the
    // data, so all of it is logged.
    log_exchange_hex(masked_hex(data, sim_request ? 6 : data.size(), data.size() - 3),
                     "send to tcp hdlc address: " + socket->peerAddress().toString());
    socket->write(data);
}

void TCP_KM470_connector::slot_tcp_readyRead()
{
    const QByteArray data = socket->readAll();
    // The whole chunk is masked, since a chunk may begin anywhere within a reply and has no fixed
    // place for the settings. Only the log is masked; the signal below carries the real bytes.
    log_exchange_hex(secret_reply ? masked_hex(data, 0, data.size()) : exchange_log_hex(data),
                     "recieved from tcp hdlc address: " + socket->peerAddress().toString());
    emit signal_read_data(data);
}

int TCP_HDLC_Connector::attempt_time_ms()
{
    return attempt_ms;
}

void TCP_HDLC_Connector::set_attempt_time_ms(int ms)
{
    // Used when the next link is announced; an attempt time already sent to the listeners does not
    // change.
    attempt_ms = ms;
}
