/*
 * Talks to a meter by radio through a dongle on a serial port. Outgoing data is packed into
 * escaped command frames with a CRC; incoming bytes pass a state machine, then dispatch, which
 * gathers radio packets in radio_buffer until a whole HDLC frame can be handed on. tx_rx turns
 * this into a blocking exchange by running wait_loop until a reply, a timeout or a disconnect.
 * Connecting opens the port, reads and rewrites the dongle's settings and only then asks for the
 * link to the meter. The same radio_buffer serves command replies and meter data, so the order of
 * clearing and signalling matters throughout.
 */
#include "connection/radio_fastdl_connector.h"

#include "common/byte_order.h"
#include "common/prompt.h"
#include "connection/at_commands.h"
#include "connection/log.h"
#include "connection/serial_connector.h"

#include <QDebug>
#include <QPointer>

namespace {

constexpr quint8 frame_start = 0xDD;
constexpr quint8 frame_end = 0xDE;
constexpr quint8 frame_escape = 0xDF;
constexpr quint8 hdlc_radio_marker = 0xD3;
// Between the command byte and the end byte: at most 255 data bytes and the CRC.
constexpr int max_received_frame = RadioFastDL_HDLC_Connector::max_command_data + 1;

enum ReaderState { IDLE = 0, IN_DATA = 1, EXPECT_COMMAND = 2, AFTER_ESCAPE = 3 };

// The three control values may not appear inside a frame body, so each goes out as the escape byte
// and its complement: 0xDD becomes 0xDF 0x22. The reader inverts the byte after an escape to undo
// this.
void append_escaped(QByteArray &out, quint8 b)
{
    if (b == frame_start || b == frame_end || b == frame_escape) {
        out += char(frame_escape);
        out += char(quint8(~b));
    } else {
        out += char(b);
    }
}

// 0xFF in a reply leaves the field at its earlier value. Other bytes are read as signed, so 0xFE
// gives -2.
void take_byte(int32_t &field, const QByteArray &d, int at)
{
    if (quint8(d[at]) != 0xFF)
        field = int8_t(quint8(d[at]));
}

void take_byte(uint8_t &field, const QByteArray &d, int at)
{
    if (quint8(d[at]) != 0xFF)
        field = quint8(d[at]);
}

// Builds an eight-byte block: the group code, then up to seven values, with the rest zero. Only
// the low byte of each value is kept, so callers can pass plain shifts: 0x12345678 >> 16 is stored
// as 0x34.
QByteArray settings_group(quint8 group, std::initializer_list<quint32> bytes)
{
    QByteArray out(8, '\0');
    out[0] = char(group);
    int i = 1;
    for (quint32 b : bytes)
        out[i++] = char(b & 0xFF);
    return out;
}

// The HDLC frame at the head of gathered data has all its bytes (flag, format with the
// length, the closing flag); data that is not an HDLC frame has nothing to wait for.
bool hdlc_frame_whole(const QByteArray &b)
{
    if (b.size() < 3 || quint8(b[0]) != 0x7E)
        return true;
    // The length is the low three bits of the second byte followed by the third, and it leaves out
    // the two flags. For 7E A0 07 it is 7, so the frame is whole at 9 bytes.
    const int length = ((quint8(b[1]) & 0x07) << 8) | quint8(b[2]);
    return b.size() >= length + 2;
}

} // namespace

// One set shared by all connectors. The constructor copies three of the intervals into its timers,
// so a later change to those reaches only connectors created afterwards; attempt_ms is read at
// each connect.
RadioFastDL_HDLC_Connector::Timings &RadioFastDL_HDLC_Connector::timings()
{
    static Timings t;
    return t;
}

RadioFastDL_HDLC_Connector::RadioFastDL_HDLC_Connector(const QString &port_name, int baudrate_,
                                                       QObject *parent)
    : DeviceConnector(parent),
      baudrate(baudrate_),
      port(new QSerialPort(this)),
      no_answer_timer(new QTimer(this)),
      gather_timer(new QTimer(this)),
      exchange_timer(new QTimer(this))
{
    port->setPortName(port_name);
    port->setBaudRate(baudrate);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    no_answer_timer->setInterval(timings().no_answer_ms);
    gather_timer->setInterval(timings().gather_ms);
    exchange_timer->setInterval(timings().exchange_ms);
    // The other two timers repeat: gather_timer has to keep checking an unfinished frame until it
    // is whole.
    exchange_timer->setSingleShot(true);
    meter_commands.insert(0, near_connection_opener_hex);
    connect(port, &QSerialPort::readyRead, this, &RadioFastDL_HDLC_Connector::serial_readyRead);
    connect(port, &QSerialPort::errorOccurred, this, &RadioFastDL_HDLC_Connector::serial_error_occured);
    connect(no_answer_timer, &QTimer::timeout, this, &RadioFastDL_HDLC_Connector::tmr_tout_timeout);
    connect(gather_timer, &QTimer::timeout, this, &RadioFastDL_HDLC_Connector::gather_time_out);
    // Whichever comes first, the timeout or the reply signal, ends the wait in tx_rx.
    connect(exchange_timer, &QTimer::timeout, &wait_loop, &QEventLoop::quit);
    connect(this, &DeviceConnector::signal_read_data, &wait_loop, &QEventLoop::quit);
}

RadioFastDL_HDLC_Connector::~RadioFastDL_HDLC_Connector()
{
    // Releases an exchange still waiting in the loop, then cuts the port's signals so that none
    // arrives while the object is being taken down.
    wait_loop.quit();
    port->disconnect(this);
}

// --- command frames ----------------------------------------------------------------------------

quint8 RadioFastDL_HDLC_Connector::crc8(quint8 x)
{
    // The CRC of a byte is the XOR of one term for each set bit, so eight entries replace a table
    // of 256. For x = 3 it is 0x5E ^ 0xBC = 0xE2.
    static const quint8 bit_terms[8] = {0x5E, 0xBC, 0x61, 0xC2, 0x9D, 0x23, 0x46, 0x8C};
    quint8 crc = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (x & (1 << bit))
            crc ^= bit_terms[bit];
    return crc;
}

quint8 RadioFastDL_HDLC_Connector::crc8_of(const QByteArray &data)
{
    quint8 crc = 0;
    for (char c : data)
        crc = crc8(quint8(crc ^ quint8(c)));
    return crc;
}

QByteArray RadioFastDL_HDLC_Connector::make_modem_command(quint8 cmd, const QByteArray &data)
{
    // An empty result means the data does not fit. A valid frame is never empty, so callers test
    // for that.
    if (data.size() > max_command_data)
        return QByteArray();
    QByteArray out;
    // Worst case: every data byte and the CRC doubled by escaping, plus the start, command and end
    // bytes.
    out.reserve(data.size() * 2 + 5);
    out += char(frame_start);
    out += char(cmd);
    for (char c : data)
        append_escaped(out, quint8(c));
    // The CRC covers the data before escaping and leaves out the command byte. It can itself equal
    // a control value, so it is escaped too.
    append_escaped(out, crc8_of(data));
    out += char(frame_end);
    return out;
}

// --- reading -----------------------------------------------------------------------------------

void RadioFastDL_HDLC_Connector::serial_readyRead()
{
    if (!port->isOpen())
        return;
    const QByteArray chunk = port->readAll();
    // Listeners of the signals sent from dispatch may delete this connector; the loop must then
    // stop without touching a member.
    QPointer<RadioFastDL_HDLC_Connector> alive(this);
    for (char ch : chunk) {
        const quint8 c = quint8(ch);
        if (reader_state == IDLE) {
            if (c == frame_start) {
                reader_frame.clear();
                reader_state = EXPECT_COMMAND;
            }
            continue;
        }
        if (reader_state == AFTER_ESCAPE) {
            reader_frame += char(quint8(~c));
            reader_state = IN_DATA;
        } else if (c == frame_escape) {
            reader_state = AFTER_ESCAPE;
            continue;
        } else if (c == frame_start) {
            // An unescaped start byte can only begin a new frame, so a frame cut off halfway is
            // dropped and the reader falls back into step.
            reader_frame.clear();
            reader_state = EXPECT_COMMAND;
            continue;
        } else if (c == frame_end) {
            // State and buffer are settled before dispatch runs, since its listeners may start new
            // exchanges.
            reader_state = IDLE;
            if (reader_frame.isEmpty())
                continue;
            // The last byte gathered is the CRC, already unescaped; the rest is the data.
            const QByteArray data = reader_frame.left(reader_frame.size() - 1);
            const quint8 crc = quint8(reader_frame.back());
            reader_frame.clear();
            // Bytes after the end byte go on being read: they start the next frame.
            if (crc == crc8_of(data) && !data.isEmpty()) {
                dispatch(reader_cmd, data);
                if (!alive)
                    return;
            }
            continue;
        } else if (reader_state == EXPECT_COMMAND) {
            reader_cmd = c;
            reader_state = IN_DATA;
            continue;
        } else {
            reader_frame += char(c);
        }
        // Longer than any frame the dongle can send: dropped, the reader waits for a start.
        if (reader_frame.size() > max_received_frame) {
            qCDebug(lc_connection) << "Radio modem frame too long, dropped";
            reader_frame.clear();
            reader_state = IDLE;
        }
    }
}

void RadioFastDL_HDLC_Connector::dispatch(quint8 cmd, const QByteArray &data)
{
    if (cmd == cmd_send_radio) {
        // Such a reply to a send ends here without a signal, so it does not wake a waiting
        // exchange. A longer one leaves radio_buffer as it is but is still signalled below.
        if (data.size() < 7 || (data.size() == 7 && data[6] == 0))
            return;
    } else if (cmd == cmd_radio_packet) {
        if (data.size() <= 5) {
            radio_buffer.clear();
            return;
        }
        const quint32 id = be_at(data, 1, 3);
        // Packets of other modems are dropped. tune_to_meter sets the number compared here.
        if (id != modem_settings.target_modem_id)
            return;
        // The top three bits select how the packet joins the buffer: 0x25 gives 0x20, a
        // continuation that is appended from byte 5. The other kinds replace what was gathered,
        // and differ only in how many header bytes they skip.
        const quint8 kind = quint8(data[4]) & 0xE0;
        if (kind == 0xA0)
            radio_buffer = data.mid((quint8(data[5]) & 0x80) ? 6 : 8);
        else if (kind == 0x20)
            radio_buffer += data.mid(5);
        else
            radio_buffer = data.mid(6);
    } else {
        radio_buffer = data;
    }

    // This also ends the wait in tx_rx, which returns radio_buffer, so the buffer has to be filled
    // before the signal.
    emit signal_read_data(radio_buffer);
    // The marker opens a meter's reply. It proves that the meter answers, so the no-answer time
    // stops; the marker itself is removed because the HDLC frame starts after it.
    if (!radio_buffer.isEmpty() && quint8(radio_buffer[0]) == hdlc_radio_marker) {
        no_answer_timer->stop();
        radio_buffer.remove(0, 1);
        gathering = true;
        gather_timer->start();
    } else if (gathering && cmd == cmd_radio_packet) {
        gather_timer->start(); // the gather time counts from the last packet
    }
    if (radio_buffer.size() > 2 && quint8(radio_buffer[0]) == 0xEF && quint8(radio_buffer[1]) == 0x40) {
        // The meter asks for its near connection again: reopen it and associate anew.
        no_answer_timer->stop();
        send_to_device(make_pseudo_hdlc_frame(QByteArray::fromHex(meter_commands.value(0))));
        emit signal_connect(client_address, password);
        return;
    }
    // A whole HDLC frame goes on at once; one still short of its length waits for the rest.
    if (gathering && radio_buffer.startsWith(char(0x7E)) && hdlc_frame_whole(radio_buffer))
        send_on_timeout_HDLC_from_device();
}

void RadioFastDL_HDLC_Connector::gather_time_out()
{
    // A frame still short of its length waits for its continuation; the link's own answer
    // time ends a reply that never completes.
    if (hdlc_frame_whole(radio_buffer))
        send_on_timeout_HDLC_from_device();
}

void RadioFastDL_HDLC_Connector::send_on_timeout_HDLC_from_device()
{
    gather_timer->stop();
    gathering = false;
    log_exchange(radio_buffer, QStringLiteral("Recieved from radio fast dl hdlc:"), true);
    // Copied and cleared before the signal: a listener may send the next request at once, and data
    // arriving for it must not be wiped or joined to this frame.
    const QByteArray frame = radio_buffer;
    radio_buffer.clear();
    emit signal_HDLC_from_device(frame);
}

// --- command exchanges -------------------------------------------------------------------------

QByteArray RadioFastDL_HDLC_Connector::tx_rx(quint8 cmd, const QByteArray &data)
{
    // Cleared first, so that an exchange without any reply returns an empty array, which the
    // callers' size checks treat as a failure.
    radio_buffer.clear();
    // After a disconnect request the remaining exchanges of a sequence return at once instead of
    // each waiting out its time.
    if (disconnect_requested)
        return QByteArray();
    const QByteArray frame = make_modem_command(cmd, data);
    if (frame.isEmpty())
        return QByteArray();
    if (port->isOpen())
        port->write(frame);
    qCDebug(lc_connection) << "QByteArray RadioFastDL_HDLC_Connector::tx_rx(quint8, QByteArray)"
                           << "before loop.exec()" << port->portName();
    exchange_timer->start();
    run_nested_wait(wait_loop);
    exchange_timer->stop();
    return radio_buffer;
}

bool RadioFastDL_HDLC_Connector::read_modem_settings()
{
    if (tx_rx(cmd_identify, QByteArray()).size() != 4)
        return false;
    // Each minimum is one more than the highest offset its group reads below; byte 0 is not used.
    // Group 3 reads four bytes from offset 1 and so needs 5. A case that reads further needs a
    // larger entry here.
    static const int min_reply[8] = {7, 3, 2, 5, 5, 4, 4, 4};
    RadioModemSettings &s = modem_settings;
    for (quint8 group = 0; group < 8; ++group) {
        const QByteArray r = tx_rx(cmd_settings, QByteArray(1, char(group)));
        // Groups read before the failure have already been stored, so after false the settings are
        // a mixture and must not be written back.
        if (r.size() < min_reply[group])
            return false;
        switch (group) {
        case 0:
            take_byte(s.value_0_1, r, 1);
            take_byte(s.value_0_2, r, 2);
            take_byte(s.value_0_3, r, 3);
            take_byte(s.value_0_4, r, 4);
            take_byte(s.value_0_5, r, 5);
            take_byte(s.value_0_6, r, 6);
            break;
        case 1:
            s.value_1_1 = int8_t(quint8(r[1]));
            // value_0_2 also comes with group 0, and value_0_5 with groups 0 and 5. The later
            // group wins.
            s.value_0_2 = int8_t(quint8(r[2]));
            break;
        case 2: s.value_2_1 = quint8(r[1]); break;
        case 3: s.frequency_1 = be_at(r, 1, 4); break;
        case 4: s.frequency_2 = be_at(r, 1, 4); break;
        case 5:
            take_byte(s.value_0_5, r, 1);
            take_byte(s.value_5_2, r, 2);
            take_byte(s.value_5_3, r, 3);
            break;
        // The reply carries three bytes of the number; the top byte keeps its earlier value.
        case 6: s.target_modem_id = (s.target_modem_id & 0xFF000000u) | be_at(r, 1, 3); break;
        case 7:
            s.value_7_1 = quint8(r[1]);
            s.value_7_23 = quint16(be_at(r, 2, 2));
            break;
        }
    }
    return true;
}

bool RadioFastDL_HDLC_Connector::write_modem_settings()
{
    const RadioModemSettings &s = modem_settings;
    const quint32 id = s.target_modem_id;
    // Writing uses the read group number plus 0x40. Fields that occur in two groups are sent in
    // both, so the two copies agree.
    const QByteArray groups[] = {
        settings_group(0x40, {quint32(s.value_0_1), quint32(s.value_0_2), quint32(s.value_0_3),
                              quint32(s.value_0_4), s.value_0_5, s.value_0_6}),
        settings_group(0x41, {quint32(s.value_1_1), quint32(s.value_0_2)}),
        settings_group(0x42, {s.value_2_1}),
        settings_group(0x43, {s.frequency_1 >> 24, s.frequency_1 >> 16, s.frequency_1 >> 8, s.frequency_1}),
        settings_group(0x44, {s.frequency_2 >> 24, s.frequency_2 >> 16, s.frequency_2 >> 8, s.frequency_2}),
        settings_group(0x45, {s.value_0_5, s.value_5_2, s.value_5_3}),
        settings_group(0x46, {id >> 16, id >> 8, id}),
        settings_group(0x47, {s.value_7_1, quint32(s.value_7_23 >> 8), s.value_7_23}),
    };
    for (const QByteArray &g : groups)
        tx_rx(cmd_settings, g);
    // A disconnect during the writes does not change this result, so connect_to_device checks the
    // request flag itself.
    return true;
}

bool RadioFastDL_HDLC_Connector::tune_to_meter(quint32 frequency)
{
    if (port->baudRate() != 115200)
        return false;
    // Fields a failed read left unknown are never sent to the dongle.
    if (!read_modem_settings())
        return false;
    if (disconnect_requested)
        return false;
    // Only these fields change; the others go back as the dongle reported them, which is why the
    // read has to come first.
    RadioModemSettings &s = modem_settings;
    s.frequency_1 = frequency;
    s.frequency_2 = frequency;
    s.value_2_1 = 0x80;
    s.target_modem_id = modem_id;
    s.value_0_4 = 3;
    s.value_0_3 = 29;
    s.value_0_1 = 3;
    s.value_1_1 = 0;
    return write_modem_settings();
}

// --- connection --------------------------------------------------------------------------------

void RadioFastDL_HDLC_Connector::connect_to_device()
{
    if (!port->open(QIODevice::ReadWrite)) {
        prompt().critical(nullptr, tr("Ошибка"), tr("Не могу открыть порт") + " " + port->portName());
        emit signal_connect_failed();
        return;
    }
    // State left from an earlier connection is reset before the first exchange; a
    // disconnect_requested still set would make tx_rx refuse every command.
    radio_buffer.clear();
    gathering = false;
    no_answer = false;
    disconnect_requested = false;
    emit signal_timeout_disconnect_start(timings().attempt_ms);
    // Started before tuning, so its time covers the dongle's exchanges as well as the meter's
    // first reply.
    no_answer_timer->start();
    const bool tuned = tune_to_meter(tuning_frequency);
    // Tested before the tuning result. If the no-answer time runs out during tuning,
    // end_without_answer has already closed the port and reported, and a second report must not
    // follow.
    if (disconnect_requested) {
        qCDebug(lc_connection) << "Manual disconnected";
        return;
    }
    if (!tuned) {
        end_without_answer();
        return;
    }
    emit signal_connect(client_address, password);
}

void RadioFastDL_HDLC_Connector::send_to_device(QByteArray data)
{
    if (!port->isOpen())
        return;
    // The marker counts as data, so the longest HDLC frame that fits is one byte shorter than
    // max_command_data.
    const QByteArray frame = make_modem_command(cmd_send_radio, char(hdlc_radio_marker) + data);
    if (frame.isEmpty()) {
        qCDebug(lc_connection) << "Frame of" << data.size() << "bytes does not fit a radio command, not sent";
        return;
    }
    // The command frame before byte stuffing, so that the HDLC frame inside is masked as
    // any other (no password of an AARQ in clear).
    const QByteArray head = QByteArray(1, char(frame_start)) + char(cmd_send_radio) + char(hdlc_radio_marker);
    const QByteArray tail = QByteArray(1, char(crc8_of(char(hdlc_radio_marker) + data))) + char(frame_end);
    log_exchange_hex(QString::fromLatin1(head.toHex()) + exchange_log_hex(data)
                         + QString::fromLatin1(tail.toHex()),
                     QStringLiteral("Send to Radio_Fast_Dl: "));
    port->write(frame);
}

bool RadioFastDL_HDLC_Connector::is_connected()
{
    return port && port->isOpen();
}

void RadioFastDL_HDLC_Connector::disconnect_from_device()
{
    // Set even when the port is already closed, so that a running tx_rx sequence sends nothing
    // more once its wait is released.
    disconnect_requested = true;
    if (wait_loop.isRunning())
        wait_loop.quit();
    if (!port->isOpen())
        return;
    port->close();
    radio_buffer.clear();
    gathering = false;
    // A failed attempt is reported by error_occured instead. A repeated call stops at the closed
    // port above, so listeners hear of one disconnect once.
    if (!no_answer)
        emit signal_disconnect();
}

void RadioFastDL_HDLC_Connector::report_no_answer()
{
    emit error_occured(
        tr("Нет связи со счётчиком. Проверьте, включён ли в счётчике период ближней связи."));
}

void RadioFastDL_HDLC_Connector::end_without_answer()
{
    no_answer_timer->stop();
    // Has to be set before disconnecting, because disconnect_from_device reads it to hold back
    // signal_disconnect.
    no_answer = true;
    disconnect_from_device();
    report_no_answer();
}

void RadioFastDL_HDLC_Connector::tmr_tout_timeout()
{
    end_without_answer();
}

void RadioFastDL_HDLC_Connector::serial_error_occured(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError)
        return;
    qCDebug(lc_connection) << "serial error:" << error << "serial->errorString():" << port->errorString();
    // The port is closed before the message box, so the link is already down while the user reads
    // it.
    disconnect_from_device();
    QString name, text;
    // Parity, framing and break errors end the connection as well, but without a message box, as
    // do errors that have no description.
    if (error == QSerialPort::ParityError || error == QSerialPort::FramingError
        || error == QSerialPort::BreakConditionError || !serial_error_description(error, &name, &text))
        return;
    prompt().critical(nullptr, tr("Ошибка"), text + port->portName());
    log_serial_error(*port, name);
}
