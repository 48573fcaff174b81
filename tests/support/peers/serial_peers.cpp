/*
 * Plays the devices at the far end of a serial line: a radio dongle with binary frames and several
 * AT devices, one of which also answers on a TCP port. Bytes from the host go through read() to
 * the peer's on_bytes(), and serial answers return through send(), a queue emptied by one timer.
 * The dongle and the transparent modem pass payloads on to simulated meters kept by modem id and
 * carry their replies back. The modem board serves AT and TCP from the same registers, so a value
 * written on one side is read on the other.
 */
#include "tests/support/peers/serial_peers.h"

namespace {

constexpr quint8 start_byte = 0xDD;
constexpr quint8 end_byte = 0xDE;
constexpr quint8 escape_byte = 0xDF;

// The three marker values go out as 0xDF and the inverted byte, 0xDD as DF 22. The inverted values
// 20 to 22 are no markers, so a marker byte inside a frame is never data.
void put_escaped(QByteArray &out, quint8 b)
{
    if (b >= start_byte && b <= escape_byte) {
        out += char(escape_byte);
        out += char(b ^ 0xFF);
    } else {
        out += char(b);
    }
}

// Low 24 bits, high byte first: id 0x000102 gives 00 01 02, and the top byte of `id` is dropped.
QByteArray id_bytes(quint32 id)
{
    QByteArray out;
    out += char((id >> 16) & 0xFF);
    out += char((id >> 8) & 0xFF);
    out += char(id & 0xFF);
    return out;
}

std::unique_ptr<meter_sim::SimPipe> make_meter(const std::string &fixture)
{
    auto pipe = std::make_unique<meter_sim::SimPipe>(meter_sim::namedFixture(fixture));
    pipe->setDelayScale(0);
    return pipe;
}

} // namespace

// --- the line ------------------------------------------------------------------------------------

SerialPeer::SerialPeer(const QString &port_name, QObject *parent) : QObject(parent)
{
    port.setPortName(port_name);
    port.setBaudRate(115200);
    // Every chunk has its own delay, so next_chunk() starts the timer anew for the one after it.
    out_timer.setSingleShot(true);
    connect(&port, &QSerialPort::readyRead, this, &SerialPeer::read);
    connect(&out_timer, &QTimer::timeout, this, &SerialPeer::next_chunk);
}

SerialPeer::~SerialPeer()
{
    // The port is a member and is destroyed after this body; its signals must not reach a peer
    // that is already half gone.
    port.disconnect(this);
}

bool SerialPeer::open()
{
    return port.open(QIODevice::ReadWrite);
}

// The delay counts from the chunk before, not from the call: chunks of 10 and 20 ms queued
// together leave at about 10 and 30 ms. `silent` drops new chunks only; those already queued still
// leave.
void SerialPeer::send(const QByteArray &bytes, int delay_ms)
{
    if (silent)
        return;
    outgoing.enqueue({bytes, delay_ms});
    // A running timer is counting the head's delay; starting it again here would put that chunk
    // off.
    if (!out_timer.isActive())
        out_timer.start(outgoing.head().second);
}

void SerialPeer::next_chunk()
{
    if (outgoing.isEmpty())
        return;
    const QByteArray bytes = outgoing.dequeue().first;
    // With the port closed the chunk is lost, but the queue still moves on.
    if (port.isOpen()) {
        port.write(bytes);
        port.flush();
    }
    if (!outgoing.isEmpty())
        out_timer.start(outgoing.head().second);
}

void SerialPeer::read()
{
    const QByteArray bytes = port.readAll();
    received += bytes;
    // Logged and announced before the peer reacts, so a listener sees the request ahead of its
    // effects.
    emit bytes_received(bytes);
    on_bytes(bytes);
}

// --- the v4 dongle -------------------------------------------------------------------------------

V4DonglePeer::V4DonglePeer(const QString &port_name, QObject *parent) : SerialPeer(port_name, parent)
{
    // Settings as a dongle leaves the works: 433 MHz, modem id 0x000001.
    groups[0] = QByteArray::fromHex("00010203040506");
    // The first byte of a group repeats its index; a read answers it along with the data, and a
    // write in handle() keeps that form.
    groups[1] = QByteArray::fromHex("010708");
    groups[2] = QByteArray::fromHex("0209");
    // The frequency in Hz, high byte first: 0x19CF0E40 is 433000000.
    groups[3] = QByteArray::fromHex("0319CF0E40");
    groups[4] = QByteArray::fromHex("0419CF0E40");
    groups[5] = QByteArray::fromHex("050A0B0C");
    groups[6] = QByteArray::fromHex("06000001");
    groups[7] = QByteArray::fromHex("070D0180");
}

// Bitwise CRC, low bit first, with the reflected polynomial 0x8C and a start value of 0. Empty
// data gives 0, the single byte 01 gives 0x5E.
quint8 V4DonglePeer::crc8(const QByteArray &data)
{
    quint8 crc = 0;
    for (char c : data) {
        quint8 b = quint8(c);
        for (int i = 0; i < 8; ++i) {
            const bool mix = (crc ^ b) & 1;
            crc >>= 1;
            if (mix)
                crc ^= 0x8C;
            b >>= 1;
        }
    }
    return crc;
}

// The checksum covers the data before escaping and leaves out the command, which itself goes
// unescaped. Command 0x40 with the one byte 00 becomes DD 40 00 00 DE.
QByteArray V4DonglePeer::frame(quint8 cmd, const QByteArray &data)
{
    QByteArray out;
    out += char(start_byte);
    out += char(cmd);
    for (char c : data)
        put_escaped(out, quint8(c));
    put_escaped(out, crc8(data));
    out += char(end_byte);
    return out;
}

// A second meter under the same id replaces the first, so do not use the earlier reference after
// that.
meter_sim::SimPipe &V4DonglePeer::add_meter(quint32 modem_id, const std::string &fixture)
{
    auto &slot = meters[modem_id];
    slot = make_meter(fixture);
    connect(slot.get(), &meter_sim::SimPipe::fromMeter, this,
            [this, modem_id](const QByteArray &bytes) { from_meter(modem_id, bytes); });
    return *slot;
}

meter_sim::SimPipe *V4DonglePeer::meter(quint32 modem_id)
{
    auto it = meters.find(modem_id);
    return it == meters.end() ? nullptr : it->second.get();
}

// Bytes 1 to 3 of group 6, high byte first, so a write of that group retunes the dongle at once. A
// group that is too short counts as id 0.
quint32 V4DonglePeer::tuned_id() const
{
    const QByteArray g = groups.value(6);
    return g.size() >= 4 ? (quint32(quint8(g[1])) << 16) | (quint32(quint8(g[2])) << 8) | quint8(g[3]) : 0;
}

// State 0 waits for a start byte, 1 takes the command, 2 collects data and 3 restores an escaped
// byte. The state outlives the call, so a frame may come in any pieces; bytes between frames are
// skipped.
void V4DonglePeer::on_bytes(const QByteArray &bytes)
{
    for (char ch : bytes) {
        const quint8 c = quint8(ch);
        switch (state) {
        case 0:
            if (c == start_byte) {
                current = DongleFrame();
                state = 1;
            }
            break;
        case 1:
            current.cmd = c;
            state = 2;
            break;
        case 2:
            if (c == escape_byte) {
                state = 3;
            } else if (c == end_byte) {
                state = 0;
                // The last data byte is the checksum, already unescaped. A frame with no data at
                // all has none to compare and keeps the default of crc_ok.
                if (!current.data.isEmpty()) {
                    const quint8 crc = quint8(current.data.back());
                    current.data.chop(1);
                    current.crc_ok = crc == crc8(current.data);
                }
                // Logged even when the checksum fails; handle() then leaves such a frame
                // unanswered.
                frames << current;
                handle(current);
            } else {
                current.data += char(c);
            }
            break;
        case 3:
            current.data += char(c ^ 0xFF);
            state = 2;
            break;
        }
    }
}

void V4DonglePeer::handle(const DongleFrame &f)
{
    if (!f.crc_ok)
        return;
    if (f.cmd == 0x09) {
        send(frame(0x09, identity));
    } else if (f.cmd == 0x40 && f.data.size() == 1) {
        // One data byte reads the group of that number; an unknown group is answered with an empty
        // frame.
        QByteArray reply = groups.value(quint8(f.data[0]));
        if (quint8(f.data[0]) == short_group)
            reply.chop(1);
        send(frame(0x40, reply));
    } else if (f.cmd == 0x40 && f.data.size() == 8) {
        writes << f.data;
        // A write names its group plus 0x40: 0x46 is group 6.
        const int g = quint8(f.data[0]) - 0x40;
        const QByteArray old = groups.value(g);
        // A write always brings seven value bytes, but the group keeps its old length: group 6,
        // four bytes long, takes only the first three. A group not held before ends up as its
        // index byte alone.
        groups[g] = char(g) + f.data.mid(1, qMax(0, old.size() - 1));
        send(frame(0x40, QByteArray(1, '\0')));
    } else if (f.cmd == 0x32 && !f.data.isEmpty() && quint8(f.data[0]) == 0xD3) {
        // The 0xD3 in front belongs to the radio link, not to the meter's data; from_meter() puts
        // it back on replies.
        const QByteArray payload = f.data.mid(1);
        radio_sent << qMakePair(tuned_id(), payload);
        send(frame(0x32, QByteArray(1, '\0'))); // accepted for sending
        // A payload whose second byte is 0xC0 to 0xCF is logged and accepted but not passed to the
        // meter. With no meter at the tuned id the host likewise gets the acceptance and nothing
        // more.
        const bool pseudo = payload.size() > 1 && (quint8(payload[1]) & 0xF0) == 0xC0;
        if (meter_sim::SimPipe *m = meter(tuned_id()); m && !pseudo)
            m->toMeter(payload);
    }
}

void V4DonglePeer::from_meter(quint32 id, const QByteArray &bytes)
{
    QByteArray &rx = meter_rx[id];
    rx += bytes;
    // One radio message per HDLC frame: a first packet and its continuations.
    while (rx.size() >= 3 && quint8(rx[0]) == 0x7E) {
        // The length is the low 11 bits of the two bytes after the flag and leaves out both 7E
        // flags: A0 07 means 7 + 2 = 9 bytes.
        const int total = (((quint8(rx[1]) & 0x07) << 8) | quint8(rx[2])) + 2;
        // The rest of the frame is still to come; what is here waits in meter_rx for the next
        // call.
        if (rx.size() < total)
            return;
        const QByteArray hdlc = rx.left(total);
        rx.remove(0, total);
        QByteArray message = char(0xD3) + hdlc;
        QByteArray out;
        bool first = true;
        while (!message.isEmpty()) {
            // packet_size counts the message bytes, 0xD3 included, but not the head: 25 bytes at
            // size 10 go as 10, 10 and 5. It must not be 0, or the message would never get
            // shorter.
            const QByteArray part = message.left(packet_size);
            message.remove(0, part.size());
            const QByteArray head = first ? char(0x00) + id_bytes(id) + QByteArray::fromHex("A080")
                                          : char(0x00) + id_bytes(id) + char(0x20);
            out += frame(0x10, head + part);
            first = false;
        }
        // All packets of one HDLC frame leave in a single chunk, with no delay between them.
        send(out);
    }
    // Without a leading flag there is no frame length to read, so the remainder is dropped whole.
    if (!rx.isEmpty() && quint8(rx[0]) != 0x7E)
        rx.clear();
}

// Sends a single first packet as if heard from `modem_id`, which needs no meter here. The payload
// is not split and gets no 0xD3, so the caller must supply both the marker and a fitting size.
void V4DonglePeer::send_radio(quint32 modem_id, const QByteArray &payload)
{
    send(frame(0x10, char(0x00) + id_bytes(modem_id) + QByteArray::fromHex("A080") + payload));
}

// --- AT devices ----------------------------------------------------------------------------------

void AtPeer::script(const QByteArray &command_start, const QList<QPair<QByteArray, int>> &chunks)
{
    // Each script serves one command and is then used up; two with the same start answer two such
    // commands in the order they were added.
    scripted << qMakePair(command_start, chunks);
}

void AtPeer::on_bytes(const QByteArray &bytes)
{
    // A peer in a raw mode takes the bytes before they are cut into lines.
    if (raw(bytes))
        return;
    line_buffer += bytes;
    // A line without its CR LF yet stays in line_buffer until the rest arrives.
    for (int end = line_buffer.indexOf("\r\n"); end >= 0; end = line_buffer.indexOf("\r\n")) {
        const QByteArray line = line_buffer.left(end);
        line_buffer.remove(0, end + 2);
        if (line.isEmpty())
            continue;
        commands << QString::fromLatin1(line);
        bool done = false;
        for (int i = 0; i < scripted.size() && !done; ++i) {
            if (!line.startsWith(scripted[i].first))
                continue;
            // A script without chunks swallows its command: nothing is sent, and answer() is not
            // asked either.
            for (const auto &chunk : scripted[i].second)
                send(chunk.first, chunk.second);
            scripted.removeAt(i);
            done = true;
        }
        if (!done)
            answer(line);
    }
}

ModemBoardPeer::ModemBoardPeer(const QString &port_name, QObject *parent) : AtPeer(port_name, parent)
{
    registers["9"] = "1";
    registers["11"] = "internet.apn";
}

ModemBoardPeer::~ModemBoardPeer()
{
    // The socket is a child of the server and so is deleted only by the QObject base, after tcp_rx
    // and the other members are gone; it must not call tcp_read() then.
    if (client)
        client->disconnect(this);
}

// Quotes and commas are part of the register texts: AT reads return them as they are, while
// read_payload() takes them apart for TCP.
void ModemBoardPeer::fill_settings(const QByteArray &version_text)
{
    registers["0"] = "\"internet\"";
    registers["1"] = "\"user\",\"secret1\"";
    registers["2"] = "\"10.0.0.1\",8080";
    registers["3"] = "1";
    registers["4"] = "2";
    registers["5"] = "15";
    registers["7"] = "0";
    registers["9"] = version_text;
    registers["11"] = "470123";
    registers["12"] = "-71,89701012345678901234,356938035643809,10.1.2.3";
    registers["13"] = "0";
    registers["14"] = "0";
    registers["16"] = "9";
    registers["17"] = "5000";
    registers["18"] = "11,868800000";
    registers["20"] = "\"apn2\"";
    registers["21"] = "\"user2\",\"secret2\"";
    registers["23"] = "2";
    registers["24"] = "1";
}

// --- the board's TCP port ------------------------------------------------------------------------

namespace {

QByteArray unquote(QByteArray text)
{
    return text.replace('"', QByteArray());
}

// "a","b" or a,b: the two texts of a login register.
QPair<QByteArray, QByteArray> login_pair(const QByteArray &value)
{
    // The quoted separator is tried first, so a comma inside a quoted text does not split it:
    // "a,b","c" gives a,b and c.
    const int sep = value.indexOf("\",\"");
    if (sep >= 0)
        return {unquote(value.left(sep)), unquote(value.mid(sep + 3))};
    const int comma = value.indexOf(',');
    // With no comma the whole value is the first text and the second is empty.
    return comma < 0 ? qMakePair(unquote(value), QByteArray())
                     : qMakePair(unquote(value.left(comma)), unquote(value.mid(comma + 1)));
}

void put_be16(QByteArray &out, uint v)
{
    out += char((v >> 8) & 0xFF);
    out += char(v & 0xFF);
}

// The caller must make sure that at + 1 is still inside `p`.
uint be16_at(const QByteArray &p, int at)
{
    return uint(quint8(p[at])) << 8 | quint8(p[at + 1]);
}

int network_byte(const QByteArray &reg)
{
    const int v = reg.toInt();
    return v == 1 || v == 2 ? v : 0;
}

} // namespace

// The CRC used by Modbus: start 0xFFFF, reflected polynomial 0xA001. board_frame() sends its high
// byte first, the reverse of Modbus RTU.
quint16 ModemBoardPeer::crc16(const QByteArray &bytes)
{
    quint16 crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

namespace {

// start | id 0, the byte after it, the data, CRC high and low, each 0x98 followed by 00 | end.
QByteArray board_frame(const char *start, quint8 second, const QByteArray &data, const char *end, quint16 spoil)
{
    QByteArray body = QByteArray(2, '\0') + char(second) + data;
    // The CRC is taken before the 00 bytes are stuffed in, so the receiver must unstuff first. A
    // nonzero `spoil` flips bits in it: 0x0101 changes one bit in each byte.
    const quint16 crc = ModemBoardPeer::crc16(body) ^ spoil;
    body += char(crc >> 8);
    body += char(crc & 0xFF);
    QByteArray out = QByteArray::fromHex(start);
    for (char c : body) {
        // A 98 in the body, CRC included, is followed by 00; a 98 with another byte after it is
        // therefore a frame marker.
        out += c;
        if (quint8(c) == 0x98)
            out += char(0x00);
    }
    return out + QByteArray::fromHex(end);
}

} // namespace

// Builds what a host would send: tcp_read() finds the code at byte 2 of the unstuffed content and
// the data after it.
QByteArray ModemBoardPeer::request_frame(quint8 code, const QByteArray &data)
{
    return board_frame("009801", code, data, "980200", 0);
}

QByteArray ModemBoardPeer::reply_frame(quint8 result, const QByteArray &payload, bool spoil_crc)
{
    return board_frame("9803", result, payload, "9804", spoil_crc ? 0x0101 : 0);
}

// Port 0 lets the system choose a free one, which tcp_port() then tells. Calling this again while
// listening changes nothing and returns true.
bool ModemBoardPeer::listen_tcp()
{
    if (!server) {
        server = new QTcpServer(this);
        connect(server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = server->nextPendingConnection()) {
                // One client at a time: a new connection replaces the old one, and half a request
                // left from that one must not run into the first of the new.
                if (client)
                    client->deleteLater();
                client = s;
                tcp_rx.clear();
                connect(s, &QTcpSocket::readyRead, this, &ModemBoardPeer::tcp_read);
            }
        });
    }
    return server->isListening() || server->listen(QHostAddress::LocalHost, 0);
}

quint16 ModemBoardPeer::tcp_port() const
{
    return server ? server->serverPort() : 0;
}

void ModemBoardPeer::drop_tcp_client()
{
    // abort() closes at once and discards what is not yet written, so the host sees a broken
    // connection rather than an orderly end.
    if (client)
        client->abort();
}

void ModemBoardPeer::tcp_read()
{
    // A request may come in pieces and a chunk may hold several, so the bytes gather here and the
    // loop takes out each complete one.
    tcp_rx += client->readAll();
    for (;;) {
        const int start = tcp_rx.indexOf(QByteArray::fromHex("009801"));
        if (start < 0)
            return;
        // Unstuff up to the end 98 02 00.
        QByteArray content;
        int i = start + 3;
        bool ended = false;
        for (; i < tcp_rx.size(); ++i) {
            const quint8 b = quint8(tcp_rx[i]);
            if (b != 0x98) {
                content += char(b);
                continue;
            }
            // A 98 at the very end cannot be judged until the byte after it is in.
            if (i + 1 >= tcp_rx.size())
                break;
            const quint8 next = quint8(tcp_rx[i + 1]);
            if (next == 0x00) {
                content += char(0x98);
                ++i;
            } else if (next == 0x02 && i + 2 < tcp_rx.size()) {
                // Steps past the three end bytes, so that the removal below takes the whole
                // request along with anything ahead of its start.
                i += 3;
                ended = true;
                break;
            } else {
                break;
            }
        }
        // Nothing was removed, so the next chunk starts unstuffing from the beginning of this
        // request again.
        if (!ended)
            return;
        tcp_rx.remove(0, i);
        BoardRequest r;
        // Two zero bytes, the code and two CRC bytes make the minimum of 5; 12 bytes of content
        // therefore carry 7 of data.
        if (content.size() >= 5) {
            r.code = quint8(content[2]);
            r.data = content.mid(3, content.size() - 5);
            r.crc_ok = be16_at(content, content.size() - 2) == crc16(content.left(content.size() - 2));
        }
        // Requests are logged even if the CRC is wrong or the peer is silent; only the answer is
        // held back.
        tcp_requests << r;
        if (r.crc_ok && !silent)
            tcp_request(r);
    }
}

QByteArray ModemBoardPeer::read_payload(int code) const
{
    const auto reg = [this](const char *name) { return registers.value(name); };
    QByteArray p;
    switch (code) {
    case 254: {
        for (int i = 0; i < 16; ++i)
            p += char(0x30 + i);
        // The version fills exactly 32 bytes, cut or padded with zeros, which makes the payload 16
        // + 32 + 6 = 54 bytes.
        p += reg("9").left(32).leftJustified(32, '\0');
        p += QByteArray::fromHex("010200000000");
        return p;
    }
    case 11:
    case 10: {
        const bool sim1 = code == 11;
        p += char(reg(sim1 ? "3" : "23").toInt());
        p += char(network_byte(reg(sim1 ? "4" : "24")));
        const auto login = login_pair(reg(sim1 ? "1" : "21"));
        // Three texts, each closed by a zero byte even when empty; store_sim() splits at those
        // zeros.
        p += unquote(reg(sim1 ? "0" : "20")) + '\0' + login.first + '\0' + login.second + '\0';
        return p;
    }
    case 9: {
        p += char(reg("7").toInt());
        p += char(reg("13").toInt());
        p += char(reg("16").toInt());
        const QList<QByteArray> relay = reg("18").split(',');
        p += char(relay.value(0).toInt());
        const quint32 hz = relay.value(1).toUInt();
        // The frequency goes as two 16-bit halves, high half first: 868800000 is 33C8 D600.
        put_be16(p, hz >> 16);
        put_be16(p, hz & 0xFFFF);
        put_be16(p, reg("17").toUInt());
        put_be16(p, reg("5").toUInt());
        const QByteArray server = reg("2");
        // The port follows the last comma; without any comma the whole text is the host and the
        // port is 0.
        const int comma = server.lastIndexOf(',');
        put_be16(p, comma < 0 ? 0 : server.mid(comma + 1).toUInt());
        p += unquote(comma < 0 ? server : server.left(comma)) + '\0';
        return p;
    }
    case 12: {
        // The AT register holds RSSI, ICCID, IMEI, IP; the TCP reply ICCID, IMEI, RSSI, IP.
        const QList<QByteArray> f = reg("12").split(',');
        p += QByteArray(4, '\0');
        p += f.value(1) + ',' + f.value(2) + ',' + f.value(0) + ',' + f.value(3);
        return p;
    }
    case 14: return QByteArray(1, char(reg("14").toInt()));
    case 7: {
        const quint32 n = reg("11").toUInt();
        p += '\0';
        // Low byte first, unlike the numbers of code 9: 470123 is 0x072C6B and goes as 6B 2C 07
        // 00.
        for (int i = 0; i < 4; ++i)
            p += char((n >> (8 * i)) & 0xFF);
        return p;
    }
    // An unknown code gives an empty payload, yet tcp_request() still replies with it.
    default: return p;
    }
}

void ModemBoardPeer::store_sim(const QByteArray &apn_reg, const QByteArray &login_reg, const QByteArray &auth_reg,
                               const QByteArray &network_reg, const QByteArray &data)
{
    if (data.size() < 2)
        return;
    // The reverse of codes 10 and 11 in read_payload(). Texts missing from the data are stored as
    // empty quotes, so the registers keep their quoted form.
    registers[auth_reg] = QByteArray::number(quint8(data[0]));
    registers[network_reg] = QByteArray::number(quint8(data[1]));
    const QList<QByteArray> texts = data.mid(2).split('\0');
    registers[apn_reg] = '"' + texts.value(0) + '"';
    registers[login_reg] = '"' + texts.value(1) + "\",\"" + texts.value(2) + '"';
}

void ModemBoardPeer::store_board(const QByteArray &d)
{
    // The fixed part is 14 bytes, in the order read_payload() gives for code 9; the server text is
    // all that follows, with no closing zero cut off. Shorter data changes no register.
    if (d.size() < 14)
        return;
    registers["7"] = QByteArray::number(quint8(d[0]));
    registers["13"] = QByteArray::number(quint8(d[1]));
    registers["16"] = QByteArray::number(quint8(d[2]));
    registers["18"] = QByteArray::number(quint8(d[3])) + ','
                      + QByteArray::number(be16_at(d, 4) << 16 | be16_at(d, 6));
    registers["17"] = QByteArray::number(be16_at(d, 8));
    registers["5"] = QByteArray::number(be16_at(d, 10));
    registers["2"] = '"' + d.mid(14) + "\"," + QByteArray::number(be16_at(d, 12));
}

void ModemBoardPeer::take_installed_version()
{
    // Until an update has been applied, register 9 keeps the text it was given, whatever the
    // firmware object reports.
    if (firmware.applied_count() > 0)
        registers["9"] = firmware.installed_version().toLatin1();
}

void ModemBoardPeer::tcp_request(const BoardRequest &r)
{
    if (unanswered.contains(r.code))
        return;
    if (r.code >= 1 && r.code <= 6) {
        // An AT command may have changed register 9 since the last request, so the firmware object
        // is told the current version before each step.
        firmware.set_installed_version(QString::fromLatin1(registers.value("9")));
        const auto payload = firmware.tcp_request(r.code, r.data);
        take_installed_version();
        if (!payload)
            return;
        tcp_write(reply_frame(quint8(results.value(r.code, 0)), *payload, spoiled.contains(r.code)));
        return;
    }
    const int result = results.value(r.code, 0);
    // Data makes the request a write. One scripted to fail with a nonzero result leaves the
    // registers as they were.
    if (!r.data.isEmpty() && result == 0) {
        if (r.code == 11)
            store_sim("0", "1", "3", "4", r.data);
        else if (r.code == 10)
            store_sim("20", "21", "23", "24", r.data);
        else if (r.code == 9)
            store_board(r.data);
    }
    // Built after the store, so the reply to a write already shows the new values.
    held += reply_frame(quint8(result), read_payload(r.code), spoiled.contains(r.code));
    // Replies gather until merge_count of them are held and then leave in one write; at 1 or less
    // each goes at once. The firmware replies above do not take part.
    if (++held_count < merge_count)
        return;
    const QByteArray out = held;
    held.clear();
    held_count = 0;
    tcp_write(out);
}

void ModemBoardPeer::tcp_write(const QByteArray &bytes)
{
    if (!client)
        return;
    if (split_size <= 0) {
        client->write(bytes);
        return;
    }
    // Pieces a few milliseconds apart reach the host as chunks of their own.
    int delay = 0;
    // With split_size 4, ten bytes go as 4, 4 and 2 at 0, 5 and 10 ms.
    for (int at = 0; at < bytes.size(); at += split_size, delay += 5) {
        const QByteArray piece = bytes.mid(at, split_size);
        QTimer::singleShot(delay, this, [this, piece] {
            // Checked when the piece is due, since the client may have gone in the meantime.
            if (client)
                client->write(piece);
        });
    }
}

void ModemBoardPeer::answer(const QByteArray &line)
{
    const QByteArray echo = line + "\r\n";
    if (line == "AT") {
        send(echo + "\r\nOK\r\n");
    } else if (line == "AT+RESET") {
        ++resets;
        send(echo);
    } else if (line.startsWith("AT+USER.10=")) {
        // Firmware data: one line with the answer, no echo.
        firmware.set_installed_version(QString::fromLatin1(registers.value("9")));
        // This branch must stay ahead of the general register forms below, which would store the
        // firmware data as register 10. No value means no answer at all.
        const auto value = firmware.serial_command(line.mid(11));
        take_installed_version();
        if (value)
            send("AT+USER.10=" + *value + "\r\nOK\r\n");
    } else if (line.startsWith("AT+USER.") && line.endsWith("=?")) {
        // Eight characters stand before the number and two after it: AT+USER.12=? gives 12. A
        // register never set reads as an empty line.
        const QByteArray reg = line.mid(8, line.size() - 10);
        send(echo + registers.value(reg) + "\r\n\r\nOK\r\n");
    } else if (line.startsWith("AT+USER.") && line.contains('=')) {
        // Split at the first equals sign, so the value may contain more of them.
        const int eq = line.indexOf('=');
        registers[line.mid(8, eq - 8)] = line.mid(eq + 1);
        send(echo + "\r\nOK\r\n");
    } else {
        send("AT_PARAM_ERROR\r\n");
    }
}

RemoteDisplayPeer::RemoteDisplayPeer(const QString &port_name, QObject *parent)
    : AtPeer(port_name, parent) { }

void RemoteDisplayPeer::answer(const QByteArray &line)
{
    const QByteArray echo = line + "\r\n";
    if (line == "AT") {
        send(echo + "\r\nOK\r\n");
    } else if (line == "AT+ID=?") {
        send(echo + id + "\r\n\r\nOK\r\n");
    } else if (line == "AT+RESET") {
        ++resets;
        send(echo);
    } else if (line == "AT+USER.1=1" || line == "AT+USER.1=0") {
        scanner_mode = line.endsWith('1');
        send(echo + "\r\nOK\r\n");
    } else if (line == "AT+RECEIVE=?") {
        // Queued packets go first, each handed out once; after that `heard` is repeated on every
        // poll until it is emptied.
        if (!packets.isEmpty())
            send(echo + packets.dequeue() + "\r\nOK\r\n");
        else if (!heard.isEmpty())
            send(echo + heard + "\r\nOK\r\n");
        else
            send(echo + "AT_EMPTY_ERROR\r\n");
    } else if (line == "AT+SR_SERVER_ID=?") {
        // The =? forms have to be tested before the writes below, which match the same start and
        // would store the question mark.
        send(echo + server_id + "\r\n\r\nOK\r\n");
    } else if (line == "AT+SR_SERVER_KEY=?") {
        send(echo + server_key.toHex().toUpper() + "\r\n\r\nOK\r\n");
    } else if (line.startsWith("AT+SR_SERVER_ID=")) {
        server_id = line.mid(16);
        send(echo + "\r\nOK\r\n");
    } else if (line.startsWith("AT+SR_SERVER_KEY=") && !acknowledge_key) {
        // With acknowledge_key off the write is refused and the old key stays.
        send("AT_PARAM_ERROR\r\n");
    } else if (line.startsWith("AT+SR_SERVER_KEY=")) {
        server_key = line.mid(17);
        send(echo + "\r\nOK\r\n");
    } else {
        send("AT_PARAM_ERROR\r\n");
    }
}

V5ModemPeer::V5ModemPeer(const QString &port_name, const QByteArray &escape_phrase, QObject *parent)
    : AtPeer(port_name, parent), phrase(escape_phrase)
{ }

meter_sim::SimPipe &V5ModemPeer::add_meter(quint32 modem_id, const std::string &fixture)
{
    auto &slot = meters[modem_id];
    slot = make_meter(fixture);
    connect(slot.get(), &meter_sim::SimPipe::fromMeter, this, [this, modem_id](const QByteArray &bytes) {
        // Checked for each chunk: outside transparent mode, or from a meter other than the present
        // target, the bytes are dropped.
        if (transparent && modem_id == target_id)
            send(bytes);
    });
    return *slot;
}

void V5ModemPeer::answer(const QByteArray &line)
{
    const QByteArray echo = line + "\r\n";
    if (line == "AT") {
        send(echo + "\r\nOK\r\n");
    } else if (line == "AT+SR_MODE=2") {
        send(echo + "\r\nOK\r\n");
    } else if (line.startsWith("AT+SEND=")) {
        // Queued ids are used first and do not advance next_id.
        const uint id = packet_ids.isEmpty() ? next_id++ : packet_ids.dequeue();
        send(echo + QByteArray::number(id) + "\r\n\r\nOK\r\n");
    } else if (line.startsWith("AT+SEND_STATUS.") && line.endsWith("=?")) {
        // With no status queued the answer is 3.
        const uint status = statuses.isEmpty() ? 3 : statuses.dequeue();
        send(echo + QByteArray::number(status) + "\r\n\r\nOK\r\n");
    } else if (line == "AT+USER.0=1") {
        // The OK is queued while still in command mode. The tail is cleared so that text from an
        // earlier session cannot complete the escape phrase.
        send(echo + "\r\nOK\r\n");
        transparent = true;
        transparent_tail.clear();
    } else if (line == "AT+RESET") {
        // Counted only: unlike the modem board, this peer does not even echo the command.
        ++resets;
    } else {
        send("AT_PARAM_ERROR\r\n");
    }
}

// In transparent mode this takes everything and returns true, so no AT line is cut from meter
// data; otherwise it returns false and touches nothing.
bool V5ModemPeer::raw(const QByteArray &bytes)
{
    if (!transparent)
        return false;
    transparent_tail += bytes;
    const int at = transparent_tail.indexOf(phrase);
    // The chunk that completes the phrase does not reach the meter, not even the bytes before the
    // phrase. What follows the phrase waits in line_buffer and is read as commands when the next
    // bytes arrive.
    if (at >= 0) {
        transparent = false;
        ++escapes;
        line_buffer = transparent_tail.mid(at + phrase.size());
        transparent_tail.clear();
        send(phrase + "\r\n");
        return true;
    }
    // Keeping the last bytes, as many as the phrase is long, lets it be found even when split
    // between two reads.
    transparent_tail = transparent_tail.right(phrase.size());
    auto it = meters.find(target_id);
    // With no meter under target_id the bytes vanish, as if nobody were in range.
    if (it != meters.end())
        it->second->toMeter(bytes);
    return true;
}
