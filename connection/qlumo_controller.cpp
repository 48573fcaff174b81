/*
 * Keeps one broker client for one modem number and passes its signals on as the controller's own.
 * connect_to_server builds a fresh client, connects it, asks for the modem's uplink queue, waits
 * and then opens that queue; the wait runs an event loop, so other slots can run in the middle of
 * it. Outgoing data goes to the client, and the returned DLSend stays in pending_dls until its
 * delivery is reported or the link drops. That list holds bare pointers to objects of the current
 * client, so it is emptied before a client is deleted.
 */
#include "connection/qlumo_controller.h"

#include "common/clock.h"
#include "connection/device_connector.h"
#include "connection/log.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <cstdio>

QLUMO_Controller::QLUMO_Controller(QObject *parent) : QObject(parent) { }

QLUMO_Controller::~QLUMO_Controller()
{
    pending_dls.clear();
    delete client;
}

void QLUMO_Controller::create_client()
{
    // The member is null while the old client is being deleted, so a slot reached meanwhile sees
    // no client and does not call into a half-destroyed one.
    QLumo *old = client;
    client = nullptr;
    pending_dls.clear();
    delete old;
    client = new QLumo(conn_path, api_key, nullptr, false, timings);
    connect(client, &QLumo::error, this, &QLUMO_Controller::error_occured);
    connect(client, &QLumo::receive, this, &QLUMO_Controller::uplink_message_recieved);
    connect(client, &QLumo::disconnected, this, &QLUMO_Controller::qlumo_disconnected);
    connect(client, &QLumo::unknownTypeReceived, this, &QLUMO_Controller::unknownTypeReceivedData);
    connect(client, &QLumo::connected, this, &QLUMO_Controller::qlumo_connected);
    client->setWriteTimeout(1000);
}

bool QLUMO_Controller::connect_to_server(quint32 id)
{
    create_client();
    modem_id = id;
    if (!client->connect_to_host(true, timings.connect_wait_ms)) {
        qCDebug(lc_connection) << "bool QLUMO_Controller::connect_to_server(quint32)"
                               << "Can't connect to server rabbit";
        // The failed client is kept, so last_failure() can still give the reason until the next
        // attempt replaces it.
        return false;
    }
    const QString name = client->create_queue(QString::number(modem_id), 1000, 60);
    // The server needs the time to make the queue; the window keeps turning meanwhile, and a
    // disconnect asked for then ends the attempt.
    QPointer<QLumo> asked = client;
    QEventLoop pause;
    QTimer::singleShot(timings.queue_sleep_ms, &pause, &QEventLoop::quit);
    connect(client, &QLumo::link_close, &pause, &QEventLoop::quit);
    pause.exec();
    // A client deleted during the pause makes asked null, and a newer attempt makes it differ from
    // client. The null test comes first: the controller's destructor deletes the client too, and
    // after that the member must not be read.
    if (!asked || asked != client || client->is_manual_disconnect())
        return false;
    const bool opened = client->open_queue(name, true, timings.queue_wait_ms);
    qCDebug(lc_connection) << "bool QLUMO_Controller::connect_to_server(quint32)"
                           << (opened ? "Connected to UL queue:" : "Unable to connect to UL queue:");
    return opened;
}

void QLUMO_Controller::disconnect_from_server()
{
    if (client)
        client->disconnect_from_host();
}

bool QLUMO_Controller::is_connected() const
{
    return client && client->is_connected();
}

bool QLUMO_Controller::is_manual_disconnect() const
{
    return client && client->is_manual_disconnect();
}

QString QLUMO_Controller::last_failure() const
{
    return client ? client->last_failure() : QString();
}

bool QLUMO_Controller::is_queue_declared() const
{
    return client && client->is_queue_declared();
}

void QLUMO_Controller::send_data_to_server(QByteArray data)
{
    if (!client)
        return;
    DLSend *dl = client->send(data, modem_id);
    if (!dl) {
        qCDebug(lc_connection).noquote()
            << "send dl = nullptr! data not sended. data:" << exchange_log_hex(data);
        return;
    }
    connect(dl, &DLSend::delivered, this, &QLUMO_Controller::dl_delivered_to_meter);
    pending_dls.append(dl);
    qCDebug(lc_connection).noquote() << "DL TAG Sending packet:" << dl->dl_tag();
}

void QLUMO_Controller::uplink_message_recieved(ULReceived ul)
{
    if (ul.modem_id != modem_id)
        return;
    if (ul.dl_mode == QLatin1String("OFF"))
        emit recieved_dl_mode_off(modem_id);
    else
        emit recieved_data_from_meter(ul.payload);
}

void QLUMO_Controller::dl_delivered_to_meter(uint id)
{
    auto *dl = qobject_cast<DLSend *>(sender());
    if (!dl)
        return;
    // Copied before the signal, because a listener may start a new attempt, which deletes the
    // DLSend together with its client.
    const QByteArray payload = dl->payload();
    const QString tag = dl->dl_tag();
    pending_dls.removeAll(dl);
    emit packet_delivered_to_device(id, payload, tag);
}

void QLUMO_Controller::qlumo_connected()
{
    qCDebug(lc_connection).noquote() << app_clock().now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                                     << "Rabbit connected!";
    // resend_packet carries no data, so its listener must keep the frame to repeat. With nothing
    // pending, a new connection asks for no resend.
    if (!pending_dls.isEmpty())
        QTimer::singleShot(timings.resend_after_connect_ms, this, &QLUMO_Controller::resend_packet);
}

void QLUMO_Controller::qlumo_disconnected()
{
    qCDebug(lc_connection).noquote() << app_clock().now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                                     << "Rabbit disconnected!";
    pending_dls.clear();
    QTimer::singleShot(timings.resend_after_disconnect_ms, this, &QLUMO_Controller::resend_packet);
    // A disconnect that was asked for still schedules the resend signal above, but is not reported
    // as a lost server.
    if (!is_manual_disconnect())
        emit server_lost();
}

void QLUMO_Controller::error_occured(QString error)
{
    const QString line = app_clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss,zzz"))
                         + QStringLiteral(" QLUMO ERROR: ") + error + QLatin1Char('\n');
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

void QLUMO_Controller::unknownTypeReceivedData(QJsonObject) { }
