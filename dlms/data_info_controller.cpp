/*
 * Reads a meter through a queue whose head is the request in progress. begin_requests fills the
 * queue and sends the head; an answer or a failure comes back through a public slot, and
 * send_next_request removes the head and sends the next until the queue is empty. The queue grows
 * during the read: the answer to the communication version, or its absence, decides whether the
 * meter is the maker's and adds the detail requests that suit it. The busy flag is true while a
 * request awaits its outcome, and the answer and failure slots ignore what arrives without it.
 * orvenn_meter, missing_objects and register_scalers then steer which requests are sent and how
 * values are scaled.
 */
#include "dlms/data_info_controller.h"

#include "common/constants.h"
#include "common/cosem_date_time.h"
#include "common/meter_helpers.h"
#include "common/number_text.h"

#include "dlms/log.h"
#include "dlms/value_conversions.h"

#include <QDebug>
#include <QList>
#include <QMetaType>

namespace {

// Commands of the maker's protocol that the reader sends through the tunnel.
const QMap<int, QByteArray> tavro4_commands = {
    {version_communication_soft_check_sums, "EF06"},
    {external_module, "EF46"},
    {lumo_parameters, "EF4A"},
    {Frequency_range_Hardware_Type_ID, "EF440A000000000000"},
};

// No board names are known yet; rows are added here as the builds become known.
const QMap<uint16_t, QString> hardware_type_names = {};

// A radio-link reply holds EF 4A, one byte, then the 52 bytes of state.
constexpr int lumo_reply_size = 55;

// Text that is not a whole number counts as 0, so a version part such as "7a" becomes 0 and does
// not stop the read.
int decimal(const QByteArray &part)
{
    bool ok = false;
    const int v = part.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Percent of progress for each of n requests. For n = 8, 200 / 8 is 25, plus 1 is 26, halved is
// 13, which is 12.5 rounded up. The fixed 30 for fewer than two also keeps zero away from the
// division.
uint16_t step_for(size_t n)
{
    if (n < 2)
        return 30;
    return uint16_t((200 / n + 1) / 2); // 100 / n rounded, halves upward
}

} // namespace

QString hardware_type_name(uint16_t hardware_type)
{
    return hardware_type_names.value(hardware_type);
}

DataInfoController::DataInfoController(QObject *parent) : QObject(parent)
{
    // Queued signal connections look argument types up by name at run time, so these names must
    // match the spelling in the signal declarations.
    qRegisterMetaType<Meter_type>("Meter_type");
    qRegisterMetaType<Version_Communication_Soft>("Version_Communication_Soft");
    qRegisterMetaType<Meter_Phase_Build_Types>("Meter_Phase_Build_Types");
    qRegisterMetaType<Request_Types>("Request_Types");
    qRegisterMetaType<uint16_t>("uint16_t"); // progress and interval signals
}

// --- queues ------------------------------------------------------------------------------------

void DataInfoController::queue_identification()
{
    // Drops what an earlier read left, so the queue starts with the identification alone.
    requests.clear();
    // What a meter lacks is known for one read: the next may be another meter's (group reading).
    missing_objects.clear();
    spodes_version_missing = false;
    // The communication version must stay last: its answer adds the detail requests behind it. The
    // :: selects the request codes, which the members of the same name would otherwise hide.
    for (Info_Requesting_Data code : {::spodes_version, ::meter_type, meter_serial_number,
                                      version_metrologic_soft, version_communication_soft})
        requests.push_back({code, false});
    update_progress_step();
}

// Adds 17 requests behind the one being answered; true marks those that go through the tunnel.
// With the version request still at the head the queue holds 18, and the step becomes (200 / 18 +
// 1) / 2 = 6.
void DataInfoController::queue_details()
{
    requests.push_back({version_communication_soft_check_sums, true});
    requests.push_back({external_module, true});
    for (Info_Requesting_Data code :
         {meter_system_time, power_profile_interval, coeff_transform_i, coeff_transform_u,
          date_of_manufacture, active_power, active_total_power, active_energy_T1, active_energy_T2,
          active_energy_T3, active_energy_T4, amperage, reactive_energy_import, reactive_energy_export})
        requests.push_back({code, false});
    requests.push_back({Frequency_range_Hardware_Type_ID, true});
    update_progress_step();
}

// Used where the version answer gave no four-number version. The second request asks for it from
// another object, and its answer goes to parse_version_and_gate.
void DataInfoController::queue_details_alt()
{
    requests.push_back({manufacturer_info, false});
    requests.push_back({version_communication_soft_spodes77, false});
    queue_details();
}

void DataInfoController::queue_checksum()
{
    requests.push_back({checksum_non_metrological_vpo, false});
}

void DataInfoController::queue_lumo_parameters()
{
    requests.push_back({lumo_parameters, true});
}

void DataInfoController::update_progress_step()
{
    progress_step = int16_t(step_for(requests.size()));
}

void DataInfoController::set_progress(uint16_t value)
{
    progress = value;
    emit signal_progress_bar_value_changed(progress);
}

// --- sending -----------------------------------------------------------------------------------

void DataInfoController::begin_requests()
{
    emit signal_disable_tab_kn(true, 0);
    emit enable_button_stop_reading(false);
    // A resumed read needs a head to send again; without one it starts afresh.
    if (no_answer_count == 0 || requests.empty()) {
        no_answer_count = 0;
        emit clear_info();
        queue_identification();
        set_progress(0);
    }
    // After a first silence the queue was kept, so its head is the request that went unanswered
    // and the read resumes there.
    qCDebug(lc_dlms) << "BEGIN REQUESTS";
    send_request(requests.front().code, requests.front().via_tavro4);
}

// Sends the head of the queue or passes over it; the arguments must be those of the head, since
// its logical name is read from the queue as well.
void DataInfoController::send_request(Info_Requesting_Data code, bool via_tavro4)
{
    busy = true;
    // Tunnel requests have no catalogue entry here and an empty name in the queue, so the check
    // for missing objects never skips them. A request without an entry, such as a scaler, is
    // checked by the name in its queue item.
    const RequestCatalogueEntry *entry = via_tavro4 ? nullptr : request_catalogue_entry(code);
    const QString ln = entry ? QString::fromStdString(entry->logical_name) : requests.front().logical_name;
    if (!ln.isEmpty() && missing_objects.contains(ln)) {
        qCDebug(lc_dlms).noquote() << "The meter has no object for" << request_name(code) << "- skipped";
        skip_missing(std::string());
        return;
    }
    // The tunnel is only for the maker's meters. Passing over calls send_next_request, which calls
    // back here; each round removes one request, so the recursion ends.
    if (via_tavro4 && !orvenn_meter) {
        qCDebug(lc_dlms).noquote() << "It's a enemy meter. Skip tavro4 request:" << request_name(code);
        send_next_request();
        return;
    }
    if (via_tavro4) {
        // The table holds hexadecimal text: "EF06" goes out as the two bytes EF and 06.
        emit signal_write_data_via_tavro4(code, QVariant(QByteArray::fromHex(tavro4_commands.value(code))));
        return;
    }
    // The code is the same for every register, so the register's name has to travel with the
    // request.
    if (code == register_scaler) {
        emit signal_write_data_via_PDU(code, REQUEST_READ,
                                       QVariantMap{{QStringLiteral("logical_name"), requests.front().logical_name}}, 0);
        return;
    }
    emit signal_write_data_via_PDU(code, REQUEST_READ, QVariant(), 0);
}

// Removes the finished head and sends the next request; with the queue empty it closes the read.
void DataInfoController::send_next_request()
{
    if (!requests.empty())
        requests.pop_front();
    if (!requests.empty()) {
        send_request(requests.front().code, requests.front().via_tavro4);
        return;
    }
    // Cleared before the closing signals, so a slot that starts another read on
    // signal_end_of_read, the last one sent, does not have its state overwritten.
    busy = false;
    if (!orvenn_meter) {
        QStringList lacking;
        // A missing SPODES version shows as a negative number and not as an error, so it has its
        // own flag and is not found through missing_objects.
        if (spodes_version_missing)
            lacking << QString::fromLatin1(spodes_version_logical_name);
        for (const QString &ln : qAsConst(missing_objects))
            if (ln.startsWith(QLatin1String("0.0.96.1.")))
                lacking << ln;
        emit identification_objects_missing(lacking);
    }
    emit signal_disable_tab_kn(false, 0);
    // Sets the end value outright, because the rounded steps seldom add up to 100.
    set_progress(100);
    emit signal_end_of_read();
}

// --- answers -----------------------------------------------------------------------------------

void DataInfoController::data_recieved_pdu(QVariant data)
{
    // Drops an answer that arrives after the read was stopped or finished.
    if (!busy || requests.empty())
        return;
    busy = false;
    no_answer_count = 0;
    set_progress(uint16_t(progress + progress_step));
    // A copy, not a reference: handling the answer may insert into the queue, and
    // send_next_request removes this item.
    const InfoRequestItem head = requests.front();
    handle_answer(head, data);
}

// Publishes the answer by the code of the request and then goes on to the next one. An unknown
// code is passed over, so the queue does not stall.
void DataInfoController::handle_answer(const InfoRequestItem &head, const QVariant &data)
{
    const QByteArray bytes = answer_octets(data);
    switch (head.code) {
    case ::spodes_version: handle_spodes_version(data); break;
    case ::meter_type: handle_meter_type(bytes); break;
    case meter_serial_number:
        serial_number = bytes;
        emit signal_serial_number_recieved(serial_number);
        break;
    case version_metrologic_soft: emit signal_version_metrologic_soft_recieved(bytes); break;
    case logical_device_name: emit logical_device_name_recieved(bytes); break;
    case version_communication_soft: decide_meter(bytes); break;
    case coeff_transform_i:
        emit signal_coeff_transform_current_recieved(QString::number(data.toLongLong()));
        break;
    case coeff_transform_u:
        emit signal_coeff_transform_voltage_recieved(QString::number(data.toLongLong()));
        break;
    case date_of_manufacture: {
        bool is_int = false;
        const qlonglong n = data.toLongLong(&is_int);
        if (is_int) {
            emit signal_date_of_manufacture_recieved(QString::number(n));
        } else {
            // A date-time as its date, other bytes as text or hexadecimal.
            emit signal_date_of_manufacture_recieved(bytes_shown(bytes));
        }
        break;
    }
    case meter_system_time: handle_clock(data); return; // handle_clock goes on itself
    case checksum_non_metrological_vpo: emit checksum_non_metrological_vpo_recieved(bytes); break;
    case version_communication_soft_spodes77: parse_version_and_gate(bytes); break;
    case manufacturer_info: emit manufacturer_info_recieved(bytes); break;
    case Frequency_range_Hardware_Type_ID:
    case version_communication_soft_check_sums:
    case external_module:
    case lumo_parameters: parse_tavro4_reply(data.toByteArray()); break;
    // Stored under the register's name for scaled_text; an answer without a scaler counts as 0,
    // which leaves the value unscaled.
    case register_scaler:
        // The register's value follows in the queue.
        register_scalers.insert(head.logical_name, data.toMap().value(QStringLiteral("scaler"), 0).toInt());
        break;
    case active_power: emit signal_active_power_recieved(scaled_text(head.code, data, 0)); break;
    // For example 5230 from one of the maker's meters stands for 5.23 A.
    case amperage:
        // The maker's meters give milliamperes.
        emit signal_amperage_recieved(orvenn_meter ? shifted_text(data, -3)
                                                   : scaled_text(head.code, data, 0));
        break;
    case active_total_power: emit signal_active_total_energy_recieved(scaled_text(head.code, data, 3)); break;
    case active_energy_T1: emit signal_active_energy_T1_recieved(scaled_text(head.code, data, 3)); break;
    case active_energy_T2: emit signal_active_energy_T2_recieved(scaled_text(head.code, data, 3)); break;
    case active_energy_T3: emit signal_active_energy_T3_recieved(scaled_text(head.code, data, 3)); break;
    case active_energy_T4: emit signal_active_energy_T4_recieved(scaled_text(head.code, data, 3)); break;
    case reactive_energy_import:
        emit signal_reactive_energy_import_recieved(scaled_text(head.code, data, 3));
        break;
    case reactive_energy_export:
        emit signal_reactive_energy_export_recieved(scaled_text(head.code, data, 3));
        break;
    // Divided by 60 to give minutes: 1800 becomes 30. Stopping, switched off in begin_requests, is
    // allowed from here on.
    case power_profile_interval:
        emit signal_interval_power_profile_determined(uint16_t(uint16_t(data.toULongLong()) / 60));
        emit enable_button_stop_reading(true);
        break;
    default: break;
    }
    send_next_request();
}

// Accepts a number or a text. A number sets only the major part, and a negative one marks the
// object as missing.
void DataInfoController::handle_spodes_version(const QVariant &data)
{
    switch (data.type()) {
    case QVariant::Int:
    case QVariant::UInt:
    case QVariant::LongLong:
    case QVariant::ULongLong:
        spodes_version.major = int16_t(data.toLongLong());
        spodes_version_missing = data.toLongLong() < 0;
        break;
    case QVariant::String:
    case QVariant::ByteArray: {
        // A visible string arrives as its bytes, an octet-string as hexadecimal digits.
        const QString text = data.toString();
        // Text with a dot is split as it is. "332E31" has none, so it is turned into its bytes
        // "3.1" first, giving major 3 and minor 1. With fewer than two parts the former version
        // stays.
        const QList<QByteArray> parts
            = (text.contains(QLatin1Char('.')) ? text.toLatin1() : answer_octets(data)).split('.');
        if (parts.size() >= 2) {
            spodes_version.major = int16_t(decimal(parts[0]));
            spodes_version.minor = int16_t(decimal(parts[1]));
        }
        break;
    }
    default: break;
    }
    emit spodes_version_determined(spodes_version);
}

// The first byte is the meter type, taken as signed, and the third a digit for the build. An
// answer under three bytes sends no signal and keeps the former type.
void DataInfoController::handle_meter_type(const QByteArray &bytes)
{
    if (bytes.size() < 3) {
        qCDebug(lc_dlms) << "Meter type:" << bytes.toHex();
        return;
    }
    meter_type = Meter_type(int(static_cast<signed char>(bytes[0])));
    emit signal_type_phase_meter_determined(meter_type);
    emit signal_type_phase_meter_raw_determined(bytes);
    const char b = bytes[2];
    // The character '3' gives 3; anything but a digit gives 0.
    phase_build = {meter_type, (b >= '0' && b <= '9') ? b - '0' : 0};
    emit signal_meter_phase_build_Types_determined(phase_build);
}

// Each path sends a request itself, so handle_answer must return right after this call; going on
// there would remove a second request from the queue.
void DataInfoController::handle_clock(const QVariant &data)
{
    emit signal_disable_tab_kn(true, 0);
    const QByteArray raw = data.toByteArray();
    if (raw.isEmpty()) {
        // No limit: an empty clock answer is asked again until the user stops the read.
        qCDebug(lc_dlms) << "DataInfoController::handle_clock(const QVariant &)"
                         << "Empty array. Requesting current request one more time";
        send_request(meter_system_time, requests.front().via_tavro4);
        return;
    }
    // A COSEM date-time has 12 bytes; the check also covers the reads of bytes 9 and 10 below.
    if (raw.size() < 12) {
        qCDebug(lc_dlms) << "Clock answer too short, skipped:" << raw.toHex();
        send_next_request();
        return;
    }
    const QDateTime when = date_time_from_cosem(raw);
    if (when.isValid()) {
        emit signal_date_time_from_meter_determined(when);
        // The deviation is a signed 16-bit number, high byte first: FF 4C gives -1 * 256 + 76 =
        // -180. A high byte of 0x80 marks it as not specified, and nothing is sent.
        if (quint8(raw[9]) != 0x80)
            emit signal_meter_time_deviation_recieved(
                QString::number(int(static_cast<signed char>(raw[9])) * 256 + quint8(raw[10])));
    }
    send_next_request();
}

// --- the maker's meter and its version ------------------------------------------------------------

void DataInfoController::decide_meter(const QByteArray &bytes)
{
    const QByteArray maker = QByteArray::fromStdString(manufacturer_id);
    orvenn_meter = bytes.count('.') == 3 || bytes == maker;
    emit meter_detected(orvenn_meter);
    if (orvenn_meter && bytes != maker) {
        emit change_names_in_tab(false);
        // Queued before the version is parsed, so the checksum and radio-link requests that the
        // version may add come after the details.
        queue_details();
        set_progress(0);
        parse_version_and_gate(bytes);
        return;
    }
    if (!orvenn_meter) {
        classify_foreign();
        return;
    }
    // The identifier alone carries no version; queue_details_alt asks for it, and the extra
    // requests wait for that answer.
    emit change_names_in_tab(true);
    queue_details_alt();
    set_progress(0);
}

// Another maker's meter, told by its version text or by having no version object at all.
void DataInfoController::classify_foreign()
{
    // Needs the version request still at the head of the queue, as queue_register_scalers leaves
    // the first item out. The scalers go in after the details, because they are placed before
    // requests already queued.
    emit change_names_in_tab(true);
    queue_details_alt();
    queue_register_scalers();
    set_progress(0);
    emit enable_button_stop_reading(true);
}

// Another maker's registers say their own scaler: each summary register's is read just before
// its value. A register the meter lacks answers the scaler read already, and its value is not
// asked for.
void DataInfoController::queue_register_scalers()
{
    register_scalers.clear();
    // Starts behind the head, which is already being dealt with. The range check relies on the
    // summary registers lying between active_power and reactive_energy_export in the enumeration.
    for (auto it = requests.begin() + 1; it != requests.end(); ++it) {
        if (it->via_tavro4 || it->code < active_power || it->code > reactive_energy_export)
            continue;
        const RequestCatalogueEntry *entry = request_catalogue_entry(it->code);
        if (!entry)
            continue;
        // insert() invalidates the old iterator and returns the scaler item. The extra step moves
        // to the value and the loop's own step past it; without it the same value would be met
        // again and the loop would never end.
        it = requests.insert(it, {register_scaler, false, QString::fromStdString(entry->logical_name)});
        ++it;
    }
    update_progress_step();
}

// A summary value in the page's unit (W, A, kWh), with every digit the meter sent: the maker's
// meters send it in a fixed unit and are divided as always; another maker's register is scaled
// by its own scaler, then divided for kWh.
QString DataInfoController::scaled_text(Info_Requesting_Data code, const QVariant &data,
                                        int divisor_digits) const
{
    // With three divisor digits, 123456 from the maker's meter is shifted by -3 to 123.456. With
    // another maker's scaler of -1 the shift is -4, which gives 12.3456. A register without a
    // stored scaler counts as 0.
    int shift = -divisor_digits;
    if (!orvenn_meter) {
        const RequestCatalogueEntry *entry = request_catalogue_entry(code);
        if (entry)
            shift += register_scalers.value(QString::fromStdString(entry->logical_name), 0);
    }
    return shifted_text(data, shift);
}

void DataInfoController::parse_version_and_gate(const QByteArray &bytes)
{
    // Only the four-number form carries the version; a shorter text leaves it as it was.
    const QList<QByteArray> parts = bytes.split('.');
    if (parts.size() >= 4)
        comm_version = {int16_t(decimal(parts[2])), int16_t(decimal(parts[3]))};
    if (comm_version.is_above(7, 6))
        queue_checksum();
    if (comm_version.is_above(6, 2))
        queue_lumo_parameters();
    emit signal_version_communication_soft_determined(comm_version);
    emit signal_version_communication_soft_determined_raw(bytes);
}

// Goes by the bytes of the reply, not by the request at the head: the first byte gives the kind,
// and after EF the second one repeats the command, 'F' being 46, 'J' 4A and 'D' 44. Other replies
// are ignored, and the read goes on.
void DataInfoController::parse_tavro4_reply(const QByteArray &reply)
{
    if (reply.isEmpty())
        return;
    const quint8 r0 = quint8(reply[0]);
    if (r0 == 0xEE) {
        emit signal_crc_bootloader(reply.size() < 2 ? reply : reply.right(2));
        return;
    }
    if (r0 != 0xEF || reply.size() < 2)
        return;
    switch (reply[1]) {
    case 'F': module_type_code = reply.size() > 2 ? quint8(reply[2]) : 0; break;
    case 'J': {
        if (reply.size() < lumo_reply_size) {
            qCDebug(lc_dlms) << "Radio-link reply too short, skipped:" << reply.size() << "bytes";
            break;
        }
        // Cuts off EF 4A, so the state is passed on with the single byte before it still in front.
        emit signal_lumo_parameters_recieved(lumo_state_from_bytes(reply.mid(2)));
        break;
    }
    // Cuts off EF, 'D' and one more byte; the positions in parse_freq_range_hw_type count from
    // there.
    case 'D': parse_freq_range_hw_type(reply.mid(3)); break;
    default: break;
    }
}

// Needs six bytes, so a reply of at least nine. The hardware type is sent high byte first: 01 02
// gives 258. A range code not in the table becomes 0.
void DataInfoController::parse_freq_range_hw_type(const QByteArray &tail)
{
    if (tail.size() < 6)
        return;
    const uint16_t hw_type = uint16_t(quint8(tail[3]) << 8 | quint8(tail[4]));
    const auto range = FrequencyRangeCountry(frequency_range_codes.value(quint8(tail[5]), 0));
    emit freq_range_hw_type_recieved(range, hardware_type_name(hw_type));
}

// --- failures ----------------------------------------------------------------------------------

void DataInfoController::data_tavro4_recieved_empty_arr()
{
    // An empty tunnel reply is no reason to reconnect: the request is passed over and the read
    // goes on, without a step of progress.
    if (!busy)
        return;
    busy = false;
    qCDebug(lc_dlms) << "DataInfoController. Empty arr!!!!";
    no_answer_count = 0;
    send_next_request();
}

void DataInfoController::request_error_occured(std::string obis, DLMS_ERROR_CODE error_code,
                                               std::string error_string)
{
    if (!busy)
        return;
    qCDebug(lc_dlms) << "Error on request obis" << QString::fromStdString(obis)
                     << "Reason:" << QString::fromStdString(error_string);
    // These three codes mean that the meter does not offer the object as asked, so repeating the
    // request would not help; it is noted as missing and passed over.
    if (error_code == cosem::DLMS_ERROR_CODE_UNDEFINED_OBJECT
        || error_code == cosem::DLMS_ERROR_CODE_INCONSISTENT_CLASS
        || error_code == cosem::DLMS_ERROR_CODE_UNAVAILABLE_OBJECT) {
        qCDebug(lc_dlms) << "Skip this request and request next...";
        skip_missing(obis);
        return;
    }
    // front() needs no check for an empty queue here, because busy is true only while the queue
    // has a head.
    if (requests.front().code == register_scaler) {
        // A scaler the meter does not give as expected: the value is taken as sent.
        send_next_request();
        return;
    }
    // The queue is kept, but this does not raise no_answer_count. If that is 0, the next
    // begin_requests starts the read afresh and does not resume it.
    qCDebug(lc_dlms) << "Reconnecting...";
    emit signal_reconnect(true);
}

// Notes the name, so that later requests for the same object are passed over in send_request, and
// then moves on. A lacking version or serial number first changes the queue, which has to happen
// while that request is still the head.
void DataInfoController::skip_missing(const std::string &logical_name)
{
    const QString ln = QString::fromStdString(logical_name);
    if (!ln.isEmpty() && !missing_objects.contains(ln))
        missing_objects << ln;
    // Without its version object the meter is not the maker's: it is read as another maker's.
    const Info_Requesting_Data head = requests.front().code;
    if (head == version_communication_soft) {
        orvenn_meter = false;
        emit meter_detected(false);
        classify_foreign();
    }
    // No serial number: the logical device name names the meter, where it has one.
    if (head == meter_serial_number)
        requests.insert(requests.begin() + 1, {logical_device_name, false});
    send_next_request();
}

// The first silence asks for a reconnection and keeps the queue for begin_requests to resume. A
// second one without an answer in between gives up and announces the end of the read.
void DataInfoController::no_answer_from_meter()
{
    if (!busy)
        return;
    ++no_answer_count;
    if (no_answer_count == 1) {
        emit signal_reconnect(true);
        return;
    }
    emit signal_timeout_disconnect_start(100);
    emit signal_disable_tab_kn(false, 0);
    emit signal_type_phase_meter_determined(meter_type);
    emit signal_end_of_read();
}

// Does nothing outside a read. Emptying the queue makes the next begin_requests start afresh;
// signal_end_of_read is not sent for a stopped read.
void DataInfoController::slot_stop_reading()
{
    if (!busy)
        return;
    requests.clear();
    busy = false;
    no_answer_count = 0;
    emit signal_disable_tab_kn(false, 0);
}

// The stop does nothing when no request is pending, so what was learned about the meter is reset
// here in any case and cannot pass to the next one.
void DataInfoController::slot_disconnect()
{
    slot_stop_reading();
    comm_version = {0, 0};
    module_type_code = 0;
    orvenn_meter = false;
    missing_objects.clear();
}

// Sends one request outside the queue; busy and the queued requests stay as they are.
void DataInfoController::slot_request_meter_serial_number()
{
    emit signal_write_data_via_PDU(meter_serial_number, REQUEST_READ, QVariant(), 0);
}
