/*
 * Handles two jobs over one serial connector: picking meter packets out of the received lines, and
 * working through a binding queue of number, key and reset. Received data enters at
 * data_from_serial, which reports meters and compares the first line with the expected echo. A
 * matching echo removes the front command and sends the next one; a wrong answer or a timeout
 * leads to a resend or to failure. The command in progress stays at the front of the queue until
 * it is answered, so the queue also tells which step is running.
 */
#include "display/remote_display_scanner.h"

#include "common/cp1251.h"
#include "connection/at_commands.h"
#include "display/log.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <stdexcept>

QByteArray display_command_bytes(int code)
{
    const auto it = display_at_commands.constFind(code);
    if (it == display_at_commands.constEnd())
        throw std::out_of_range("no display command " + std::to_string(code));
    return it.value();
}

QString binding_failure_text(int step)
{
    return step == DISPLAY_AT_SET_SERVER_ID
               ? QCoreApplication::translate("DisplayScanner",
                                             "Привязка не выполнена: дисплей не подтвердил номер счетчика.")
               : QCoreApplication::translate("DisplayScanner",
                                             "Привязка не выполнена: дисплей не подтвердил ключ счетчика.");
}

QByteArray binding_echo(int step, uint32_t meter_number, const QString &key)
{
    if (step == DISPLAY_AT_SET_SERVER_ID)
        return display_command_bytes(step) + QByteArray::number(meter_number);
    return display_command_bytes(step) + to_cp1251(key);
}

// The reference is mutable and shared by all scanners; a changed value applies from the next timer
// that is started.
DisplayScanner::Timings &DisplayScanner::timings()
{
    static Timings t;
    return t;
}

DisplayScanner::DisplayScanner(QObject *parent) : QObject(parent), step_timer(new QTimer(this))
{
    step_timer->setSingleShot(true);
    connect(step_timer, &QTimer::timeout, this, &DisplayScanner::step_not_acknowledged);
}

// Reached from the step timer and from a wrong echo alike. The counter is raised before the
// comparison, so with bind_tries of 3 the first two failures resend (1 < 3, 2 < 3) and the third
// ends the binding: three sends in all.
void DisplayScanner::step_not_acknowledged()
{
    if (commands.empty())
        return;
    const int step = commands.front();
    if (++step_tries < bind_tries) {
        qCDebug(lc_display) << "Binding step not acknowledged, sent again:" << step;
        send_next_command();
        return;
    }
    qCDebug(lc_display) << "Binding failed: the display did not acknowledge step" << step;
    // The queue is emptied before the signal goes out, so a slot that starts a new binding at once
    // does not lose its commands. The step was copied earlier because front() is gone by now.
    step_timer->stop();
    clear_commands();
    emit sgn_bind_failed(step);
}

DisplayScanner::~DisplayScanner()
{
    delete scanner;
}

void DisplayScanner::open_scanner()
{
    // Built before the old connector is deleted, so a throwing constructor leaves the pointer on a
    // live object.
    auto *made = new MeterScanner_Connector(port_name);
    delete scanner;
    scanner = made;
    scanner->set_log_exchange(log_exchange);
    // The signals are connected before the port is opened, so that those emitted during the
    // opening are received too.
    connect(scanner, &DeviceConnector::signal_read_data, this, &DisplayScanner::data_from_serial);
    connect(scanner, &DeviceConnector::signal_disconnect_on_error, this,
            &DisplayScanner::meter_scanner_disconnected_on_error);
    connect(scanner, &DeviceConnector::signal_timeout_disconnect_start, this,
            &DisplayScanner::on_disconnect_start);
    connect(scanner, &MeterScanner_Connector::sgn_scanner_stopped, this, &DisplayScanner::sgn_scanner_stopped);
    scanner->connect_to_device();
}

void DisplayScanner::start_scan()
{
    open_scanner();
    scanner->synchronize();
}

void DisplayScanner::stop_scan()
{
    old_meter_number = 0;
    old_iteration = 0;
    if (scanner)
        scanner->stop_scan();
}

bool DisplayScanner::is_connected()
{
    return scanner && scanner->is_connected();
}

void DisplayScanner::close_scanner()
{
    if (!scanner)
        return;
    // Closed while still connected to this object, so signals emitted by the closing arrive.
    // Deletion is deferred because the call may come from a slot of the connector itself.
    scanner->disconnect_from_device();
    scanner->disconnect(this);
    scanner->deleteLater();
    scanner = nullptr;
}

MeterScanner_Connector::STATES DisplayScanner::get_state() const
{
    return scanner ? scanner->state() : MeterScanner_Connector::STOPPED;
}

// Restarts the queue from the number, whatever an earlier binding had left in it. Meter 0 means no
// meter and is ignored.
void DisplayScanner::bind_meter(uint32_t meter_number, QString key_meter)
{
    if (meter_number == 0)
        return;
    meter_number_to_bind = meter_number;
    key = key_meter;
    bool reopened = false;
    if (!scanner) {
        open_scanner();
    } else if (!scanner->is_connected()) {
        scanner->connect_to_device();
        reopened = true;
    }
    qCDebug(lc_display) << "Begin binding meter" << meter_number;
    clear_commands();
    step_tries = 0;
    commands = {DISPLAY_AT_SET_SERVER_ID, DISPLAY_AT_SET_SERVER_KEY, DISPLAY_AT_RESET};
    send_next_command();
    // After a reconnect the number is sent twice. If both copies are echoed, the first echo moves
    // the queue on to the key and data_from_serial passes over the second.
    if (reopened)
        send_next_command();
}

void DisplayScanner::send_next_command()
{
    if (!scanner || commands.empty())
        return;
    current_command = commands.front();
    try {
        switch (current_command) {
        case DISPLAY_AT_SET_SERVER_ID: {
            const QByteArray prefix = display_command_bytes(DISPLAY_AT_SET_SERVER_ID);
            qCDebug(lc_display) << "Sending meter binding number:" << meter_number_to_bind;
            scanner->send_to_device(at_command_with_value(prefix, QByteArray::number(meter_number_to_bind)));
            step_timer->start(timings().step_ms);
            break;
        }
        case DISPLAY_AT_SET_SERVER_KEY: {
            const QByteArray prefix = display_command_bytes(DISPLAY_AT_SET_SERVER_KEY);
            qCDebug(lc_display) << "Sending key for binding number:";
            const QByteArray command = at_command_with_value(prefix, to_cp1251(key));
            // An empty command is not sent, but the timer still starts. The step then runs out of
            // tries and fails, by default after 3 x 3000 ms, instead of leaving the binding
            // waiting forever.
            if (!command.isEmpty())
                scanner->send_to_device(command);
            step_timer->start(timings().step_ms);
            break;
        }
        case DISPLAY_AT_RESET: {
            step_timer->stop();
            const QByteArray reset = display_command_bytes(DISPLAY_AT_RESET);
            const QByteArray at = display_command_bytes(DISPLAY_AT_SYNCHRO);
            qCDebug(lc_display) << "Reset meter";
            // The wait below runs an event loop, in which this object may be deleted or the
            // connector closed; both are checked before anything is sent.
            QPointer<DisplayScanner> self(this);
            QEventLoop wait;
            QTimer::singleShot(timings().reset_wait_ms, &wait, &QEventLoop::quit);
            wait.exec();
            if (!self || !scanner)
                return;
            scanner->send_to_device(reset);
            // Passing this as context drops the call if the scanner object is destroyed. The
            // connector may be closed separately, hence the check inside.
            QTimer::singleShot(timings().at_after_reset_ms, this, [this, at] {
                qCDebug(lc_display) << "Send AT\\r\\n to meter";
                if (scanner)
                    scanner->send_to_device(at);
            });
            QTimer::singleShot(timings().rebooted_ms, this, &DisplayScanner::sgn_display_rebooted_after_bind);
            break;
        }
        default: break;
        }
    } catch (const std::exception &e) {
        qCDebug(lc_display) << "Exception in write_display_data()." << e.what() << "writing_data size="
                            << commands.size();
    }
}

// Sending the reset runs an event loop that may delete this object, so nothing here or in the
// callers touches a member after send_next_command returns.
void DisplayScanner::command_done()
{
    if (commands.empty())
        return;
    step_tries = 0;
    commands.pop_front();
    if (!commands.empty())
        send_next_command();
}

void DisplayScanner::data_from_serial(QByteArray data)
{
    if (commands.empty())
        qCDebug(lc_display) << "DisplayScanner. Recieved data:" << masked_display_key(data);
    const QList<QByteArray> lines = data.split('\n');
    // The packet is the second line, in hex: number in bytes 0-3 with the lowest first, type in
    // byte 4, iteration in bytes 5-6 with the highest first. For example, 15CD5B0702012C gives
    // number 123456789, type 2, iteration 300.
    if (lines.size() >= 2) {
        const QByteArray packet = QByteArray::fromHex(lines[1].trimmed());
        qCDebug(lc_display) << "Recieved data size=" << packet.size();
        if (packet.size() != 7) {
            qCDebug(lc_display) << "Not beakon packet";
        } else if (!(quint8(packet[0]) == 0xEF && quint8(packet[1]) == 0x40)) {
            // The cast before the shift by 24 matters: a byte of 0x80 or more would otherwise
            // reach the sign bit of int.
            const uint32_t number = quint8(packet[0]) | quint8(packet[1]) << 8 | quint8(packet[2]) << 16
                                    | uint32_t(quint8(packet[3])) << 24;
            const auto type = TalmirTypes(quint8(packet[4]));
            const uint16_t iteration = uint16_t(quint8(packet[5]) << 8 | quint8(packet[6]));
            if (number == 0) {
                qCDebug(lc_display) << "RECIEVED UNKNOWN METER NUMBER";
            } else if (get_state() == MeterScanner_Connector::PREPARING_SCAN) {
                // What is heard while the scan is being prepared is remembered, not reported.
                old_meter_number = number;
                old_iteration = iteration;
                qCDebug(lc_display) << "Preapring for scan. old meter number:" << number << "iter:" << iteration;
            } else {
                qCDebug(lc_display) << "number=" << number << "iter=" << iteration;
                // Drops a repeat of the packet remembered during preparation. The remembered pair
                // is not updated here, so one meter can be reported many times and receivers must
                // cope with duplicates.
                if (number != old_meter_number || iteration != old_iteration)
                    emit sgn_meter_found(number, type);
            }
        }
    }
    // The number and the key count as written only once the display echoed them back; an echo
    // of a step already done (a number sent twice) is passed over.
    if (!commands.empty()
        && (commands.front() == DISPLAY_AT_SET_SERVER_ID || commands.front() == DISPLAY_AT_SET_SERVER_KEY)) {
        const QByteArray echo = lines.value(0).trimmed();
        if (echo == binding_echo(commands.front(), meter_number_to_bind, key)) {
            step_timer->stop();
            command_done();
        } else if (!(commands.front() == DISPLAY_AT_SET_SERVER_KEY
                     && echo == binding_echo(DISPLAY_AT_SET_SERVER_ID, meter_number_to_bind, key))) {
            // Any other answer uses up a try at once, without waiting for the timer.
            step_not_acknowledged();
        }
        return;
    }
    command_done();
}

void DisplayScanner::on_disconnect_start(int)
{
    old_meter_number = 0;
    old_iteration = 0;
    if (scanner)
        scanner->stop_scan();
    emit sgn_no_data_from_display();
}

// The connector is kept, as it may be the sender of this signal; bind_meter can connect it again.
void DisplayScanner::meter_scanner_disconnected_on_error()
{
    qCDebug(lc_display) << "Disconnected on serial error";
    old_meter_number = 0;
    old_iteration = 0;
    emit sgn_scanner_disconnected_on_error();
}
