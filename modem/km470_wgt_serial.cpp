// The modem board page over a serial port: AT commands one at a time, each reply parsed by the
// key of the command in flight.

#include "modem/km470_wgt.h"

#include "common/clock.h"
#include "common/constants.h"
#include "common/cp1251.h"
#include "common/prompt.h"
#include "connection/at_commands.h"
#include "modem/km470_fields_wgt.h"
#include "modem/log.h"
#include "modem/zul_info.h"

#include <QDebug>
#include <QLabel>

namespace {

// A stored command ending in '=' names a parameter: `K=` goes out as `K=?` plus the line end. One
// without the '=' goes out exactly as the table holds it, with no line end added here.
QByteArray query(int key)
{
    const QByteArray base = km470_at_commands.value(key);
    return base.endsWith('=') ? base + "?" + at_line_end : base;
}

// Adds no '=' of its own, so the table entry has to bring it; the line end is appended here.
QByteArray setting(int key, const QByteArray &value)
{
    return km470_at_commands.value(key) + value + at_line_end;
}

// CP1251 on the way out matches from_cp1251 in handle_serial_reply, so Cyrillic text survives a
// write and the read after it.
QByteArray quoted(const QString &text)
{
    return '"' + to_cp1251(text) + '"';
}

QByteArray number(long long value)
{
    return QByteArray::number(value);
}

// Says where the reply to a write holds its value: for these keys behind the '=' of the first
// line, for the others on the second line, as in a read. The range test relies on KM470_AT_USER_0
// to KM470_AT_USER_5 being numbered in order.
bool echo_valued(int key)
{
    return (key >= KM470_AT_USER_0 && key <= KM470_AT_USER_5) || key == KM470_AT_USER_17 || key == KM470_AT_USER_16
           || key == KM470_AT_USER_13;
}

// The password follows the first comma of a login line: everything after it is left out.
QByteArray without_password(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray &line : lines) {
        // For example `"user","pw"` followed by '\r' becomes `"user",***` and '\r'. Cutting at the
        // first comma hides the whole password even if it holds commas itself.
        const int comma = line.indexOf(',');
        if (comma >= 0)
            line = line.left(comma + 1) + "***" + (line.endsWith('\r') ? "\r" : "");
    }
    return lines.join('\n');
}

} // namespace

// Keys in sending order. The command in flight is included, since it leaves the queue only when
// its reply has been handled.
QList<int> KM470Wgt::pending_serial_keys() const
{
    QList<int> keys;
    for (const auto &command : serial_queue)
        keys << command.first;
    return keys;
}

// Also drops the command in flight, so a reply that still arrives finds an empty queue and is
// ignored by handle_serial_reply.
void KM470Wgt::clear_serial_queue()
{
    serial_queue.clear();
    // Over serial the wait is the queue head's: no head, nothing awaited.
    if (!tcp_mode)
        answer_timer->stop();
}

// Fills the queue without sending; read_info starts it. These queries do not depend on the board's
// version, which arrives with the reply to KM470_AT_GET_USER_9.
void KM470Wgt::queue_serial_reads()
{
    clear_serial_queue();
    for (int key : {KM470_AT_SYNCHRO, KM470_AT_GET_USER_9, KM470_AT_USER_0, KM470_AT_USER_1, KM470_AT_USER_2,
                    KM470_AT_USER_3, KM470_AT_USER_7, KM470_AT_USER_4, KM470_AT_USER_5})
        serial_queue.push_back({key, query(key)});
}

// Adds to the tail and keeps what is already queued. The tests use `version` as it stands at the
// call, so it has to be parsed first.
void KM470Wgt::append_version_bound_reads()
{
    if (version.is_above(1, 64))
        for (int key : {KM470_AT_USER_16, KM470_AT_USER_17, KM470_AT_USER_13, KM470_AT_GET_USER_12})
            serial_queue.push_back({key, query(key)});
    if (version.is_above(1, 74))
        for (int key : {KM470_AT_USER_20, KM470_AT_USER_21, KM470_AT_USER_23, KM470_AT_USER_24,
                        KM470_AT_GET_USER_14, KM470_AT_GET_USER_11, KM470_AT_USER_18})
            serial_queue.push_back({key, query(key)});
}

// Takes the key from the queue head to decide on masking, so it has to run before the head is
// popped, for the command and for its reply alike.
void KM470Wgt::log_exchange(const QByteArray &bytes, const QString &label) const
{
    const int key = serial_queue.empty() ? -1 : serial_queue.front().first;
    // These two keys carry login and password, in the write's command as well as in the read's
    // reply.
    const bool secret = key == KM470_AT_USER_1 || key == KM470_AT_USER_21;
    qCDebug(lc_modem).noquote() << app_clock().now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) << label + ":"
                                << QString::fromLatin1(secret ? without_password(bytes) : bytes);
}

// Sends the queue head and leaves it there: the head is the only record of which command the next
// reply belongs to.
void KM470Wgt::read_info()
{
    if (serial_queue.empty())
        return;
    const QByteArray &command = serial_queue.front().second;
    log_exchange(command, QStringLiteral("Send to KM-470:"));
    // An update's piece has its own wait, in the serial updater.
    if (serial_queue.front().first != KM470_AT_USER_10)
        answer_timer->start();
    // The timer is started before the signal, because handle_serial_reply discards a reply that
    // finds it stopped, even one delivered while the signal is still being handled.
    emit request_km470_data(command);
}

// Gives up the whole queue and not just the silent command. A write ends through cut_write; a read
// or a reset clears its flags here and names the command that got no answer.
void KM470Wgt::serial_answer_missing()
{
    if (serial_queue.empty())
        return;
    const int key = serial_queue.front().first;
    if (writing) {
        qCDebug(lc_modem) << "No answer to the write's serial command" << key;
        // The write's box says what the board took before it fell silent.
        cut_write(tr("Запись настроек модема ЗУЛ-1 прервана: модем не ответил."));
        return;
    }
    // A query or the reset: no value of the user's in it.
    const QString command = QString::fromLatin1(serial_queue.front().second.trimmed());
    qCDebug(lc_modem) << "No answer to serial command" << command;
    // Taken before the queue is cleared, like the command text above, because the messages below
    // still need both.
    const bool was_reset = key == KM470_AT_USER_6_OFF;
    // Left set, this flag would make the end of the next queue start a further read in
    // next_serial_request.
    resetting = false;
    read_by_button = false;
    clear_serial_queue();
    if (was_reset)
        prompt().critical(nullptr, tr("Сброс настроек"),
                          tr("Сброс настроек не выполнен: модем не ответил (команда %1).").arg(command));
    else
        prompt().critical(nullptr, tr("Чтение параметров"),
                          tr("Чтение параметров не выполнено: модем не ответил (команда %1).").arg(command));
}

// Turns the fields into commands without sending them. The values are fixed at this moment, so
// later edits in the form do not reach a write already queued.
void KM470Wgt::queue_serial_write()
{
    clear_serial_queue();
    const ExternalModuleSettings s = fields->get_settings();
    const auto add = [this](int key, const QByteArray &value) { serial_queue.push_back({key, setting(key, value)}); };
    add(KM470_AT_USER_0, quoted(s.apn));
    add(KM470_AT_USER_1, quoted(s.login) + ',' + quoted(s.password));
    add(KM470_AT_USER_2, quoted(s.host) + ',' + number(s.port));
    // The low byte is taken as signed: 1 is sent as "1", 255 as "-1".
    add(KM470_AT_USER_3, number(int8_t(s.auth_type & 0xFF)));
    add(KM470_AT_USER_7, number(int8_t(s.used_sim & 0xFF)));
    // The board numbers the networks its own way; handle_serial_reply turns the number back with
    // network_from_wire.
    add(KM470_AT_USER_4, number(network_to_wire(unsigned(s.network_type))));
    // An unset period sends no command at all, rather than a zero.
    if (s.heartbeat_period)
        add(KM470_AT_USER_5, number(*s.heartbeat_period));
    if (version.is_above(1, 64)) {
        add(KM470_AT_USER_16, number(fields->rs485_speed()));
        // Keeps the port within 16 bits: 65535 stays, 65536 would become 0.
        add(KM470_AT_USER_17, number(fields->local_port() & 0xFFFF));
        add(KM470_AT_USER_13, number(fields->client_mode_off()));
    }
    // Queued directly and not through add(), because this table entry is a finished command: a
    // value or a second line end must not follow it.
    serial_queue.push_back({KM470_AT_USER_6_ON, km470_at_commands.value(KM470_AT_USER_6_ON)});
    if (version.is_above(1, 74)) {
        const ExternalModuleSettings s2 = fields->get_sim2_settings();
        add(KM470_AT_USER_20, quoted(s2.apn));
        add(KM470_AT_USER_21, quoted(s2.login) + ',' + quoted(s2.password));
        add(KM470_AT_USER_23, number(int8_t(s2.auth_type & 0xFF)));
        add(KM470_AT_USER_24, number(network_to_wire(unsigned(s2.network_type))));
        // The speed goes out as the list index plus 10, so index 2 is sent as "12"; the reader
        // subtracts the 10 again.
        add(KM470_AT_USER_18,
            number(int8_t((fields->gate_speed_index() + 10) & 0xFF)) + ',' + number(fields->gate_ul_frequency()));
    }
}

// Describes the queue as it stands, so it gives the full plan only between queue_serial_write and
// the first reply; answered commands are already gone.
QStringList KM470Wgt::serial_write_plan() const
{
    const QString sim1 = km470_sim_name(0);
    const QString sim2 = km470_sim_name(1);
    const QMap<int, QString> names = {
        {KM470_AT_USER_0, tr("APN %1").arg(sim1)},
        {KM470_AT_USER_1, tr("логин и пароль %1").arg(sim1)},
        {KM470_AT_USER_2, tr("адрес и порт сервера")},
        {KM470_AT_USER_3, tr("тип аутентификации %1").arg(sim1)},
        {KM470_AT_USER_7, tr("используемая SIM-карта")},
        {KM470_AT_USER_4, tr("тип сети %1").arg(sim1)},
        {KM470_AT_USER_5, tr("период отправки хартбита")},
        {KM470_AT_USER_16, tr("скорость интерфейса RS485")},
        {KM470_AT_USER_17, tr("порт локального TCP сервера")},
        {KM470_AT_USER_13, tr("режим клиента")},
        {KM470_AT_USER_6_ON, tr("подтверждение настроек (AT+USER.6=1)")},
        {KM470_AT_USER_20, tr("APN %1").arg(sim2)},
        {KM470_AT_USER_21, tr("логин и пароль %1").arg(sim2)},
        {KM470_AT_USER_23, tr("тип аутентификации %1").arg(sim2)},
        {KM470_AT_USER_24, tr("тип сети %1").arg(sim2)},
        {KM470_AT_USER_18, tr("параметры ретрансляции Lumo")},
    };
    // One entry per queued command, in the same order. A key without a name is shown by its AT
    // text.
    QStringList plan;
    for (const auto &command : serial_queue)
        plan << names.value(command.first,
                            QString::fromLatin1(km470_at_commands.value(command.first).trimmed()));
    return plan;
}

// Works over serial only. The reset command replaces whatever was queued, so its reply is also the
// end of the queue.
void KM470Wgt::btn_reset_to_default_clicked()
{
    if (tcp_mode)
        return;
    clear_serial_queue();
    serial_queue.push_back({KM470_AT_USER_6_OFF, km470_at_commands.value(KM470_AT_USER_6_OFF)});
    // Makes next_serial_request read the settings again once the board has answered, so that the
    // page shows the values after the reset.
    resetting = true;
    read_info();
}

// Replies are matched by order, not by content: the key at the queue head decides how `data` is
// parsed. Each call is taken as one whole reply, after which the queue moves on.
void KM470Wgt::handle_serial_reply(const QByteArray &data)
{
    if (serial_queue.empty())
        return;
    log_exchange(data, QStringLiteral("Recieved data from KM-470:"));
    const int key = serial_queue.front().first;
    if (key != KM470_AT_USER_10) {
        // A reply after its command was given up answers nothing queued now.
        if (!answer_timer->isActive())
            return;
        answer_timer->stop();
    }
    // Returns without popping the head. The updater's next piece replaces it through
    // write_data_to_km470_on_update_fw_via_serial.
    if (key == KM470_AT_USER_10) {
        // The serial updater's answer, whole; it sends its next piece itself.
        serial_updater.slot_read_data_tavro4(data);
        return;
    }
    // Everything from the first zero byte on is dropped before decoding; without one, the whole
    // reply is used.
    const int zero = data.indexOf('\0');
    // The board's texts come back in the code page they were written in.
    const QStringList lines = from_cp1251(zero < 0 ? data : data.left(zero)).split(QStringLiteral("\r\n"));

    QString value;
    bool has_value = false;
    // Two reply shapes: a write's echo `K=5` gives "5" from behind the '=', while any other reply
    // such as `K`, line break, `5` gives "5" from its second line.
    if (writing && echo_valued(key)) {
        const QStringList parts = lines.value(0).split(QLatin1Char('='));
        has_value = parts.size() >= 2;
        value = parts.value(1);
    } else {
        has_value = lines.size() >= 2;
        value = lines.value(1);
    }
    const auto unquoted = [](QString text) { return text.remove(QLatin1Char('"')); };

    // Without a value the fields keep what they show, and the queue still moves on below.
    if (has_value) {
        switch (key) {
        case KM470_AT_USER_0: fields->set_apn(unquoted(value)); break;
        case KM470_AT_USER_20: fields->set_apn_sim2(unquoted(value)); break;
        case KM470_AT_USER_1:
        case KM470_AT_USER_21: {
            // "login","password": split between the quotes, so that a comma inside a text
            // the board holds stays in it.
            const QString v = value.trimmed();
            // With the outer quotes cut off, `"a,b","c"` is split at `","` into `a,b` and `c`. A
            // reply without quotes is split at its commas instead.
            const bool quoted = v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'));
            QStringList parts = quoted ? v.mid(1, v.size() - 2).split(QStringLiteral("\",\""))
                                       : unquoted(v).split(QLatin1Char(','));
            // The first separator ends the login and the rest belongs to the password:
            // `"a","b","c"` gives the login `a` and the password `b","c`.
            if (quoted && parts.size() > 2)
                parts = QStringList{parts.first(), parts.mid(1).join(QStringLiteral("\",\""))};
            if (parts.size() < 2)
                break;
            if (key == KM470_AT_USER_1) {
                fields->set_login(parts[0]);
                fields->set_password(parts[1]);
            } else {
                fields->set_login_sim2(parts[0]);
                fields->set_password_sim2(parts[1]);
            }
            break;
        }
        case KM470_AT_USER_2: {
            const QStringList parts = value.split(QLatin1Char(','));
            if (parts.size() >= 2) {
                fields->set_host(unquoted(parts[0]));
                fields->set_port(parts[1]);
            }
            break;
        }
        case KM470_AT_USER_3: fields->set_auth_type(int(value.toUInt())); break;
        case KM470_AT_USER_23: fields->set_auth_type_sim2(int(value.toUInt())); break;
        case KM470_AT_USER_4: fields->set_network_type(network_from_wire(value.toUInt())); break;
        case KM470_AT_USER_24: fields->set_network_type_sim2(network_from_wire(value.toUInt())); break;
        case KM470_AT_USER_7: fields->set_used_sim(int(value.toUInt())); break;
        case KM470_AT_USER_5: fields->set_heartbeat_period(uint16_t(value.toUInt())); break;
        case KM470_AT_GET_USER_9:
            version_text->setText(value);
            parse_firmware_version(value);
            update_fw_button_state();
            break;
        case KM470_AT_USER_17: fields->set_local_port(uint16_t(value.toUInt())); break;
        case KM470_AT_USER_16: fields->set_rs485_speed(value.toInt()); break;
        case KM470_AT_GET_USER_12: {
            const QStringList parts = value.split(QLatin1Char(','));
            // A shorter reply leaves the whole panel as it was, so values of two replies are never
            // mixed.
            if (parts.size() >= 4) {
                info->set_rssi(parts[0]);
                info->set_iccid(parts[1]);
                info->set_imei(parts[2]);
                info->set_ip(parts[3]);
            }
            break;
        }
        case KM470_AT_USER_13: fields->set_client_mode_off(value.toInt()); break;
        case KM470_AT_GET_USER_14: {
            const uint8_t code = uint8_t(value.toUInt());
            // An unknown code keeps the present frequency range.
            if (frequency_range_codes.contains(code))
                set_frequency_range(FrequencyRangeCountry(frequency_range_codes.value(code)));
            break;
        }
        case KM470_AT_GET_USER_11: set_zul_number(value.toUInt()); break;
        case KM470_AT_USER_18: {
            const QStringList parts = value.split(QLatin1Char(','));
            if (parts.size() < 2)
                break;
            // Undoes the 10 added by queue_serial_write: "12" gives index 2. A number below 10
            // wraps round, "9" to 255, and is then turned away by the size test.
            const uint8_t index = uint8_t(parts[0].toInt() - 10);
            if (index < KM470_GATE_SPEED_NAMES.size())
                fields->set_gate_speed_index(index);
            fields->set_gate_ul_frequency(parts[1].toUInt());
            break;
        }
        default: break;
        }
    }
    // Reached also when a value was missing or too short: the breaks above leave only the switch,
    // so one odd reply does not stall the queue.
    next_serial_request();
}

// Drops the answered command and sends the next one. With none left it closes the job: a write is
// reported as done, otherwise the firmware offer is checked if it is enabled.
void KM470Wgt::next_serial_request()
{
    if (!serial_queue.empty()) {
        serial_queue.pop_front();
        if (!serial_queue.empty()) {
            read_info();
            return;
        }
    }
    if (writing) {
        finish_write(tr("Запись выполнена"));
        prompt().information(nullptr, tr("Запись параметров"), tr("Запись параметров завершена успешно."));
    } else if (fw_control->offer_enabled())
        fw_control->check_firmware_updates();
    read_by_button = false;
    set_writing(false);
    // The flag is cleared before the new read starts; otherwise the end of that read would start
    // another one, without end.
    if (resetting) {
        resetting = false;
        read_km470_info();
    }
}

// Each piece replaces the queue, so it is always the head. Its key keeps read_info from starting
// the page's timer and sends the reply to the serial updater. The bytes go out as given, without
// quotes or recoding.
void KM470Wgt::write_data_to_km470_on_update_fw_via_serial(QByteArray data)
{
    clear_serial_queue();
    serial_queue.push_back(
        {KM470_AT_USER_10, km470_at_commands.value(KM470_AT_USER_10) + data + at_line_end});
    read_info();
}
