// The writes of the load control and IEC 104 pages: relay switching and mode, the disconnect
// limiters, the cover option, the relay timers, the position-control chain, the power limiter
// commands the page builds itself, and the telemechanics records.

#include "pages/settings/widget_meter_settings.h"

#include "pages/control/control_power_commands.h"
#include "pages/control/iec_settings_wgt.h"
#include "pages/control/widget_control_power.h"
#include "common/prompt.h"
#include "pages/settings/log.h"
#include "pages/settings/tavro4_commands.h"

#include <vector>

namespace {

// The DLMS link encodes a value by its variant type: char an integer, signed char an enum,
// ushort a long-unsigned, uint a double-long-unsigned.
QVariant integer8(int value)
{
    return QVariant::fromValue(char(int8_t(value)));
}

QVariant enum8(int value)
{
    return QVariant::fromValue<signed char>(static_cast<signed char>(int8_t(uint8_t(value & 0xFF))));
}

QVariant unsigned16(int value)
{
    return QVariant::fromValue(ushort(uint16_t(value)));
}

QVariant unsigned32(int value)
{
    return QVariant::fromValue(uint(uint32_t(value)));
}

meter_settings::WritingDataItem makers_write(Info_Requesting_Data kind, const QByteArray &command)
{
    return {command, REQUEST_WRITE, true, kind};
}

meter_settings::SpodesWritingItem dlms_write(Info_Requesting_Data kind, const QVariant &value)
{
    return {0, value, REQUEST_WRITE, kind};
}

// The relay's control mode through the tunnel: ED, the short code of 0.0.96.3.10.255,
// attribute 4, the type tag of an unsigned byte and the mode.
QByteArray relay_mode_command(int mode)
{
    QByteArray bytes = tavro4_command(relay_work_mode);
    bytes.append(char(0x11));
    bytes.append(char(uint8_t(mode & 0xFF)));
    return bytes;
}

} // namespace

void widget_meter_settings::wire_control_pages()
{
    Widget_Control_Power *p = control_power;
    connect(p, &Widget_Control_Power::signal_write_data_, this,
            &widget_meter_settings::send_request_on_buttons_control_power);
    connect(p, &Widget_Control_Power::signal_disable_relay, this, &widget_meter_settings::disable_relay);
    connect(p, &Widget_Control_Power::signal_enable_relay, this, &widget_meter_settings::enable_relay);
    connect(p, &Widget_Control_Power::signal_write_relay_work_mode, this,
            &widget_meter_settings::write_relay_work_mode);
    connect(p, &Widget_Control_Power::sgn_write_shedulers, this, &widget_meter_settings::write_relay_schedulers);
    connect(p, &Widget_Control_Power::sgn_write_chain_relay_control, this,
            &widget_meter_settings::write_chain_relay_control);
#define CONTROL_LIMITER_WIRE(name, signal_name) \
    connect(p, &Widget_Control_Power::Write##signal_name, this, &widget_meter_settings::btnWrite##signal_name);
    CONTROL_POWER_LIMITERS(CONTROL_LIMITER_WIRE)
#undef CONTROL_LIMITER_WIRE
    connect(p, &Widget_Control_Power::WriteTerminalBlockparams, this,
            &widget_meter_settings::btnWriteTerminalBlockparams);
    connect(iec104, &IEC_Settings_Wgt::write_IEC_params, this, &widget_meter_settings::write_iec_params);
}

#define CONTROL_LIMITER_SLOT(name, signal_name) \
    void widget_meter_settings::btnWrite##signal_name() { write_limiter(name); }
CONTROL_POWER_LIMITERS(CONTROL_LIMITER_SLOT)
#undef CONTROL_LIMITER_SLOT

void widget_meter_settings::write_limiter(Info_Requesting_Data kind)
{
    using Getter = int (Widget_Control_Power::*)() const;
    static const Getter getters[] = {
#define CONTROL_LIMITER_GETTER(name, signal_name) &Widget_Control_Power::name,
        CONTROL_POWER_LIMITERS(CONTROL_LIMITER_GETTER)
#undef CONTROL_LIMITER_GETTER
    };
    const int index = int(kind) - int(current_active_threshold);
    const int value = (control_power->*getters[index])();
    // Each limiter has its threshold first, then the two times.
    const QVariant typed = index % 3 == 0 ? unsigned16(value) : unsigned32(value);
    write_via_dlms({dlms_write(kind, typed)}, false);
}

void widget_meter_settings::btnWriteTerminalBlockparams()
{
    const int option = control_power->terminal_block_mode();
    if (option < 0 || option > 4) {
        qCDebug(lc_pages_settings) << "No cover option to write:" << option;
        return;
    }
    const TerminalBlockValues values = terminal_block_values(option);
    std::vector<SpodesWritingItem> entries{dlms_write(filter_event_disable_relay, unsigned32(values.filter_value))};
    if (values.monitor_first)
        entries.push_back(dlms_write(relay_event_monitor, QVariantList{unsigned32(*values.monitor_first)}));
    write_via_dlms(entries, false);
}

// What every relay command does first; the relay's read-back follows its write or method.
void widget_meter_settings::prepare_relay_exchange()
{
    requesting = true;
    start_progress(30);
    emit signal_stop_keep_alive();
    emit signal_disable_tab_kn(true, 1);
}

void widget_meter_settings::enable_relay()
{
    clear_current_writing_data();
    clear_writing_queue_for_spodes();
    prepare_relay_exchange();
    if (connection_type == CONNECTION_VAVOZ4_TYPE2 && meter_detected) {
        // Through the radio modem the maker's relay goes on by its mode: 0 first, then the
        // chosen one; the answer to the first mode write is not shown. Another maker's meter
        // takes the disconnect control's method on every line.
        relay_enabling = true;
        current_writing_data.push_back(makers_write(relay_work_mode, relay_mode_command(0)));
        current_writing_data.push_back(
            makers_write(relay_work_mode, relay_mode_command(control_power->relay_work_mode())));
        current_writing_data.push_back(makers_write(relay_state, tavro4_command(relay_state)));
        const WritingDataItem &head = current_writing_data.front();
        send_data(head.info, head.request_type, head.data, head.through_tavro4);
        return;
    }
    call_relay_method(2);
}

void widget_meter_settings::disable_relay()
{
    clear_writing_queue_for_spodes();
    prepare_relay_exchange();
    call_relay_method(1);
}

// Method 1 (remote disconnect) or 2 (remote reconnect) of the disconnect control with an
// integer 0, the state read once it is done; a read pending for another group is dropped.
void widget_meter_settings::call_relay_method(int method)
{
    clear_queue_requests();
    queue_requests.push_back({relay_control_state, false});
    writing_queue_for_spodes1.push_back(SpodesWritingItem{method, integer8(0), REQUEST_METHOD, relay_control_state});
    send_spodes_head();
}

void widget_meter_settings::write_relay_work_mode()
{
    clear_current_writing_data();
    clear_writing_queue_for_spodes();
    clear_queue_requests();
    prepare_relay_exchange();
    // The meter's code (0-7, 129-134) as one signed byte of the mode's enum.
    writing_queue_for_spodes1.push_back(dlms_write(relay_control_mode, enum8(control_power->relay_work_mode())));
    queue_requests.push_back({relay_control_mode, false});
    send_spodes_head();
}

void widget_meter_settings::write_relay_schedulers()
{
    clear_current_writing_data();
    for (const SchedulerParams &p : control_power->changed_schedulers()) {
        const QByteArray command = scheduler_write_command(p);
        if (command.isEmpty())
            continue; // a box gives 1 to 4; nothing else has a command
        current_writing_data.push_back(makers_write(Info_Requesting_Data(80 + p.index), command));
    }
    if (current_writing_data.empty())
        return;
    update_write_progress_step();
    start_progress(progress_step);
    const WritingDataItem &head = current_writing_data.front();
    send_data(head.info, head.request_type, head.data, head.through_tavro4);
}

void widget_meter_settings::write_chain_relay_control()
{
    QByteArray command = tavro4_command(chain_relay_control);
    command.append(char(uint8_t(control_power->chain_relay_control())));
    command.append(char(0));
    write_makers_command(request_tavro4, command);
}

void widget_meter_settings::send_request_on_buttons_control_power(Info_Requesting_Data info, QByteArray data)
{
    // A power limiter command joins what is queued already.
    current_writing_data.push_back(makers_write(info, data));
    start_progress(30);
    send_data(info, REQUEST_WRITE, data, true);
}

void widget_meter_settings::write_iec_params()
{
    const QByteArray record = iec104->pack_iec_params();
    if (record.isEmpty()) {
        prompt().information(nullptr, tr("Настройки МЭК 104"),
                             tr("Сначала прочитайте настройки МЭК 104 из ПУ."));
        return;
    }
    clear_current_writing_data();
    current_writing_data.push_back(
        makers_write(iec104_asdu_common_address, tavro4_command(iec104_asdu_common_address) + record));
    if (version_communication_soft.is_at_least(7, 6))
        current_writing_data.push_back(
            makers_write(telesignalisation_channel_settings,
                         tavro4_command(telesignalisation_channel_settings) + iec104->pack_ts_channel_settings()));
    start_progress(30);
    const WritingDataItem &head = current_writing_data.front();
    send_data(head.info, head.request_type, head.data, head.through_tavro4);
}
