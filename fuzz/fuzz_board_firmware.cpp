// The firmware-update answers of the modem board's updaters: the serial updater in Talmirfix
// mode (hex text inside "AT+USER.10=" lines, read by parse_zul_serial_answer) and in
// firmware-block mode (binary EF replies), the TCP updater behind the board's protocol (each
// reply framed as the board frames it), and the meter's headless updater (plain and D-family
// answers). Every command an updater emits is answered with the input's next record, through
// the slot the page uses; all waits are a millisecond, so that repeats and the no-answer end
// run within the input.
// Input: byte 0 picks the updater and mode (% 5: Talmirfix, blocks, TCP, headless plain,
// headless D family), byte 1 bit 0 lets time pass after the last record (the timers repeat
// and end the update), image length (2 bytes, % 1024) and image, then records [length][bytes]:
//   length 0: an empty answer (serial, headless; TCP: an empty payload);
//   serial and headless: 0x7F the stored-header check (same_data), 0x7E the reconnect
//   (proceed_firmwaring); Talmirfix: bit 7 set: the bytes' value as the board writes its
//   line, else the raw text; binary: (length & 0x7F) raw bytes;
//   TCP: 0xFF a reply frame with a broken CRC, else the payload of a sound reply frame.
// Checked: at most one firmwaring_complete; success only while the answer in hand is a passed
// check of the command the updater sent before it (for TCP: the restart follows a passed
// check); progress within 0..100; with no answers the serial and TCP updates end (reported,
// or the serial updater no longer active) and no updater keeps sending; parse_zul_serial_answer
// gives back the value of a line the board wrote, and for any text a value found in it.
#include "common/fw_update_commands.h"
#include "firmware/firmware_km470_updater.h"
#include "fuzz/fuzz_support.h"
#include "modem/firmware_km470_serial_updater.h"
#include "modem/firmware_km470_updater_tcp.h"
#include "modem/km470_tcp_protocol.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr int max_records = 400;
// A command and its three repeats, plus the commands a last answer may start: more than this
// many without any answer is an updater sending on its own.
constexpr int max_sends_unanswered = 12;

enum Kind { talmirfix, blocks, tcp, headless_plain, headless_d, kinds };

// With no answer any more, the updater repeats its command and ends, or waits: it never keeps
// sending. `ended` says whether the update is over; an update still running when the board has
// been silent for long enough has stalled.
template <class Ended>
void check_quiet_without_answers(bool time_passes, const QList<QByteArray> &commands, Ended ended)
{
    if (!time_passes)
        return;
    const int sent = commands.size();
    QElapsedTimer clock;
    clock.start();
    while (!ended() && clock.elapsed() < 300) {
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    fuzz::check(ended());
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
    fuzz::check(commands.size() - sent <= max_sends_unanswered);
}

// What every updater is held to, fed by its signals.
struct Watch
{
    QList<QByteArray> commands;
    QByteArray in_hand; // the answer being handled
    QByteArray answered; // the command it answers
    int completes = 0;

    void progress(int value) { fuzz::check(value >= 0 && value <= 100); }
    void complete() { fuzz::check(++completes == 1); }
};

// The serial and headless updaters' answers while the input lasts; `answer` reads a record's
// bytes and hands them over. A resume or a reconnect belongs to an update that has not
// reported its end.
template <class Updater, class Answer> void feed(fuzz::Input &in, Updater &u, Watch &w, Answer answer)
{
    for (int r = 0; r < max_records && !in.empty(); ++r) {
        const uint8_t length = in.byte();
        w.answered = w.commands.value(w.commands.size() - 1);
        w.in_hand.clear();
        if (length == 0x7F && w.completes == 0)
            u.same_data();
        else if (length == 0x7E && w.completes == 0)
            u.proceed_firmwaring();
        else if (length == 0)
            u.slot_read_empty_data_tavro4();
        else if (length != 0x7F && length != 0x7E)
            answer(length);
    }
    w.in_hand.clear();
    w.answered.clear();
}

// A board line as the board writes it: the value in upper-case hex, then OK.
QByteArray at_line(const QByteArray &value)
{
    return "AT+USER.10=" + value.toHex().toUpper() + "\r\nOK\r\n";
}

void check_parsed_line(const QByteArray &value)
{
    const Zul_Serial_Answer a = parse_zul_serial_answer(at_line(value));
    fuzz::check(a.text == value.toHex().toUpper() && a.bytes() == value);
    fuzz::check(a.code == (value.isEmpty() ? 0 : uint8_t(value.at(0))));
}

// Whatever the text, the value is a part of one of its lines, without "=", and the code is
// its first two digits.
void check_parsed_text(const QByteArray &data)
{
    const Zul_Serial_Answer a = parse_zul_serial_answer(data);
    const int zero = data.indexOf('\0');
    const QByteArray text = zero < 0 ? data : data.left(zero);
    fuzz::check(!a.text.contains('=') && !a.text.contains("\r\n")
                && (a.text.isEmpty() || text.contains(a.text)));
    bool ok = false;
    const int code = a.text.left(2).toInt(&ok, 16);
    fuzz::check(a.code == (ok ? code : 0) && a.bytes() == QByteArray::fromHex(a.text));
    // A first line of the board's own form gives its value.
    const int line_end = text.indexOf("\r\n");
    const QByteArray first = line_end < 0 ? text : text.left(line_end);
    if (first.startsWith("AT+USER.10=") && first.count('=') == 1)
        fuzz::check(a.text == first.mid(11));
}

bool is_talmirfix_check(const QByteArray &command)
{
    return command.size() == 8 && command.startsWith("D4")
           && (command.endsWith("a0") || command.endsWith("c0"));
}

// A passed check of the D family: D4, the check's form (A0 or C0) as the board repeats it,
// status 0.
bool is_passed_d_check(const QByteArray &bytes)
{
    return bytes.size() >= 3 && uint8_t(bytes.at(0)) == 0xD4
           && (uint8_t(bytes.at(1)) == 0xA0 || uint8_t(bytes.at(1)) == 0xC0) && bytes.at(2) == 0;
}

// The verification's answer EF 32 with status 0; `short_ok`: without a status it is the board's
// success too.
bool is_passed_verification(const Watch &w, bool short_ok)
{
    return w.answered == fw_update_command_bytes(FW_CMD_PLAIN_VERIFY) && w.in_hand.startsWith("\xEF\x32")
           && ((short_ok && w.in_hand.size() == 2) || (w.in_hand.size() >= 3 && w.in_hand.at(2) == 0));
}

void serial(fuzz::Input &in, const QString &image, bool text_mode, bool time_passes)
{
    Firmware_KM470_Updater u;
    u.set_command_timeout(1);
    u.set_check_wait(1);
    u.set_apply_wait(1);
    Watch w;
    using U = Firmware_KM470_Updater;
    QObject::connect(&u, &U::signal_write_data_to_tavro4, [&](const QByteArray &c) { w.commands.append(c); });
    QObject::connect(&u, &U::signal_progress_bar_value_changed, [&](int v) { w.progress(v); });
    QObject::connect(&u, &U::firmwaring_complete, [&](bool ok, int code) {
        w.complete();
        if (!ok)
            return;
        fuzz::check(code == 0);
        if (text_mode)
            fuzz::check(is_talmirfix_check(w.answered)
                        && is_passed_d_check(parse_zul_serial_answer(w.in_hand).bytes()));
        else
            fuzz::check(is_passed_verification(w, true));
    });
    u.set_update_fw(image, text_mode);
    u.start_update();
    feed(in, u, w, [&](uint8_t length) {
        if (text_mode && (length & 0x80)) {
            const QByteArray value = in.take(length & 0x7F);
            check_parsed_line(value);
            w.in_hand = at_line(value);
        } else {
            w.in_hand = in.take(length & 0x7F);
            if (text_mode)
                check_parsed_text(w.in_hand);
        }
        u.slot_read_data_tavro4(w.in_hand);
    });
    check_quiet_without_answers(time_passes, w.commands, [&] { return w.completes == 1 || !u.is_active(); });
}

void tcp_updater(fuzz::Input &in, const QString &image, bool time_passes)
{
    tcp_zul1::KM470_TCP_Protocol protocol;
    Firmware_KM470_Updater_TCP &u = *protocol.firmware_updater();
    u.set_reboot_wait(1);
    u.set_answer_timeout(1);
    Watch w;
    QList<int> codes;
    bool passed_check_in_hand = false;
    bool restart_sent = false;
    using U = Firmware_KM470_Updater_TCP;
    QObject::connect(&u, &U::send_data_to_zul, [&](int code, const QByteArray &data) {
        if (code == U::step_reboot) {
            fuzz::check(passed_check_in_hand && !codes.isEmpty() && codes.last() == U::step_check_crc);
            restart_sent = true;
        }
        codes.append(code);
        w.commands.append(data);
    });
    using P = tcp_zul1::KM470_TCP_Protocol;
    QObject::connect(&protocol, &P::progress_bar_value_changed, [&](int v) { w.progress(v); });
    QObject::connect(&protocol, &P::firmwaring_complete, [&](bool ok, int code) {
        w.complete();
        fuzz::check(!ok || (code == 0 && restart_sent));
    });
    protocol.set_update_fw(image);
    protocol.start_update();
    for (int r = 0; r < max_records && !in.empty(); ++r) {
        const uint8_t length = in.byte();
        const QByteArray payload = in.take(length == 0xFF ? 0 : length);
        QByteArray frame = P::encode_frame(0, 0, payload);
        if (length == 0xFF)
            frame[frame.size() - 4] = char(frame.at(frame.size() - 4) ^ 0x01); // the CRC's low byte
        // The board's reply marks around the request's content.
        frame = QByteArray::fromHex("9803") + frame.mid(3, frame.size() - 6) + QByteArray::fromHex("9804");
        passed_check_in_hand = length != 0xFF && !payload.isEmpty() && payload.at(0) == 0;
        protocol.data_from_tcp_km_470_recieved(frame);
    }
    passed_check_in_hand = false;
    check_quiet_without_answers(time_passes, w.commands, [&] { return w.completes == 1; });
}

// The meter's updater reports nothing but its commands: its success is the restart command.
void headless(fuzz::Input &in, const QString &image, bool d_family, bool time_passes)
{
    FirmwareKM470Updater u;
    u.set_timer_interval(1);
    u.set_restart_wait(1);
    Watch w;
    const QByteArray restart = fw_update_command_bytes(FW_CMD_RESTART);
    QObject::connect(&u, &FirmwareKM470Updater::signal_write_data_to_tavro4, [&](const QByteArray &c) {
        if (c == restart && d_family)
            fuzz::check(w.answered.size() == 4 && uint8_t(w.answered.at(0)) == 0xD4
                        && (uint8_t(w.answered.at(3)) == 0xA0 || uint8_t(w.answered.at(3)) == 0xC0)
                        && is_passed_d_check(w.in_hand));
        else if (c == restart)
            fuzz::check(is_passed_verification(w, false));
        w.commands.append(c);
    });
    u.set_update_fw(image, d_family);
    u.start_update();
    feed(in, u, w, [&](uint8_t length) {
        w.in_hand = in.take(length & 0x7F);
        u.slot_read_data_tavro4(w.in_hand);
    });
    // Its end is a disconnect or a restart, and it has no state to ask: only the repeats count.
    check_quiet_without_answers(time_passes, w.commands, [] { return true; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensure_application();
    fuzz::Input in(data, size);
    const int kind = in.byte() % kinds;
    const bool time_passes = in.byte() & 1;
    QTemporaryDir folder;
    fuzz::check(folder.isValid());
    const QString image = folder.filePath(QStringLiteral("fw.bin"));
    {
        QFile file(image);
        const QByteArray bytes = in.take(in.u16() % 1024);
        fuzz::check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    switch (kind) {
    case talmirfix: serial(in, image, true, time_passes); break;
    case blocks: serial(in, image, false, time_passes); break;
    case tcp: tcp_updater(in, image, time_passes); break;
    case headless_plain: headless(in, image, false, time_passes); break;
    default: headless(in, image, true, time_passes); break;
    }
    return 0;
}
