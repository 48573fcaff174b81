/*
 * Two connectors talk AT commands to a display over the same kind of serial link. The first sends
 * commands and hands answers on; the second runs a meter search as a state machine: synchronize,
 * ask for the last packet, switch the scanner on, poll, switch it off. Both gather input in
 * at_buffer until the parser recognises a reply, and both use answer_timer to report a silent
 * display. In the search, scan_timer repeats commands and paces the polling, while replies move
 * the state forward. Opening the scanner's port sends nothing; synchronize() starts the search.
 */
#include "connection/display_serial_connector.h"

#include "connection/at_commands.h"
#include "connection/at_replies.h"
#include "connection/log.h"

#include <QDebug>

// --- the display page's connector ----------------------------------------------------------------

DisplaySerialConnector::Timings &DisplaySerialConnector::timings()
{
    static Timings t;
    return t;
}

DisplaySerialConnector::DisplaySerialConnector(const QString &port_name, QObject *parent)
    : SerialOpto_RS485_DongleConnector(port_name, 115200, QSerialPort::NoParity, QSerialPort::OneStop,
                                       parent),
      answer_timer(new QTimer(this))
{
    // Read once here, so a later change to timings() reaches only connectors built afterwards;
    // resync_ms, by contrast, is read at each reset.
    answer_timer->setInterval(timings().answer_ms);
    connect(answer_timer, &QTimer::timeout, this, &DisplaySerialConnector::tmr_wait_answer_timeout);
    // Half a reply left from a closed link would otherwise be glued to the first reply of the next
    // one.
    connect(this, &DeviceConnector::signal_disconnect, this, [this] { at_buffer.clear(); });
}

void DisplaySerialConnector::connect_to_device()
{
    if (!open_port_with_reader(&DisplaySerialConnector::serial_readyRead))
        return;
    at_buffer.clear();
    sendAT();
    // Tells that the port is open and the first AT is sent, not that the display has answered;
    // silence is reported later by answer_timer.
    emit display_connected();
}

void DisplaySerialConnector::disconnect_from_device()
{
    // A wait still running would report a timeout after a deliberate disconnect.
    answer_timer->stop();
    SerialOpto_RS485_DongleConnector::disconnect_from_device();
}

void DisplaySerialConnector::send_to_device(QByteArray data)
{
    // Each send restarts the wait, so it counts from the latest command. A reset does not start
    // it.
    if (!data.contains("AT+RESET"))
        answer_timer->start();
    SerialOpto_RS485_DongleConnector::send_to_device(data);
}

void DisplaySerialConnector::sendAT()
{
    send_to_device(display_at_commands.value(DISPLAY_AT_SYNCHRO));
}

void DisplaySerialConnector::serial_readyRead()
{
    // Any bytes end the wait, even part of a reply; the next send starts it again.
    answer_timer->stop();
    append_at_text(at_buffer, port->readAll());
    qCDebug(lc_connection) << "data_from_channel:" << masked_display_key(at_buffer);
    // A reply may come in several reads. Kinds other than Answer and Reset leave the buffer alone,
    // so the next read is appended and the joined text is parsed again.
    const DisplayReply reply = read_display_reply(at_buffer);
    if (reply.kind == DisplayReply::Answer) {
        at_buffer.clear();
        if (!reply.answer.isEmpty())
            emit data_from_display_recieved(reply.answer);
    } else if (reply.kind == DisplayReply::Reset) {
        qCDebug(lc_connection) << "data_from_channel on reset display:" << masked_display_key(at_buffer);
        at_buffer.clear();
        // Synchronizes anew after a pause. With this as context, the shot is dropped if the
        // connector is destroyed first.
        QTimer::singleShot(timings().resync_ms, this, &DisplaySerialConnector::sendAT);
    }
}

void DisplaySerialConnector::tmr_wait_answer_timeout()
{
    // The timer repeats by default; stopping it gives one report per unanswered wait.
    answer_timer->stop();
    emit signal_timeout_disconnect_start(50);
}

// --- the meter scanner ---------------------------------------------------------------------------

MeterScanner_Connector::Timings &MeterScanner_Connector::timings()
{
    static Timings t;
    return t;
}

MeterScanner_Connector::MeterScanner_Connector(const QString &port_name, QObject *parent)
    : SerialOpto_RS485_DongleConnector(port_name, 115200, QSerialPort::NoParity, QSerialPort::OneStop,
                                       parent),
      scan_timer(new QTimer(this)),
      answer_timer(new QTimer(this))
{
    scan_timer->setInterval(timings().scan_ms);
    answer_timer->setInterval(timings().answer_ms);
    connect(scan_timer, &QTimer::timeout, this, &MeterScanner_Connector::tmr_scan_timeout);
    connect(answer_timer, &QTimer::timeout, this, &MeterScanner_Connector::tmr_wait_answer_timeout);
    connect(this, &DeviceConnector::signal_disconnect, this, [this] { at_buffer.clear(); });
}

MeterScanner_Connector::~MeterScanner_Connector()
{
    scan_timer->stop();
    // Called from a destructor, this runs this class's version, never a subclass's.
    disconnect_from_device();
}

void MeterScanner_Connector::connect_to_device()
{
    qCDebug(lc_connection) << "MeterScanner_Connector::connect_to_device(). Connecting to device...";
    if (open_port_with_reader(&MeterScanner_Connector::serial_readyRead))
        at_buffer.clear();
}

void MeterScanner_Connector::disconnect_from_device()
{
    qCDebug(lc_connection) << "MeterScanner_Connector::disconnect_from_device(). Serial disconnected";
    SerialOpto_RS485_DongleConnector::disconnect_from_device();
}

void MeterScanner_Connector::send_with_answer_timer(const QByteArray &bytes)
{
    // A running wait is not restarted, so it counts from the first unanswered command. With, say,
    // polls every 1 s and a wait of 5 s, restarting at each poll would keep the timeout from ever
    // firing. Switching the scanner off starts no wait.
    if (!answer_timer->isActive() && current_state != DISABLING_SCANNER)
        answer_timer->start();
    send_to_device(bytes);
}

void MeterScanner_Connector::synchronize()
{
    current_state = SYNCHRONIZING;
    const QByteArray command = display_at_commands.value(DISPLAY_AT_SYNCHRO);
    qCDebug(lc_connection) << "MeterScanner_Connector::synchronize(). Sending synchro:" << command;
    // Repeats the command on each tick until an OK moves the state on.
    scan_timer->start();
    send_with_answer_timer(command);
}

void MeterScanner_Connector::single_scan()
{
    // Repeated synchro commands can bring several OKs: the first moves the state to
    // PREPARING_SCAN, and a second one stops here.
    if (current_state != SYNCHRONIZING)
        return;
    const QByteArray command = display_at_commands.value(DISPLAY_AT_GET_LAST_PACKET);
    qCDebug(lc_connection) << "single_scan(). Sending GetLastRecievedDataPacket:" << command;
    current_state = PREPARING_SCAN;
    send_with_answer_timer(command);
}

void MeterScanner_Connector::enable_scanner_mode()
{
    current_state = ENABLING_SCANNER;
    const QByteArray command = display_at_commands.value(DISPLAY_AT_SCANNER_ON);
    qCDebug(lc_connection) << "Sending SwitchOnDisplayScannerMode:" << command;
    scan_timer->start();
    send_with_answer_timer(command);
}

void MeterScanner_Connector::disable_scanner_mode()
{
    current_state = DISABLING_SCANNER;
    const QByteArray command = display_at_commands.value(DISPLAY_AT_SCANNER_OFF);
    qCDebug(lc_connection) << "Sending SwitchOffDisplayScannerMode:" << command;
    send_with_answer_timer(command);
}

void MeterScanner_Connector::start_scanning()
{
    // The switch-on command may be repeated too, so a second ScannerOn answer must not restart the
    // timer or send an extra request.
    if (scanner_started)
        return;
    qCDebug(lc_connection) << "Scanner started";
    scan_timer->start();
    scanner_started = true;
    // The first request goes out at once; later ones come from the scan_timer tick.
    scan_step();
}

void MeterScanner_Connector::scan_step()
{
    // A port closed during the search is noticed here at the next tick; clearing scanner_started
    // lets a later search begin.
    if (!is_connected()) {
        scan_timer->stop();
        scanner_started = false;
        current_state = STOPPED;
        qCDebug(lc_connection) << "Can't scan meters. Serial not connected";
        return;
    }
    current_state = SCANNING;
    const QByteArray command = display_at_commands.value(DISPLAY_AT_GET_LAST_PACKET);
    qCDebug(lc_connection) << "Scanning... Sending GetLastRecievedDataPacket:" << command;
    send_with_answer_timer(command);
}

void MeterScanner_Connector::stop_scan()
{
    // Already stopped, so no command goes out and no sgn_scanner_stopped follows.
    if (current_state == STOPPED)
        return;
    qCDebug(lc_connection) << "Begin stopping scanner...";
    // Polling ends before the switch-off command is sent. STOPPED is reached only when the display
    // confirms it.
    scan_timer->stop();
    scanner_started = false;
    disable_scanner_mode();
}

void MeterScanner_Connector::serial_readyRead()
{
    answer_timer->stop();
    append_at_text(at_buffer, port->readAll());
    const ScannerReply reply = read_scanner_reply(at_buffer);
    switch (reply.kind) {
    // The one kind that keeps the buffer, so the next read can complete the text.
    case ScannerReply::None: return;
    case ScannerReply::EchoOk:
        qCDebug(lc_connection) << "Recieved AT OK";
        at_buffer.clear();
        single_scan();
        return;
    case ScannerReply::ScannerOn:
        qCDebug(lc_connection) << "Recieved answer:" << masked_display_key(at_buffer);
        at_buffer.clear();
        start_scanning();
        return;
    case ScannerReply::ScannerOff:
        at_buffer.clear();
        // The display's late answer to the stop of a search before this one, which a new
        // search started at once meets on the line: this search goes on.
        if (current_state != DISABLING_SCANNER) {
            qCDebug(lc_connection) << "Scanner-off answer of an earlier search ignored";
            return;
        }
        current_state = STOPPED;
        qCDebug(lc_connection) << "Scanner stopped";
        emit sgn_scanner_stopped();
        return;
    case ScannerReply::Reset:
        qCDebug(lc_connection) << "Reset. Recieved:" << masked_display_key(at_buffer);
        at_buffer.clear();
        emit signal_read_data(reply.answer);
        return;
    case ScannerReply::Data: {
        // Taken before the emit, since a slot may change current_state.
        const bool preparing = current_state == PREPARING_SCAN;
        qCDebug(lc_connection) << (preparing ? "Recieved on preparing to scan:"
                                             : "MeterScanner_Connector. Recieved data:")
                               << masked_display_key(at_buffer);
        at_buffer.clear();
        emit signal_read_data(reply.answer);
        if (preparing)
            enable_scanner_mode();
        return;
    }
    case ScannerReply::Empty:
        qCDebug(lc_connection) << "No meters. " << masked_display_key(at_buffer);
        at_buffer.clear();
        // An empty answer completes the preparation just as data does.
        if (current_state == PREPARING_SCAN)
            enable_scanner_mode();
        return;
    // The state stays as it is, so in a repeating state the next tick sends the command again.
    case ScannerReply::ParamError:
        qCDebug(lc_connection) << "UNKNOWN AT-COMMAND! Recieved:" << masked_display_key(at_buffer);
        at_buffer.clear();
        return;
    }
}

void MeterScanner_Connector::tmr_scan_timeout()
{
    switch (current_state) {
    case SYNCHRONIZING:
        qCDebug(lc_connection) << "Timeout. Repeat synchronize";
        synchronize();
        break;
    case ENABLING_SCANNER:
        qCDebug(lc_connection) << "Timeout. Enable scanner mode";
        enable_scanner_mode();
        break;
    case SCANNING: scan_step(); break;
    case STOPPED:
        qCDebug(lc_connection) << "Timeout. STATES::STOPPED. Stop scan";
        scan_timer->stop();
        break;
    // PREPARING_SCAN and DISABLING_SCANNER land here: their commands are not repeated.
    default: break;
    }
}

void MeterScanner_Connector::tmr_wait_answer_timeout()
{
    answer_timer->stop();
    // The wait may have begun with a poll sent before the switch-off, so the state is checked here
    // as well.
    if (current_state != DISABLING_SCANNER)
        emit signal_timeout_disconnect_start(50);
}
