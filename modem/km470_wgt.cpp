/*
 * Drives the modem board page as a chain of single exchanges: a button or caller fills a queue,
 * the request at its head is sent, and the reply to it sends the next. Over TCP, bytes go through
 * the protocol object, whose record signals fill the form before its reply_handled signal moves
 * tcp_queue on; over serial they go to handle_serial_reply. The writing flag decides whether a
 * reply advances a write or a read. The answer timer marks a request in flight, so each way of
 * ending an exchange has to stop it and empty the queue together.
 */
#include "modem/km470_wgt.h"

#include "common/byte_order.h"
#include "common/constants.h"
#include "common/cp1251.h"
#include "common/prompt.h"
#include "common/write_cut.h"
#include "modem/km470_fields_wgt.h"
#include "modem/log.h"
#include "modem/zul_info.h"

#include <QDebug>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Packs one SIM's settings for a write over TCP: the authorization byte, the network byte, then
// APN, login and password, each closed by a zero byte. PAP, LTE, the APN "internet" and no login
// or password give 00 02, eight letters and three zero bytes, 13 bytes in all. An empty text still
// adds its zero, which keeps the later texts in their places.
QByteArray sim_block(const ExternalModuleSettings &s)
{
    QByteArray data;
    data += char(s.auth_type & 0xFF);
    data += char(network_to_wire(unsigned(s.network_type)));
    for (const QString &text : {s.apn, s.login, s.password}) {
        data += to_cp1251(text);
        data += '\0';
    }
    return data;
}

// Each code other than the two SIM ones gets the general name, including the 0 that tcp_write_step
// passes when its queue is empty.
QString request_name(int code)
{
    switch (code) {
    case RequestSim1Settings: return km470_sim_name(0);
    case RequestSim2Settings: return km470_sim_name(1);
    default: return KM470Wgt::tr("настройки модема");
    }
}

} // namespace

KM470Wgt::KM470Wgt(QWidget *parent)
    : QWidget(parent), version_text(new QLabel(this)), frequency_range_text(new QLabel(this)),
      serial_number_text(new QLabel(this))
{
    answer_timer = new QTimer(this);
    answer_timer->setSingleShot(true);
    answer_timer->setInterval(default_answer_timeout_ms);
    // The mode is looked at when the timer fires, not when it starts, so one timer serves both
    // links.
    connect(answer_timer, &QTimer::timeout, this,
            [this] { tcp_mode ? tcp_answer_missing() : serial_answer_missing(); });
    btn_write = new QPushButton(tr("Записать"), this);
    btn_reset = new QPushButton(tr("Сброс настроек"), this);
    btn_read = new QPushButton(tr("Считать"), this);
    connect(btn_write, &QPushButton::clicked, this, &KM470Wgt::btn_write_clicked);
    connect(btn_reset, &QPushButton::clicked, this, &KM470Wgt::btn_reset_to_default_clicked);
    connect(btn_read, &QPushButton::clicked, this, &KM470Wgt::read_km470_info);

    protocol = new tcp_zul1::KM470_TCP_Protocol(this);
    using P = tcp_zul1::KM470_TCP_Protocol;
    // The protocol never touches the socket: its finished frames leave through the page's own
    // request_km470_data signal, for whoever owns the connection.
    connect(protocol, &P::send_to_tcp_km470, this, &KM470Wgt::request_km470_data);
    connect(protocol, &P::device_info_recieved, this, &KM470Wgt::set_device_info);
    connect(protocol, &P::sim_settings_recieved, this, &KM470Wgt::set_sim_settings);
    connect(protocol, &P::lumo_params_recieved, this, &KM470Wgt::set_lumo_params);
    connect(protocol, &P::zul_module_state_recieved, this, &KM470Wgt::set_zul_module_state);
    connect(protocol, &P::zul_number_recieved, this, &KM470Wgt::set_zul_number);
    connect(protocol, &P::frequency_range_recieved, this, &KM470Wgt::set_frequency_range);
    connect(protocol, &P::reply_handled, this, &KM470Wgt::tcp_reply_handled);
    fw_control = new Zul_Update_Control(this);
    connect_firmware_update();

    info = new ZUL_Info(this);
    fields = new KM470FieldsWgt(this);

    auto *layout = new QVBoxLayout(this);
    const auto add_form = [&](const QString &caption, QLabel *value) {
        auto *form = new QFormLayout;
        form->addRow(caption, value);
        layout->addLayout(form);
    };
    add_form(tr("Версия прошивки:"), version_text);
    add_form(tr("Частотный диапазон:"), frequency_range_text);
    add_form(tr("Заводской номер ЗУЛ:"), serial_number_text);
    auto *middle = new QHBoxLayout;
    middle->addWidget(fields);
    middle->addWidget(info);
    middle->addStretch();
    layout->addLayout(middle);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btn_write);
    buttons->addWidget(btn_reset);
    buttons->addWidget(btn_read);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
}

void KM470Wgt::set_tcp_mode(bool tcp)
{
    // The update control must follow the same link as the page. The reset button is offered for
    // the serial link alone, under the same condition as in set_writing, so that neither method
    // turns on what the other turned off.
    tcp_mode = tcp;
    fw_control->set_tcp_mode(tcp);
    btn_reset->setEnabled(!tcp_mode && !writing);
}

void KM470Wgt::set_answer_timeout(int ms)
{
    // Takes milliseconds and holds for later waits too, because send_tcp starts the timer without
    // giving an interval of its own.
    answer_timer->setInterval(ms);
}

bool KM470Wgt::waits_for_answer() const
{
    // An active timer is the page's sign that a request is in flight; tcp_reply_handled relies on
    // the same sign to drop late replies.
    return answer_timer->isActive();
}

void KM470Wgt::km470_connected()
{
    qCDebug(lc_modem) << "KM470 connected";
    connected = true;
}

void KM470Wgt::km470_disconnected()
{
    qCDebug(lc_modem) << "KM470 disconnected";
    // This has to come before the queues are emptied and before cut_by_user is cleared: cut_write
    // counts the unanswered requests from the queue, and the flag picks the cause that is shown.
    if (writing)
        cut_write(cut_by_user
                      ? tr("Запись настроек модема ЗУЛ-1 прервана: соединение отключено пользователем.")
                      : tr("Запись настроек модема ЗУЛ-1 прервана: нет связи с модемом."));
    cut_by_user = false;
    set_writing(false);
    connected = false;
    answer_timer->stop();
    // A board that comes back must not get the rest of an update it no longer runs.
    stop_updaters();
    fw_control->board_disconnected();
    clear_serial_queue();
    clear_tcp_queue();
    tcp_write_data.clear();
    // A reply cut off by the disconnection must not run into the next link's first reply.
    protocol->reset_decoder();
    clear_page();
}

QString KM470Wgt::running_write_name() const
{
    return writing ? tr("настройки модема ЗУЛ-1") : QString();
}

void KM470Wgt::user_disconnecting()
{
    // Marked only while a write runs. The flag is cleared again by km470_disconnected and by
    // start_write, so an old mark cannot blame the user for a later loss of the link.
    cut_by_user = writing;
}

void KM470Wgt::stop_write()
{
    if (!writing)
        return;
    qCDebug(lc_modem) << "Write stopped by the user";
    cut_write(tr("Запись настроек модема ЗУЛ-1 остановлена."));
}

// Call it with the queue already filled and before the first request goes out, so that the first
// reply finds the writing flag set. The plan needs one name for each queued request, in queue
// order, because cut_write matches the two by count.
void KM470Wgt::start_write(const QStringList &plan)
{
    set_writing(true);
    cut_by_user = false;
    write_plan = plan;
}

void KM470Wgt::set_writing(bool on)
{
    writing = on;
    // No read or reset replaces a write whose commands are still going out.
    btn_read->setEnabled(!on);
    btn_write->setEnabled(!on);
    btn_reset->setEnabled(!on && !tcp_mode);
}

// Ends a write whatever its outcome: buttons back on, plan dropped, status line told. Queues,
// timer and resetting are left to the caller.
void KM470Wgt::finish_write(const QString &status)
{
    set_writing(false);
    write_plan.clear();
    emit signal_write_status(status);
}

void KM470Wgt::cut_write(const QString &cause)
{
    // The command or request at the head of the queue is on the line; those before it were
    // answered.
    const int left = int(tcp_mode ? tcp_queue.size() : serial_queue.size());
    // The plan's length minus what is still queued is the number of answered requests. With three
    // planned over TCP and two left, one was answered: SIM 1 was taken, SIM 2 is without an answer
    // and the board settings were not sent. It must be worked out before the queues are cleared
    // and finish_write empties the plan.
    const WriteCut cut = write_cut_of_plan(write_plan, int(write_plan.size()) - left);
    QStringList text{cause};
    if (!cut.taken.isEmpty())
        text << tr("Модем принял: %1.").arg(cut.taken.join(QStringLiteral(", ")));
    if (!cut.unanswered.isEmpty())
        text << tr("Без ответа модема осталась запись: %1; модем мог её принять.").arg(cut.unanswered);
    if (!cut.unsent.isEmpty())
        text << tr("Не записано: %1.").arg(cut.unsent.join(QStringLiteral(", ")));
    text << tr("Модем может хранить часть записанного. Считайте настройки, чтобы увидеть, что в нём.");
    resetting = false;
    answer_timer->stop();
    clear_serial_queue();
    clear_tcp_queue();
    tcp_write_data.clear();
    finish_write(tr("Запись прервана"));
    const QString message = text.join(QLatin1Char('\n'));
    qCDebug(lc_modem).noquote() << QString(message).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // After the disconnect or the stop that cut it has run its course.
    QTimer::singleShot(0, this, [message] { prompt().warning(nullptr, tr("Запись параметров"), message); });
}

// Unlike cut_write, it shows no box and emits no status, as the window is already closing on the
// user's word.
void KM470Wgt::end_write_cut()
{
    if (!writing)
        return;
    qCDebug(lc_modem) << "Write ended by the window's close";
    set_writing(false);
    resetting = false;
    answer_timer->stop();
    clear_serial_queue();
    clear_tcp_queue();
    tcp_write_data.clear();
}

void KM470Wgt::end_update_cut()
{
    if (!is_updating())
        return;
    qCDebug(lc_modem) << "Firmware update ended by the window's close";
    stop_updaters();
    clear_serial_queue();
}

// Both updaters are stopped whatever the link is, so callers need not know which of them was
// running.
void KM470Wgt::stop_updaters()
{
    serial_updater.stop_update();
    protocol->firmware_updater()->stop_update();
}

void KM470Wgt::clear_page()
{
    version_text->clear();
    frequency_range_text->clear();
    serial_number_text->clear();
    fields->clear_fields();
    info->clear_all();
    emit clear_fw_update_log();
}

void KM470Wgt::read_km470_info()
{
    // sender() is the read button only when its click started this slot. In the read that follows
    // a write over TCP, the sender is the protocol object, so the cast gives null. The answer is
    // kept until the last reply, when it goes to the update control.
    read_by_button = qobject_cast<QPushButton *>(sender()) != nullptr;
    // A read replaces whatever exchange ran: its replies are read replies, never write ones,
    // and a replaced reset asks for no second read.
    set_writing(false);
    resetting = false;
    if (tcp_mode) {
        queue_tcp_reads();
        send_tcp_read_request();
    } else {
        queue_serial_reads();
        read_info();
    }
}

void KM470Wgt::set_zul_number(uint32_t zul_num)
{
    serial_number_text->setText(QString::number(zul_num));
}

void KM470Wgt::set_frequency_range(FrequencyRangeCountry range)
{
    if (frequency_range_names.contains(range))
        frequency_range_text->setText(frequency_range_names.value(range));
    // The new plan's list replaces the old one; the board's frequency stays chosen when the
    // plan has it, so that a later write does not send the list's first item instead.
    const uint32_t chosen = fields->gate_ul_frequency();
    fields->set_gate_freq_range(range);
    if (chosen != 0)
        fields->set_gate_ul_frequency(chosen);
}

void KM470Wgt::set_device_info(tcp_zul1::CDeviceInfo dev_info)
{
    const QString text = QString::fromUtf8(dev_info.version_text);
    version_text->setText(text);
    parse_firmware_version(text);
    // Must follow the parsing, because the button's state is taken from the version just stored.
    update_fw_button_state();
}

void KM470Wgt::set_sim_settings(KM470_TCP_Requests sim, QString apn, QString login, QString password,
                                SIM_Authorization_Type auth_type, Mobile_Network_Types_for_4G_2G_Lumo network_type)
{
    fields->set_sim_settings(sim, apn, login, password, auth_type, network_type);
}

void KM470Wgt::set_lumo_params(Lumo_Parameters params)
{
    fields->set_host(params.server_address);
    fields->set_port(QString::number(params.server_port));
    fields->set_used_sim(params.used_sim);
    fields->set_local_port(params.local_tcp_port);
    fields->set_rs485_speed(params.rs485_speed);
    fields->set_heartbeat_period(params.heartbeat_period);
    fields->set_client_mode_off(params.client_mode_off);
    // In a TCP read the board settings are answered before the frequency range, so
    // set_frequency_range later carries the frequency chosen here over to the new list.
    fields->set_gate_ul_frequency(params.ul_frequency);
    fields->set_gate_speed_index(params.rate_index);
}

void KM470Wgt::set_zul_module_state(ZUL_Module_State st)
{
    info->set_rssi(st.rssi);
    info->set_iccid(st.iccid);
    info->set_imei(st.imei);
    info->set_ip(st.ip);
}

// Takes the third space-separated word, drops its first character and splits it at the dots: a
// third word of "v1.75" gives major 1 and minor 75. A text with fewer than three words, or without
// a dot in the third, leaves the stored version as it was. A part that is not a number becomes 0,
// as toInt returns on failure.
void KM470Wgt::parse_firmware_version(const QString &text)
{
    const QStringList words = text.split(QLatin1Char(' '));
    if (words.size() < 3)
        return;
    const QStringList numbers = words[2].split(QLatin1Char('.'));
    if (numbers.size() < 2)
        return;
    version.major = int16_t(numbers[0].mid(1).toInt());
    version.minor = int16_t(numbers[1].toInt());
    fields->set_version_communication_soft(version);
    fw_generation = version.major;
    fw_control->set_board(version, fw_generation);
    if (!tcp_mode) {
        append_version_bound_reads();
    } else if (version.is_above(1, 74)) {
        // Boards from 1.75 on get two more reads. They are added while the device info request is
        // still at the head of the queue, since the records of a reply are handled before
        // reply_handled pops it, so they run after the reads already queued.
        tcp_queue.push_back(RequestFrequencyRange);
        tcp_queue.push_back(RequestSerialNumber);
    }
}

void KM470Wgt::update_fw_button_state()
{
    emit sgn_enable_update_fw_button(version.is_above(1, 59));
}

void KM470Wgt::btn_write_clicked()
{
    if (!tcp_mode) {
        if (!refuse_unwritable_texts())
            return;
        // The plan is made from the queued write, so the queue must be filled first; read_info
        // then sends its first command.
        queue_serial_write();
        start_write(serial_write_plan());
        read_info();
        return;
    }
    if (!version.is_above(1, 74)) {
        prompt().critical(nullptr, tr("Ошибка"),
                          tr("Запись настроек через TCP-соединение возможна только для прошивок начиная с 1.75 и "
                             "позднее."));
        return;
    }
    // Both checks run before the queue is touched, so a refused write changes nothing in it and
    // sends nothing.
    if (!refuse_unwritable_texts() || !build_tcp_write_data())
        return;
    clear_tcp_queue();
    QStringList plan;
    // Queue and plan grow together, one name per request, which cut_write needs to tell what the
    // board took.
    for (int code : {RequestSim1Settings, RequestSim2Settings, RequestBoardSettings}) {
        tcp_queue.push_back(code);
        plan << request_name(code);
    }
    start_write(plan);
    read_info_tcp();
}

// Returns true when the texts can be written, and false after a box naming the first field that
// cannot, so callers go on only on true. An empty text passes.
bool KM470Wgt::refuse_unwritable_texts()
{
    // The SIM 2 texts are checked from version 1.75 on; for older boards the form's SIM 2 fields
    // cannot hold up a write.
    const bool sim2 = version.is_above(1, 74);
    const ExternalModuleSettings s1 = fields->get_settings();
    const ExternalModuleSettings s2 = fields->get_sim2_settings();
    const QString sim1_name = km470_sim_name(0);
    const QString sim2_name = km470_sim_name(1);
    QList<QPair<QString, QString>> texts = {
        {tr("APN") + " " + sim1_name, s1.apn},
        {tr("Логин") + " " + sim1_name, s1.login},
        {tr("Пароль") + " " + sim1_name, s1.password},
        {tr("Адрес"), s1.host},
    };
    if (sim2)
        texts += {{tr("APN") + " " + sim2_name, s2.apn},
                  {tr("Логин") + " " + sim2_name, s2.login},
                  {tr("Пароль") + " " + sim2_name, s2.password}};
    // The serial link writes a SIM text as a quoted AT argument: a quote or a comma in it
    // would end the text early and shift what follows.
    const int host_field = 3;
    if (!tcp_mode) {
        for (int i = 0; i < texts.size(); ++i) {
            const bool sim = i != host_field;
            const QString &text = texts.at(i).second;
            if (sim && (text.contains(QLatin1Char('"')) || text.contains(QLatin1Char(',')))) {
                prompt().critical(nullptr, tr("Ошибка"),
                                  tr("Поле \"%1\" содержит кавычку или запятую, которые нельзя передать по "
                                     "последовательному порту. Запись не выполнена.")
                                      .arg(texts.at(i).first));
                return false;
            }
        }
    }
    for (const auto &field : texts) {
        // This runs for both links. Over TCP a zero character inside an APN would close it early
        // in sim_block and push the rest of it into the login; it falls into this category, like a
        // tab or a line break.
        for (QChar c : field.second) {
            if (c.category() != QChar::Other_Control)
                continue;
            prompt().critical(nullptr, tr("Ошибка"),
                              tr("Поле \"%1\" содержит управляющий символ. Запись не выполнена.").arg(field.first));
            return false;
        }
        // The board keeps Windows-1251 text: a character outside it would be stored as '?'.
        bool representable = true;
        to_cp1251(field.second, &representable);
        if (!representable) {
            prompt().critical(nullptr, tr("Ошибка"),
                              tr("Поле \"%1\" содержит символ, которого нет в кодировке Windows-1251. "
                                 "Запись не выполнена.").arg(field.first));
            return false;
        }
    }
    return true;
}

// --- TCP exchange ---

void KM470Wgt::clear_tcp_queue()
{
    tcp_queue.clear();
}

void KM470Wgt::queue_tcp_reads()
{
    clear_tcp_queue();
    // Device info comes first because the version in its reply decides whether
    // parse_firmware_version adds further reads.
    for (int code : {RequestDeviceInfo, RequestSim1Settings, RequestSim2Settings, RequestBoardSettings,
                     RequestModuleState})
        tcp_queue.push_back(code);
}

void KM470Wgt::send_tcp_read_request()
{
    // The request stays at the head while it is in flight and is popped by tcp_read_step once
    // answered. It goes out without data, which makes it a read for the board.
    if (!tcp_queue.empty())
        send_tcp(tcp_queue.front());
}

void KM470Wgt::send_tcp(int code, const QByteArray &data)
{
    // Started before the request is sent: tcp_reply_handled drops a reply that finds the timer
    // stopped, so even one arriving during the send has to find it running. Starting it again
    // gives each request the full wait.
    answer_timer->start();
    protocol->send_request(KM470_TCP_Requests(code), data);
}

void KM470Wgt::tcp_answer_missing()
{
    if (tcp_queue.empty())
        return;
    // The code and the writing flag are copied first, as the cleanup below clears both and the box
    // still needs them. The box comes last, so that a new exchange begun while it is open meets a
    // settled page.
    const int code = tcp_queue.front();
    const bool was_writing = writing;
    qCDebug(lc_modem) << "No answer to TCP request" << code;
    if (was_writing)
        finish_write(tr("Запись не выполнена"));
    resetting = false;
    read_by_button = false;
    clear_tcp_queue();
    tcp_write_data.clear();
    // A reply cut off by the silence must not run into the next request's reply.
    protocol->reset_decoder();
    if (was_writing)
        prompt().critical(nullptr, tr("Запись параметров"),
                          tr("Запись параметров не выполнена: %1 (запрос %2), нет ответа.")
                              .arg(request_name(code))
                              .arg(code));
    else
        prompt().critical(nullptr, tr("Чтение параметров"),
                          tr("Чтение параметров не выполнено: модем не ответил (запрос %1).").arg(code));
}

// Fills tcp_write_data with one block per request code, from the form as it stands now, so edits
// made while the write runs do not mix into it. Returns false without changing the stored blocks
// when the heartbeat period is empty; this check is also what allows the dereference further down.
bool KM470Wgt::build_tcp_write_data()
{
    const ExternalModuleSettings s = fields->get_settings();
    if (!s.heartbeat_period) {
        prompt().critical(nullptr, tr("Ошибка"), tr("Введите значение периода отправки хартбита"));
        return false;
    }
    tcp_write_data.clear();
    tcp_write_data[RequestSim1Settings] = sim_block(s);
    tcp_write_data[RequestSim2Settings] = sim_block(fields->get_sim2_settings());
    // Four single bytes, then the frequency as two 16-bit halves, the local port, the heartbeat
    // period and the server port: 14 bytes in a fixed order. The address follows without a closing
    // zero, so its end is the end of the data and it must stay last.
    QByteArray board;
    board += char(s.used_sim & 0xFF);
    board += char(fields->client_mode_off() & 0xFF);
    board += char(fields->rs485_speed() & 0xFF);
    // The speed travels as its list index plus 10, so index 0 is sent as 10 and index 3 as 13.
    board += char((fields->gate_speed_index() + 10) & 0xFF);
    const uint32_t hz = fields->gate_ul_frequency();
    // High half first: 868900000 Hz is 0x33CA5CA0 and goes out as 0x33CA, then 0x5CA0.
    append_be(board, hz >> 16, 2);
    append_be(board, hz & 0xFFFF, 2);
    append_be(board, fields->local_port() & 0xFFFF, 2);
    append_be(board, *s.heartbeat_period, 2);
    append_be(board, s.port, 2);
    board += to_cp1251(s.host);
    tcp_write_data[RequestBoardSettings] = board;
    return true;
}

// Sends the write request at the head of the queue with its prepared block; the name does not say
// so, but it reads nothing. A request without data would be taken by the board as a read of the
// same settings, hence the check. The blocks from build_tcp_write_data are never empty: a SIM
// block with three empty texts still has 5 bytes.
void KM470Wgt::read_info_tcp()
{
    if (tcp_queue.empty())
        return;
    const QByteArray data = tcp_write_data.value(tcp_queue.front());
    if (!data.isEmpty())
        send_tcp(tcp_queue.front(), data);
}

void KM470Wgt::tcp_reply_handled(bool good, int result)
{
    if (!tcp_mode)
        return;
    // Update replies belong to the TCP updater, also the restart's that comes after its end.
    const bool update_reply = fw_control->updating() || protocol->is_update_request(protocol->last_request());
    if (!writing && update_reply)
        return;
    // A reply after its request was given up is not the answer to anything queued now.
    if (!answer_timer->isActive())
        return;
    answer_timer->stop();
    if (writing)
        tcp_write_step(good, result);
    else
        tcp_read_step();
}

// Moves a read on after a reply, whether that reply was good or not, since neither the check nor
// the result code is passed in. Reads added by the reply just handled are already in the queue, so
// the read counts as finished only after them.
void KM470Wgt::tcp_read_step()
{
    if (!connected)
        return;
    if (!tcp_queue.empty()) {
        tcp_queue.pop_front();
        if (!tcp_queue.empty()) {
            send_tcp_read_request();
            return;
        }
    }
    fw_control->read_finished(read_by_button);
    read_by_button = false;
}

void KM470Wgt::tcp_write_step(bool good, int result)
{
    // Copied before the queue is cleared, for the text of the box. The head is popped only after a
    // good reply with result 0, which is why cut_write can count a request in flight as
    // unanswered.
    const int code = tcp_queue.empty() ? 0 : tcp_queue.front();
    if (!good || result != 0) {
        // The write ends here: what the board did not take must not look written.
        finish_write(tr("Запись не выполнена"));
        clear_tcp_queue();
        tcp_write_data.clear();
        const QString text =
            good ? tr("Запись параметров не выполнена: %1 (запрос %2), код ответа %3.")
                       .arg(request_name(code))
                       .arg(code)
                       .arg(result)
                 : tr("Запись параметров не выполнена: %1 (запрос %2), ответ поврежден.")
                       .arg(request_name(code))
                       .arg(code);
        prompt().critical(nullptr, tr("Запись параметров"), text);
        return;
    }
    if (!tcp_queue.empty()) {
        tcp_queue.pop_front();
        if (!tcp_queue.empty()) {
            read_info_tcp();
            return;
        }
    }
    tcp_write_data.clear();
    finish_write(tr("Запись выполнена"));
    prompt().information(nullptr, tr("Запись параметров"), tr("Запись параметров завершена успешно."));
    // The flag is cleared before the read starts, so this read follows a reset once. It shows what
    // the board now holds and does not count as asked for by the button.
    if (resetting) {
        resetting = false;
        read_km470_info();
    }
}

void KM470Wgt::data_from_km470_read(QByteArray data)
{
    // The mode alone decides who gets the bytes. A TCP chunk may hold part of a reply or several,
    // and the protocol object reassembles them before the page hears of any.
    if (tcp_mode)
        protocol->data_from_tcp_km_470_recieved(data);
    else
        handle_serial_reply(data);
}
