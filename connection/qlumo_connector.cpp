/*
 * Carries device frames over the Lumo server through a QLUMO_Controller. QLumoConnector puts a
 * prefix byte before outgoing frames and strips it from incoming ones; LumoModuleConnector passes
 * the bytes unchanged and times the wait for an answer. Both keep the last frame sent so that
 * repeat_sending() can send it again when the controller asks. link_open records that a connection
 * succeeded, so that a lost server is reported once.
 */
#include "connection/qlumo_connector.h"

#include "connection/log.h"

namespace {

// Kept as char to match QByteArray::at(): where char is signed, the byte reads as negative and
// would never equal the int 0xD3.
constexpr char lumo_prefix = char(0xD3);
constexpr int connected_attempt_ms = 540000;
constexpr int dl_mode_off_attempt_ms = 500;

} // namespace

QLumoConnector::QLumoConnector(QString conn_path, QString api_key, QObject *parent)
    : DeviceConnector(parent), controller(new QLUMO_Controller(this))
{
    connect(controller, &QLUMO_Controller::recieved_data_from_meter, this,
            [this](QByteArray data) { server_Lumo_data_recieved(data); });
    connect(controller, &QLUMO_Controller::recieved_dl_mode_off, this,
            &QLumoConnector::server_Lumo_dl_mode_off_recieved);
    connect(controller, &QLUMO_Controller::resend_packet, this, &QLumoConnector::repeat_sending);
    connect(controller, &QLUMO_Controller::packet_delivered_to_device, this,
            &DeviceConnector::packet_delivered_to_device);
    connect(controller, &QLUMO_Controller::server_lost, this, &QLumoConnector::link_ended);
    set_connection_params(conn_path, api_key);
}

void QLumoConnector::set_connection_params(QString conn_path, QString api_key)
{
    controller->set_connection_path(conn_path);
    controller->set_api_key(api_key);
}

bool QLumoConnector::connect_to_server()
{
    bool opened = false;
    {
        // The connect waits in nested loops, where the user may disconnect.
        const NestedWaitScope scope(*this);
        opened = controller->connect_to_server(modem_id);
    }
    // The object may have begun to be disposed of during the nested loops, so nothing more is
    // emitted then.
    if (is_disposing())
        return false;
    if (opened) {
        link_open = true;
        return true;
    }
    // A disconnect asked for during the wait is no error: neither failure signal is sent.
    if (controller->is_manual_disconnect()) {
        qCDebug(lc_connection) << "MANUAL DISCONNECT";
        return false;
    }
    const QString reason = controller->last_failure();
    emit error_occured(tr("Не удалось подключиться к серверу Lumo")
                       + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
    emit signal_connect_failed();
    return false;
}

void QLumoConnector::connect_to_device()
{
    if (!connect_to_server())
        return;
    emit signal_timeout_disconnect_start(connected_attempt_ms);
    emit signal_connect(client_address, password);
}

void QLumoConnector::disconnect_from_device()
{
    controller->disconnect_from_server();
    // Leaves repeat_sending() nothing to send on a later connection.
    last_frame.clear();
    link_open = false;
    emit signal_disconnect();
}

void QLumoConnector::link_ended()
{
    // Ignores a loss before any connection or after disconnect_from_device(), which has already
    // sent signal_disconnect.
    if (!link_open)
        return;
    link_open = false;
    last_frame.clear();
    emit signal_disconnect();
}

void QLumoConnector::send_to_device(QByteArray data)
{
    const QByteArray frame = lumo_prefix + data;
    log_exchange(frame, QStringLiteral("send to server Lumo:"), true);
    // Stored with its prefix, so a repeat sends the same bytes: data 01 02 is kept as D3 01 02.
    last_frame = frame;
    controller->send_data_to_server(frame);
}

bool QLumoConnector::is_connected()
{
    return controller->is_connected();
}

void QLumoConnector::server_Lumo_data_recieved(QByteArray data)
{
    log_exchange(data, QStringLiteral("recieved from server Lumo:"), true);
    // Must come before at(0), which needs at least one byte.
    if (data.isEmpty()) {
        qCDebug(lc_connection) << "EMPTY DATA FROM SERVER!";
        return;
    }
    if (data.at(0) != lumo_prefix) {
        qCDebug(lc_connection) << "No 0xD3. Ignoring packet";
        return;
    }
    emit signal_HDLC_from_device(data.mid(1));
}

void QLumoConnector::server_Lumo_dl_mode_off_recieved(uint32_t id)
{
    qCDebug(lc_connection) << "DL_MODE is OFF. Meter number:" << id;
    // Announces 500 ms in place of the 540000 ms given on connection, so the attempt need not run
    // its full time.
    emit signal_timeout_disconnect_start(dl_mode_off_attempt_ms);
}

void QLumoConnector::repeat_sending()
{
    if (!controller)
        return;
    // Read once, so the choice below and the final log line agree.
    const bool up = is_connected();
    if (!last_frame.isEmpty() && up) {
        log_exchange(last_frame, QStringLiteral("repeat send to server Lumo:"), true);
        controller->send_data_to_server(last_frame);
    } else {
        log_exchange(last_frame, QStringLiteral("No data to repeat send to server Lumo!:"), true);
    }
    log_exchange(up ? QByteArrayLiteral("Rabbit connected OK!") : QByteArrayLiteral("Rabbit not connected!"),
                 QString(), false);
}

LumoModuleConnector::LumoModuleConnector(QString conn_path, QString api_key, QObject *parent)
    : QLumoConnector(conn_path, api_key, parent), answer_timer(new QTimer(this))
{
    answer_timer->setSingleShot(true);
    answer_timer->setInterval(default_answer_timeout_ms);
    connect(answer_timer, &QTimer::timeout, this, &LumoModuleConnector::module_no_answer);
    // A link that ended waits for nothing.
    connect(this, &DeviceConnector::signal_disconnect, answer_timer, &QTimer::stop);
    // A delivery report is progress, and some commands are answered by it alone: the wait
    // starts again.
    connect(this, &DeviceConnector::packet_delivered_to_device, this, [this] {
        // Only a running wait is extended; a report that comes after the answer starts none.
        if (answer_timer->isActive())
            answer_timer->start();
    });
}

void LumoModuleConnector::set_answer_timeout_ms(int ms)
{
    answer_timer->setInterval(ms);
}

int LumoModuleConnector::answer_timeout_ms() const
{
    return answer_timer->interval();
}

bool LumoModuleConnector::waits_for_answer() const
{
    return answer_timer->isActive();
}

void LumoModuleConnector::disconnect_from_device()
{
    answer_timer->stop();
    QLumoConnector::disconnect_from_device();
}

// Unlike the base class, starts no attempt time-out and sends no signal_connect; success is told
// by module_connected alone.
void LumoModuleConnector::connect_to_device()
{
    if (connect_to_server())
        emit module_connected();
}

void LumoModuleConnector::send_to_device(QByteArray data)
{
    log_exchange(data, QStringLiteral("Send to Lumo-module:"), true);
    // Marks a command that begins with EF 23, so its reply is masked in the log. The size is
    // checked before the bytes are read, and quint8 avoids comparing negative chars.
    password_reply_due = data.size() >= 2 && quint8(data[0]) == 0xEF && quint8(data[1]) == 0x23;
    last_frame = data;
    // Started before the send, so an answer that arrives during it can still stop the timer.
    answer_timer->start();
    controller->send_data_to_server(data);
}

void LumoModuleConnector::server_Lumo_data_recieved(QByteArray data)
{
    const QString label = QStringLiteral("Recieved from server Lumo:");
    // Shows the first two bytes and hides the rest: a reply EF 23 01 02 03 is logged as
    // "ef23******".
    if (password_reply_due && data.size() > 2)
        log_exchange_hex(QString::fromLatin1(data.left(2).toHex()) + QStringLiteral("**").repeated(data.size() - 2),
                         label);
    else
        log_exchange(data, label, true);
    // Both are reset before the signal: a slot may send the next command at once, and its mark and
    // timer must not be cleared afterwards.
    password_reply_due = false;
    answer_timer->stop();
    emit signal_HDLC_from_device(data);
}
