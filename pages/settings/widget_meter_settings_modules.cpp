// The plug-in module and display list writes of the settings page: the commands are built by
// module_payloads and display_payloads and leave one per answer on the maker's route.

#include "pages/settings/widget_meter_settings.h"

#include "common/cp1251.h"
#include "common/prompt.h"
#include "display/main_widget_display_data_wgt.h"
#include "modules/external_modules_wgt.h"
#include "pages/settings/display_payloads.h"
#include "pages/settings/log.h"
#include "pages/settings/module_payloads.h"

using namespace module_payloads;

namespace {

// An index outside the array gives 0, so a caller for whom 0 is a real value, such as a module
// kind, has to check the length first. The cast keeps bytes from 0x80 up positive.
uint8_t byte_of(const QByteArray &a, int i)
{
    return i >= 0 && i < a.size() ? uint8_t(a[i]) : 0;
}

bool is_cellular(int module)
{
    // The range test depends on the order of the enum: a kind placed between MODULE_2G and
    // MODULE_2G_NB_IOT becomes cellular here. That decides both the text encoding of its settings
    // and how its write is finished in read_module_settings_answer.
    return (module >= MODULE_2G && module <= MODULE_2G_NB_IOT) || module == MODULE_TALMIR_KEV_2G4G;
}

void show_failure(const CheckFailure &failure)
{
    if (failure.critical)
        prompt().critical(nullptr, failure.title, failure.text);
    else
        prompt().information(nullptr, failure.title, failure.text);
}

} // namespace

bool widget_meter_settings::module_checks_pass(const ExternalModuleSettings &s, int module)
{
    // The box is shown here, so a caller that gets false has just to return; a second message
    // there would repeat it.
    const std::optional<CheckFailure> failure = check_module_settings(s, module, version_communication_soft);
    if (failure)
        show_failure(*failure);
    return !failure;
}

void widget_meter_settings::write_external_module_settings(EXTERNAL_MODULES module)
{
    switch (module) {
    case MODULE_NONE:
    case MODULE_RS485:
        write_module(module);
        break;
    // Both kinds share one writer, which asks the page again which of them is selected, so for
    // these two the argument does not settle the kind by itself.
    case MODULE_2G:
    case MODULE_2G_LUMO:
        write_2g_settings();
        break;
    case MODULE_NB_IOT_LUMO:
        write_nb_iot_lumo_settings();
        break;
    case MODULE_4G_2G:
        write_4g_2g_settings();
        break;
    case MODULE_4G_2G_LUMO:
        write_4g_2g_lumo_settings();
        break;
    case MODULE_2G_NB_IOT:
        write_2g_nb_iot_settings();
        break;
    case MODULE_ETHERNET:
        write_ethernet_settings();
        break;
    case MODULE_WIFI:
        write_wifi_settings();
        break;
    case MODULE_TALMIR_KEV_2G4G:
        write_talmir2g4g_settings();
        break;
    default:
        break;
    }
}

// The common frame: checks, then the relay, flags and settings commands queued in that order,
// and the first of them sent.
void widget_meter_settings::write_module(int module)
{
    // Done before the checks: after a failed check the queue is empty and no older write can be
    // sent in place of this one.
    current_writing_data.clear();
    const ExternalModuleSettings s = modules->get_module_settings();
    const Version_Communication_Soft v = version_communication_soft;
    const bool lan = module == MODULE_ETHERNET || module == MODULE_WIFI;
    std::optional<QByteArray> body;
    if (lan) {
        // The text serves here as the check's result, empty meaning that the box was already
        // shown; the bytes to send come from settings_body. Version 7.4 is where the Wi-Fi text
        // changes from keys to positions, and for Ethernet the flag makes no difference.
        const QString text = checked_lan_text(module, v.is_at_least(7, 4));
        if (text.isEmpty())
            return;
        body = settings_body(s, module, v);
    } else {
        if (!module_checks_pass(s, module))
            return;
        body = settings_body(s, module, v);
    }
    // A kind for which no body can be built ends here, before anything is queued or the progress
    // starts.
    if (!body)
        return;
    if (wants_gate_command(s, module, v)) {
        // An empty gate or flags command is left out, so the queue holds one to three items, with
        // the settings last. Each item carries its own request kind, by which its answer is
        // decoded.
        const QByteArray gate = pack_gate_settings();
        if (!gate.isEmpty())
            current_writing_data.push_back({gate, REQUEST_WRITE, true, request_rate_ul_frequency});
    }
    const QByteArray flags = lan ? lan_flags_command(s, module) : sim_flags_command(s, module, v);
    if (!flags.isEmpty())
        current_writing_data.push_back({flags, REQUEST_WRITE, true, request_active_SIM});
    const QByteArray command = settings_command(module, *body);
    // The log gets a second command built from the masked settings, so the secrets in the real one
    // do not reach it. The command that is queued stays the unmasked one.
    if (module == MODULE_2G_NB_IOT) {
        const QByteArray shown = settings_command(module, settings_body(masked(s), module, v).value_or(QByteArray()));
        qCDebug(lc_pages_settings) << "arr:" << shown.toHex();
    }
    current_writing_data.push_back({command, REQUEST_WRITE, true, external_module});
    // Raised before the first command leaves. The EF 46 and EF 48 decoders look at this flag to
    // tell a write's answer from a read's, and without it the flags answer would not send the
    // settings command behind it.
    modem_module_writing = true;
    start_progress(30);
    // Which command this is depends on what was queued: the gate if wanted, else the flags if
    // there are any, else the settings. The rest leave one at a time as the answers come in.
    const WritingDataItem &head = current_writing_data.front();
    send_data(head.info, head.request_type, head.data, head.through_tavro4);
}

// EF 46: the module kind at byte 2 and its settings text up to a zero byte, in the encoding
// the write uses for that kind.
void widget_meter_settings::read_module_settings_answer(const QByteArray &a)
{
    // An answer without its kind byte names no kind: the page keeps saying it was not read.
    const bool has_kind = a.size() >= 3;
    // -1 stands for no kind. Without it byte_of would give 0 for the missing byte, which could be
    // taken for a real kind; -1 matches no case in the switch below.
    const int type = has_kind ? byte_of(a, 2) : -1;
    QByteArray raw = a.mid(3);
    const int end = raw.indexOf('\0');
    if (end >= 0)
        raw.truncate(end);
    const QString text = is_cellular(type) ? from_cp1251(raw) : QString::fromUtf8(raw);
    const Version_Communication_Soft v = version_communication_soft;

    // The kind is selected before the settings are filled in. read_module_flags_answer depends on
    // this too, as its own answer does not name the kind.
    if (has_kind)
        modules->select_module(type);
    switch (type) {
    case MODULE_NONE:
    case MODULE_RS485: modules->clear_operator_info(); break;
    case MODULE_2G: modules->set_module_settings(parse_2g_settings(text)); break;
    case MODULE_2G_LUMO: modules->set_module_settings(parse_2g_lumo_settings(text)); break;
    case MODULE_NB_IOT_LUMO: modules->set_module_settings(parse_nb_iot_lumo_settings(text)); break;
    case MODULE_4G_2G: modules->set_module_settings(parse_4g_2g_settings(text)); break;
    case MODULE_4G_2G_LUMO: modules->set_module_settings(parse_4g_2g_lumo_settings(text, v)); break;
    case MODULE_2G_NB_IOT: modules->set_module_settings_nb_iot(parse_2g_nb_iot_settings(text)); break;
    case MODULE_ETHERNET: modules->set_ethernet_settings(text); break;
    case MODULE_WIFI: modules->set_wifi_settings(text); break;
    case MODULE_TALMIR_KEV_2G4G:
        modules->set_2g4g_module_settings(text);
        // From version 8.2 on this module's firmware version is a separate read, added at the end
        // of the queue behind the reads already waiting.
        if (v.is_at_least(8, 2))
            queue_requests.push_back({request_ext_module_talmir4g2g_firmware_version, true});
        break;
    default: break;
    }

    // A cellular write ends with this answer and goes on to a read of the module's state. The
    // other kinds go on with the write queue and have no such wait.
    if (is_cellular(type)) {
        if (modem_module_writing) {
            qCDebug(lc_pages_settings) << "Modem modules data written";
            // Taken, though the state read that follows can still be cut.
            note_head_done();
            // The head is noted as done while it is still in the queue, then the queue is emptied.
            // The write flag is lowered before the state read because that call waits, and an
            // answer handled meanwhile would still see a write in progress.
            clear_current_writing_data();
            modem_module_writing = false;
            read_module_state_after_write();
        }
    } else {
        if (modem_module_writing && type <= MODULE_WIFI)
            write_next_data();
        // Just the head of the read queue is looked at: a state request that is next is dropped,
        // one further back is still sent.
        if (!queue_requests.empty() && queue_requests.front().info == status_external_module)
            queue_requests.pop_front();
        next_write_if_pending();
    }
    modem_module_writing = false;
}

// The module takes a moment to apply its settings before its state is worth reading. The
// exchange is still under way during the wait, so a stop or a disconnect ends it, and then
// nothing more is sent.
void widget_meter_settings::read_module_state_after_write()
{
    // The counter is copied before the wait and compared after it. A flag could be raised and
    // lowered again during the wait, while a changed count still shows that the exchange was
    // interrupted.
    const quint64 before = interruptions;
    requesting = true;
    wait_in_exchange(module_write_wait_ms);
    if (interruptions != before) {
        // The exchange is over: the answer's dispatch must not go on with it either.
        ++read_queue_moves;
        return;
    }
    // Its answer goes through the read queue so that the state is shown and the exchange ends.
    queue_requests.push_front({status_external_module, true});
    send_next_request();
}

// EF 48: the option word's low byte, read by the kind the page shows and the version.
void widget_meter_settings::read_module_flags_answer(const QByteArray &a)
{
    // A word cut short gives no option: the choices keep saying they were not read.
    if (a.size() < 6) {
        // A short flags answer still has to let the settings command behind it go, or the module
        // write would stop halfway.
        if (modem_module_writing)
            write_next_data();
        return;
    }
    const uint8_t f = byte_of(a, 5);
    // The kind comes from the page, as the flags answer does not carry it, and the same bits mean
    // different things for different modules. With the wrong kind selected, valid flags land in
    // the wrong fields.
    const int t = modules->module_type();
    const Version_Communication_Soft v = version_communication_soft;
    // Bit 0 is the SIM, bit 1 the antenna and bit 2 the authentication: 0x05 gives SIM 1, antenna
    // 0, authentication 1. These setters run before the split by kind, so for Wi-Fi bit 0 goes to
    // the SIM choice as well as to DHCP.
    modules->set_used_sim(f & 0x01);
    modules->set_antenna_type((f >> 1) & 0x01);
    if (t != MODULE_2G && t != MODULE_2G_LUMO && t != MODULE_NB_IOT_LUMO)
        modules->set_auth_type((f >> 2) & 0x01);
    // A plain "at least 6.11" would let 7.0 and 7.1 through, for which the network bits are not to
    // be read, so the two are excluded by name.
    const bool v70_or_v71 = v.major == 7 && (v.minor == 0 || v.minor == 1);
    if ((t == MODULE_4G_2G || t == MODULE_4G_2G_LUMO || t == MODULE_TALMIR_KEV_2G4G) && v.is_at_least(6, 11)
        && !v70_or_v71)
        modules->set_network_type(f & 0x30);
    if (t == MODULE_4G_2G && v.is_at_least(6, 9))
        modules->set_connection_type((f >> 3) & 0x01);
    switch (t) {
    case MODULE_2G_NB_IOT:
        modules->set_exchange_mode(f & 0xE0);
        modules->set_nb_iot_network_type(f & 0x18);
        break;
    case MODULE_ETHERNET:
        // Ethernet and Wi-Fi use the two halves of the byte the opposite way round. For Ethernet
        // 0x12 means DHCP on and mode 2; for Wi-Fi DHCP is bit 0 and the mode is the upper half.
        modules->set_dhcp((f >> 4) & 0x01);
        modules->set_ethernet_exchange_mode(f & 0x0F);
        break;
    case MODULE_WIFI:
        modules->set_dhcp(f & 0x01);
        modules->set_wifi_exchange_mode(f & 0xF0);
        break;
    case MODULE_TALMIR_KEV_2G4G: modules->set_connection_type((f >> 6) & 0x01); break;
    default: break;
    }
    if (modem_module_writing)
        write_next_data();
}

QByteArray widget_meter_settings::pack_sim_params()
{
    // Builds the same flags command as write_module, but for the kind the page shows at the moment
    // and without queueing it.
    return sim_flags_command(modules->get_module_settings(), modules->module_type(), version_communication_soft);
}

// The Ethernet or Wi-Fi text after its checks; empty, with the box shown, when one fails.
QString widget_meter_settings::checked_lan_text(int module, bool positional)
{
    const ExternalModuleSettings s = modules->get_module_settings();
    if (!module_checks_pass(s, module))
        return {};
    if (module == MODULE_ETHERNET) {
        const QString text = ethernet_key_text(s);
        qCDebug(lc_pages_settings) << "Ethernet params:" << text;
        return text;
    }
    const QString text = positional ? wifi_positional_text(s) : wifi_key_text73(s);
    // The text is built a second time from masked settings just for the log; the caller gets the
    // real one.
    const ExternalModuleSettings shown = masked(s);
    qCDebug(lc_pages_settings) << "Wi-Fi params:"
                               << (positional ? wifi_positional_text(shown) : wifi_key_text73(shown));
    return text;
}

QString widget_meter_settings::pack_ethernet_params()
{
    return checked_lan_text(MODULE_ETHERNET, false);
}

QString widget_meter_settings::pack_wifi_params73()
{
    return checked_lan_text(MODULE_WIFI, false);
}

QString widget_meter_settings::pack_wifi_params_after73()
{
    return checked_lan_text(MODULE_WIFI, true);
}

void widget_meter_settings::write_2g_settings()
{
    qCDebug(lc_pages_settings) << "Write 2g settings";
    // Anything but the Lumo kind on the page is written as plain 2G, also when the selection has
    // changed since the caller looked at it.
    write_module(modules->module_type() == MODULE_2G_LUMO ? MODULE_2G_LUMO : MODULE_2G);
}

void widget_meter_settings::write_nb_iot_lumo_settings()
{
    qCDebug(lc_pages_settings) << "Write 2g NB-IoT settings";
    write_module(MODULE_NB_IOT_LUMO);
}

void widget_meter_settings::write_4g_2g_settings()
{
    qCDebug(lc_pages_settings) << "Write 4g/2g settings";
    write_module(MODULE_4G_2G);
}

void widget_meter_settings::write_4g_2g_lumo_settings()
{
    qCDebug(lc_pages_settings) << "Write 4g/2g_lumo settings";
    write_module(MODULE_4G_2G_LUMO);
}

void widget_meter_settings::write_2g_nb_iot_settings()
{
    write_module(MODULE_2G_NB_IOT);
}

void widget_meter_settings::write_ethernet_settings()
{
    write_module(MODULE_ETHERNET);
}

void widget_meter_settings::write_wifi_settings()
{
    write_module(MODULE_WIFI);
}

void widget_meter_settings::write_talmir2g4g_settings()
{
    qCDebug(lc_pages_settings) << "Write talmir2g4g settings";
    write_module(MODULE_TALMIR_KEV_2G4G);
}

// Display lists.

QByteArray widget_meter_settings::configure_data_display_auto_3f()
{
    return display_payloads::auto_list_command(display->get_checked_obises_auto_3f());
}

QByteArray widget_meter_settings::configure_data_display_auto_1f()
{
    return display_payloads::auto_list_command(display->get_checked_obises_auto_1f());
}

QByteArray widget_meter_settings::configure_data_display_manual_3f()
{
    const MainWidgetDisplayDataWgt &d = *display;
    // The groups are passed in a fixed order, and the single-phase list below keeps the same order
    // without the phases group. A reordering here changes the command's content.
    return display_payloads::manual_list_command(
        {d.get_checked_obises_manual_3f_info(), d.get_checked_obises_manual_3f_energy(),
         d.get_checked_obises_manual_3f_instant(), d.get_checked_obises_manual_3f_phases(),
         d.get_checked_obises_manual_3f_datetime(), d.get_checked_obises_manual_3f_quality(),
         d.get_checked_obises_manual_3f_billing()});
}

QByteArray widget_meter_settings::configure_data_display_manual_1f()
{
    const MainWidgetDisplayDataWgt &d = *display;
    return display_payloads::manual_list_command(
        {d.get_checked_obises_manual_1f_info(), d.get_checked_obises_manual_1f_energy(),
         d.get_checked_obises_manual_1f_instant(), d.get_checked_obises_manual_1f_datetime(),
         d.get_checked_obises_manual_1f_quality(), d.get_checked_obises_manual_1f_billing()});
}

void widget_meter_settings::write_display_list(Info_Requesting_Data list, const QByteArray &payload)
{
    // The queue is emptied even when the payload then turns out empty. An empty payload is how the
    // builders report too few ticked parameters.
    current_writing_data.clear();
    if (payload.isEmpty()) {
        prompt().information(nullptr, tr("Ошибка числа параметров"), tr("Должно быть не менее 2 параметров"));
        return;
    }
    // Must be set before sending: decode_tunnel_answer moves the write queue on only while this
    // flag is up.
    display_writing = true;
    current_writing_data.push_back({payload, REQUEST_WRITE, true, list});
    start_progress(30);
    send_data(list, REQUEST_WRITE, payload, true);
}

// A list that neither the meter, nor a preset, nor the user's ticks filled is not sent: its
// "Записать" is off, and nothing else may send it.
bool widget_meter_settings::display_list_unheld(Meter_type kind, bool manual) const
{
    if (display->list_held(kind, manual))
        return false;
    qCDebug(lc_pages_settings) << "Display list not read, not written:" << (manual ? "manual" : "auto");
    return true;
}

void widget_meter_settings::write_display_auto_3f()
{
    if (display_list_unheld(METER_TYPE_3PH, false))
        return;
    write_display_list(display_data_auto, configure_data_display_auto_3f());
}

void widget_meter_settings::write_display_auto_1f()
{
    if (display_list_unheld(METER_TYPE_1PH, false))
        return;
    write_display_list(display_data_auto, configure_data_display_auto_1f());
}

void widget_meter_settings::write_display_manual_3f()
{
    if (display_list_unheld(METER_TYPE_3PH, true))
        return;
    const QByteArray payload = configure_data_display_manual_3f();
    qCDebug(lc_pages_settings) << "MANUAL DISPLAY DATA 3f:" << payload.toHex() << "size:" << payload.size();
    write_display_list(display_data_manual, payload);
}

void widget_meter_settings::write_display_manual_1f()
{
    if (display_list_unheld(METER_TYPE_1PH, true))
        return;
    write_display_list(display_data_manual, configure_data_display_manual_1f());
}

void widget_meter_settings::write_display_all()
{
    // Another maker's meter has no tunnel: nothing goes out, and the box says so.
    if (refuse_makers_read())
        return;
    // Both lists go together: one the read did not fill would overwrite the meter's with nothing.
    if ((meter_type == METER_TYPE_1PH || meter_type == METER_TYPE_3PH) && !display->lists_held(meter_type)) {
        prompt().information(nullptr, tr("Информация"),
                             tr("Списки дисплея не прочитаны: считайте их или выберите пресет."));
        return;
    }
    // For a meter type other than these two both lists stay empty, and the check below ends the
    // call with the box.
    QByteArray automatic, manual;
    if (meter_type == METER_TYPE_1PH) {
        automatic = configure_data_display_auto_1f();
        manual = configure_data_display_manual_1f();
    } else if (meter_type == METER_TYPE_3PH) {
        automatic = configure_data_display_auto_3f();
        manual = configure_data_display_manual_3f();
    }
    current_writing_data.clear();
    // One list too short stops both, so the meter is not left with a new automatic list and an old
    // manual one.
    if (automatic.isEmpty() || manual.isEmpty()) {
        prompt().information(nullptr, tr("Ошибка числа параметров"),
                             tr("Должно быть не менее 2 параметров для дисплея авто и вручную"));
        return;
    }
    // The automatic list must be the head, because it is the one sent below. The manual list waits
    // in the queue until the automatic one's answer has parsed.
    current_writing_data.push_back({automatic, REQUEST_WRITE, true, display_data_auto});
    current_writing_data.push_back({manual, REQUEST_WRITE, true, display_data_manual});
    display_writing = true;
    update_write_progress_step();
    start_progress(10);
    send_data(display_data_auto, REQUEST_WRITE, automatic, true);
}

bool widget_meter_settings::show_display_auto_answer(const QByteArray &answer)
{
    const std::optional<QVariantList> codes = display_payloads::parse_display_auto_answer(answer);
    // False means the answer could not be parsed; the display stays as it was and
    // decode_tunnel_answer does not move the write queue on.
    if (!codes)
        return false;
    // The ticks go to the list of the connected meter's type. For another type nothing is shown,
    // yet the result is still true, so a write in progress is not held up.
    if (meter_type == METER_TYPE_3PH)
        display->set_checked_obises_auto_3f(*codes);
    else if (meter_type == METER_TYPE_1PH)
        display->set_checked_obises_auto_1f(*codes);
    return true;
}

bool widget_meter_settings::show_display_manual_answer(const QByteArray &answer)
{
    const std::optional<QVariantList> codes = display_payloads::parse_display_manual_answer(answer);
    // As with the automatic list, an answer that does not parse changes no ticks and does not
    // advance a write.
    if (!codes)
        return false;
    if (meter_type == METER_TYPE_3PH)
        display->set_checked_obises_manual_3f(*codes);
    else if (meter_type == METER_TYPE_1PH)
        display->set_checked_obises_manual_1f(*codes);
    return true;
}
