/*
 * Translates between the KM470 board's framed byte stream and typed requests and signals. On the
 * way out, send_request() remembers the code and encode_frame() adds the checksum and the
 * escaping. Incoming chunks pass through ReplyDecoder, and dispatch() reads each frame by the last
 * request code, since the id in the frame is not compared. Replies to update requests go to the
 * firmware updater, whose next requests come back through send_request(). Callers therefore need
 * to keep to one request in flight at a time.
 */
#include "modem/km470_tcp_protocol.h"

#include "common/byte_order.h"
#include "common/constants.h"
#include "common/cp1251.h"
#include "common/crc.h"
#include "modem/km470_fields_wgt.h"
#include "modem/log.h"

#include <QDebug>

namespace tcp_zul1 {

namespace {

constexpr uint8_t mark = 0x98;

// The checksum takes the byte itself but not the 00 added after a 98, so it covers the unescaped
// content. A data byte 98 travels as 98 00, which keeps it apart from the 98 01 and 98 02 that
// open and close a request.
void put_stuffed_byte(QByteArray &out, uint16_t &crc, uint8_t b)
{
    out += char(b);
    crc = crc16_modbus_update(crc, b);
    if (b == mark)
        out += char(0x00);
}

QByteArray cut_at_zero(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

} // namespace

// The previous byte has to be forgotten too: a 98 left from the old stream would turn the first
// new byte into a control code.
void ReplyDecoder::reset()
{
    content.clear();
    in_frame = false;
    overflow = false;
    previous = 0;
}

// The state lives in members, so a frame, or even a 98 and the byte after it, may be split between
// two chunks. The result holds the frames that were closed within this chunk.
std::vector<ReplyFrame> ReplyDecoder::feed(const QByteArray &chunk)
{
    std::vector<ReplyFrame> frames;
    for (char ch : chunk) {
        const uint8_t b = uint8_t(ch);
        if (previous != mark) {
            // A 98 is not stored yet, because the next byte decides whether it is data or the
            // start of a control pair.
            if (b != mark && in_frame && !overflow) {
                if (content.size() < max_content)
                    content += char(b);
                else
                    overflow = true;
            }
        } else if (b == 0x00 || b == mark) {
            // 98 00 and 98 98 both stand for one data byte 98.
            if (in_frame && !overflow) {
                if (content.size() < max_content)
                    content += char(mark);
                else
                    overflow = true;
            }
        } else if (b == 0x03) {
            // 98 03 opens a frame even inside an unfinished one, whose bytes are dropped, so
            // decoding recovers after a lost end.
            content.clear();
            in_frame = true;
            overflow = false;
        } else if (b == 0x04 && in_frame) {
            in_frame = false;
            if (overflow) {
                qCDebug(lc_modem) << "KM470 reply longer than" << max_content << "bytes dropped";
                frames.push_back(ReplyFrame());
            } else if (content.size() >= 5) {
                // Five bytes are the least a frame can have: two of id, one of result and two of
                // checksum; a shorter one leaves no entry. With n = 9 the checksum covers bytes 0
                // to 6 and is read from 7 and 8, and the payload is bytes 3 to 6. On a mismatch
                // the frame is still returned, but without id, result and payload.
                const int n = content.size();
                ReplyFrame f;
                const uint16_t received = uint16_t(be_at(content, n - 2, 2));
                f.good = received == crc16_modbus(content.left(n - 2));
                if (f.good) {
                    f.id = uint16_t(be_at(content, 0, 2));
                    f.result = uint8_t(content[2]);
                    f.payload = content.mid(3, n - 5);
                }
                frames.push_back(f);
            }
            overflow = false;
            content.clear();
        }
        // In 98 98 xx the xx is a control byte again, as the board sends it.
        previous = b;
    }
    return frames;
}

KM470_TCP_Protocol::KM470_TCP_Protocol(QObject *parent) : QObject(parent)
{
    using U = Firmware_KM470_Updater_TCP;
    // The updater's requests go through send_request() like others, so last_request_code follows
    // the update and its replies find their way back.
    connect(&fw_updater, &U::send_data_to_zul, this, &KM470_TCP_Protocol::send_fw_data_to_zul);
    connect(&fw_updater, &U::progress_bar_value_changed, this,
            &KM470_TCP_Protocol::progress_bar_value_changed);
    connect(&fw_updater, &U::add_text_to_log_update, this, &KM470_TCP_Protocol::add_text_to_log_update);
    connect(&fw_updater, &U::firmwaring_complete, this, &KM470_TCP_Protocol::firmwaring_complete);
}

void KM470_TCP_Protocol::set_update_fw(QString fname_wf)
{
    fw_updater.set_update_fw(fname_wf, true);
}

void KM470_TCP_Protocol::start_update()
{
    fw_updater.start_update();
}

void KM470_TCP_Protocol::send_fw_data_to_zul(KM470_TCP_Requests cmd, QByteArray data)
{
    send_request(cmd, data);
}

QByteArray KM470_TCP_Protocol::encode_frame(uint16_t id, uint8_t code, const QByteArray &data)
{
    // Id 0, code 1 and no data give 00 98 01, then 00 00 01, two checksum bytes and 98 02 00. The
    // opening and closing bytes bypass put_stuffed_byte(), as they must stay unescaped and outside
    // the checksum.
    QByteArray out = QByteArray::fromHex("009801");
    uint16_t crc = 0xFFFF;
    put_stuffed_byte(out, crc, uint8_t(id >> 8));
    put_stuffed_byte(out, crc, uint8_t(id & 0xFF));
    put_stuffed_byte(out, crc, code);
    for (char c : data)
        put_stuffed_byte(out, crc, uint8_t(c));
    // The copy is needed because writing the high byte already changes crc, and the low byte would
    // come from the changed value.
    const uint16_t sum = crc;
    put_stuffed_byte(out, crc, uint8_t(sum >> 8));
    put_stuffed_byte(out, crc, uint8_t(sum & 0xFF));
    out += QByteArray::fromHex("980200");
    return out;
}

void KM470_TCP_Protocol::send_request(KM470_TCP_Requests code, const QByteArray &data)
{
    // Set before the signal, so that a reply arriving during the emit is read under the right
    // code.
    last_request_code = code;
    emit send_to_tcp_km470(encode_frame(0, uint8_t(code), data));
}

void KM470_TCP_Protocol::data_from_tcp_km_470_recieved(QByteArray data)
{
    // A handler may run a nested loop (a message box) in which more chunks arrive: they join
    // the stream in order instead of being decoded in the middle of another chunk.
    pending += data;
    if (decoding)
        return;
    decoding = true;
    while (!pending.isEmpty()) {
        const QByteArray chunk = pending;
        // Emptied before decoding, so what a nested call appends is kept for the next round of the
        // loop.
        pending.clear();
        for (const ReplyFrame &f : decoder.feed(chunk)) {
            // The handler may send the next request, and a second frame from the same chunk is
            // then read under the new code.
            dispatch(f);
            emit reply_handled(f.good, f.result);
        }
    }
    decoding = false;
}

bool KM470_TCP_Protocol::decode_lumo_params(const QByteArray &p, Lumo_Parameters *out)
{
    // The fixed part takes 14 bytes and the server address follows up to a zero; with exactly 14
    // bytes the address is empty. A shorter payload leaves the output untouched.
    if (p.size() < 14)
        return false;
    Lumo_Parameters l;
    l.used_sim = uint8_t(p[0]);
    l.client_mode_off = p[1] != 0 ? 1 : 0;
    l.rs485_speed = uint8_t(p[2]);
    l.rate_byte = uint8_t(p[3]);
    l.ul_frequency = be_at(p, 4, 4);
    l.local_tcp_port = uint16_t(be_at(p, 8, 2));
    l.heartbeat_period = uint16_t(be_at(p, 10, 2));
    l.server_port = uint16_t(be_at(p, 12, 2));
    l.server_address = from_cp1251(cut_at_zero(p.mid(14)));
    // Bytes 10 to 13 become indexes 0 to 3. The unsigned type wraps smaller values upwards, 9 to
    // 255, so a single comparison rejects both sides.
    const uint8_t index = uint8_t(l.rate_byte - 10);
    l.rate_index = index < KM470_GATE_SPEED_NAMES.size() ? index : 255;
    *out = l;
    return true;
}

CDeviceInfo KM470_TCP_Protocol::decode_device_info(const ReplyFrame &frame)
{
    CDeviceInfo info;
    const QByteArray &p = frame.payload;
    // Bytes 0 to 15 are the id, 16 to 47 the version text and 48 to 53 the extra text, hence the
    // 54.
    if (frame.result != 0 || p.size() < 54)
        return info;
    for (int i = 16; i < 48; ++i) {
        const uint8_t b = uint8_t(p[i]);
        if (b < 0x20 || b > 0x7D)
            continue;
        // The comparison uses the raw previous byte, so a run of spaces shrinks to its first one.
        if (b == ' ' && p[i - 1] == ' ')
            continue;
        info.version_text += char(b);
    }
    info.extra_text = p.mid(48, 6);
    for (int i = 0; i < 16; ++i)
        info.id_bytes.push_back(uint8_t(p[i]));
    return info;
}

void KM470_TCP_Protocol::dispatch_update_reply(const ReplyFrame &f)
{
    if (!f.good) {
        // A damaged reply takes no step; while the header is written the log says so.
        if (last_request_code == RequestWriteHeader)
            emit add_text_to_log_update(tr("Ошибка записи заголовка. Код ответа: ") + QString::number(3));
        return;
    }
    // The updater is not told of this reply, nor of a damaged one, so its timer runs on and
    // repeats the request.
    if (last_request_code == RequestMemoryInfo && f.payload.isEmpty())
        return;
    fw_updater.slot_read_data_from_zul(f.payload);
}

void KM470_TCP_Protocol::dispatch(const ReplyFrame &f)
{
    const QByteArray &p = f.payload;
    switch (last_request_code) {
    case RequestMemoryInfo:
    case RequestResetUpdateIndex:
    case RequestWriteHeader:
    case RequestWriteBlock:
    case RequestCheckCrc:
        dispatch_update_reply(f);
        return;
    case RequestSerialNumber:
        // The number is in bytes 1 to 4, lowest first: 78 56 34 12 gives 0x12345678.
        if (f.good && p.size() >= 5)
            emit zul_number_recieved(uint32_t(uint8_t(p[1])) | uint32_t(uint8_t(p[2])) << 8
                                     | uint32_t(uint8_t(p[3])) << 16 | uint32_t(uint8_t(p[4])) << 24);
        return;
    case RequestBoardSettings: {
        Lumo_Parameters params;
        if (f.good && decode_lumo_params(p, &params))
            emit lumo_params_recieved(params);
        return;
    }
    case RequestSim1Settings:
    case RequestSim2Settings: {
        if (!f.good || p.size() < 2)
            return;
        // Byte 0 is the authorization, byte 1 the network, and zero-separated texts follow. With
        // fewer than three parts the signal still goes out, with empty texts.
        const QList<QByteArray> parts = p.mid(2).split('\0');
        QString texts[3];
        if (parts.size() >= 3)
            for (int i = 0; i < 3; ++i)
                texts[i] = from_cp1251(parts[i]);
        emit sim_settings_recieved(KM470_TCP_Requests(last_request_code), texts[0], texts[1], texts[2],
                                   SIM_Authorization_Type(uint8_t(p[0])), network_from_wire(uint8_t(p[1])));
        return;
    }
    case RequestModuleState: {
        if (!f.good || p.isEmpty())
            return;
        // After four leading bytes come comma-separated fields in the order ICCID, IMEI, RSSI, IP;
        // a payload with fewer than four is ignored.
        const QList<QByteArray> parts = p.mid(4).split(',');
        if (parts.size() < 4)
            return;
        const auto text = [&](int i) { return QString::fromUtf8(cut_at_zero(parts[i])); };
        ZUL_Module_State st;
        st.imei = text(1);
        st.rssi = text(2);
        st.iccid = text(0);
        st.ip = text(3);
        emit zul_module_state_recieved(st);
        return;
    }
    case RequestFrequencyRange:
        if (f.good && !p.isEmpty() && frequency_range_codes.contains(uint8_t(p[0])))
            emit frequency_range_recieved(FrequencyRangeCountry(frequency_range_codes.value(uint8_t(p[0]))));
        return;
    case RequestDeviceInfo:
        // A short payload or a non-zero result still produces the signal, with an info object that
        // was not filled.
        if (f.good)
            emit device_info_recieved(decode_device_info(f));
        return;
    // Replies to the restart request end here, as the updater does not wait for one.
    default:
        return;
    }
}

} // namespace tcp_zul1
