/*
 * Turns a password read or write into a signal that carries the request, then waits for one of the
 * answer slots. The busy flag marks that wait and lets late answers be dropped, while
 * password_written tells a write from a read once the reply is in. A read goes through the tunnel;
 * a write takes the route spodes_route() names. Refusals and lost answers end in end_exchange(),
 * which clears the state and asks for the keep-alive again.
 */
#include "dlms/meter_password_controller.h"

#include "dlms/log.h"

#include <QDebug>
#include <QMap>

namespace {

// Command heads of the maker's protocol: alone they read a password, followed by it they
// write it.
const QMap<int, QByteArray> password_commands = {
    {PASSWORD_LOW, QByteArray::fromHex("EF22")}, // "HX81"
    {PASSWORD_HIGH, QByteArray::fromHex("EF23")}, // "PK51"
};

constexpr int tunnel_payload_size = 18; // head (2) + password (16)

// One id serves both the read and the write of a password; only the payload tells them apart.
Info_Requesting_Data tunnel_request(PasswordType type)
{
    return type == PASSWORD_LOW ? request_low_password : request_high_password;
}

} // namespace

MeterPasswordController::MeterPasswordController(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<PasswordType>("PasswordType");
}

bool MeterPasswordController::spodes_route() const
{
    // With the exchange optimised, writes use the tunnel whatever the version. The answer slot
    // evaluates this again, so setting and version have to stay the same from a write to its
    // answer.
    return !optimize_exchange && version.is_above(7, 5);
}

int MeterPasswordController::request_in_flight() const
{
    // sent_request keeps its value after the exchange ends, so busy decides whether it still
    // counts.
    return busy ? sent_request : -1;
}

void MeterPasswordController::set_OptimizeExchange(bool is_optimize)
{
    optimize_exchange = is_optimize;
}

void MeterPasswordController::set_version_communication_soft(Version_Communication_Soft ver)
{
    version = ver;
}

// --- reading -----------------------------------------------------------------------------------

void MeterPasswordController::request_high_password()
{
    read_password(PASSWORD_HIGH);
}

void MeterPasswordController::request_low_password()
{
    read_password(PASSWORD_LOW);
}

void MeterPasswordController::read_password(PasswordType type)
{
    emit stop_keep_alive();
    // Emptying the queue first puts the new item at its front, which is what is emitted below. For
    // the low password the payload is just EF 22.
    tunnel_queue.clear();
    busy = true;
    tunnel_queue.push_back({password_commands.value(type), REQUEST_WRITE, true, tunnel_request(type)});
    // Set before the emit, like busy: a directly connected slot may ask for the request in flight
    // before the emit returns.
    sent_request = tunnel_request(type);
    emit signal_write_data_via_tavro4(Info_Requesting_Data(tunnel_queue.front().request_id),
                                      QVariant(tunnel_queue.front().data));
}

// --- writing -----------------------------------------------------------------------------------

void MeterPasswordController::set_new_high_password(QByteArray new_high_password)
{
    write_password(PASSWORD_HIGH, new_high_password);
}

void MeterPasswordController::set_new_low_password(QByteArray new_low_password)
{
    write_password(PASSWORD_LOW, new_low_password);
}

void MeterPasswordController::write_password(PasswordType type, const QByteArray &password)
{
    if (spodes_route())
        write_password_spodes(type, password);
    else
        write_password_tavro4(type, password);
}

// A password the meter cannot keep whole is refused, never cut.
bool MeterPasswordController::check_new_password(const QByteArray &password)
{
    // Both callers trim first, so a password of blanks alone is refused here as empty.
    if (password.isEmpty()) {
        emit error_on_set_password(tr("Пустой пароль."));
        return false;
    }
    // The size counts bytes: text with two bytes per letter reaches the limit at eight letters.
    if (password.size() > max_password_length) {
        emit error_on_set_password(tr("Пароль длиннее 16 символов."));
        return false;
    }
    return true;
}

void MeterPasswordController::write_password_tavro4(PasswordType type, const QByteArray &given)
{
    qCDebug(lc_dlms) << "===========WRITING PASSWORD VIA TAVRO4";
    const QByteArray password = given.trimmed();
    // Checked before any state changes, so a refused password leaves the keep-alive, the queue and
    // the flags as they were.
    if (!check_new_password(password))
        return;
    emit stop_keep_alive();
    busy = true;
    password_written = true;
    written_type = type;
    // Pads with zeros to exactly 18 bytes. A 6-byte password gives 2 + 6 + 20 = 28 bytes, cut to
    // 18, which leaves 10 zeros; a 16-byte one fills the payload without any. The length check
    // above ensures that the cut removes padding only.
    const QByteArray payload
        = (password_commands.value(type) + password + QByteArray(20, '\0')).left(tunnel_payload_size);
    tunnel_queue.clear();
    tunnel_queue.push_back({payload, REQUEST_WRITE, true, tunnel_request(type)});
    sent_request = tunnel_request(type);
    emit signal_write_data_via_tavro4(tunnel_request(type), QVariant(payload));
}

void MeterPasswordController::write_password_spodes(PasswordType type, const QByteArray &given)
{
    qCDebug(lc_dlms) << "===========WRITING PASSWORD VIA SPODES";
    const QByteArray password = given.trimmed();
    if (!check_new_password(password))
        return;
    emit stop_keep_alive();
    written_type = type;
    spodes_queue.clear();
    busy = true;
    password_written = true;
    // The low password is written as an attribute, whose index 7 comes from the catalogue row, so
    // the 0 is not a method. The high password is changed by calling method 2 of its association
    // object, and there the row's index is not used.
    if (type == PASSWORD_LOW)
        spodes_queue.push_back({0, QVariant(password), REQUEST_WRITE, low_password_spodes});
    else
        spodes_queue.push_back({2, QVariant(password), REQUEST_METHOD, high_password_spodes});
    send_spodes_head();
}

void MeterPasswordController::send_spodes_head()
{
    // Needs a non-empty queue. The item stays at the front until its answer comes and
    // send_next_spodes_packet() removes it.
    const SpodesPasswordItem &head = spodes_queue.front();
    sent_request = head.request_id;
    emit signal_write_data_via_PDU(head.request_id, head.request_type, head.value, head.method_index);
}

void MeterPasswordController::send_next_spodes_packet()
{
    // The front item is the one just answered. A password write queues a single item, so its first
    // good answer empties the queue and reports the change.
    if (!spodes_queue.empty())
        spodes_queue.pop_front();
    if (!spodes_queue.empty()) {
        busy = true;
        send_spodes_head();
        return;
    }
    qCDebug(lc_dlms) << "All packets via SPODES write success";
    if (password_written) {
        // Cleared before the signal, so that a slot which starts another write does not lose its
        // flag.
        password_written = false;
        emit password_changed(written_type);
    }
    emit signal_disable_tab_kn(false, 1);
}

// --- answers -----------------------------------------------------------------------------------

void MeterPasswordController::data_from_meter_recieved(QVariant data)
{
    // An answer that comes after slot_stop_reading() finds busy cleared and is ignored.
    if (!busy)
        return;
    busy = false;
    if (spodes_route()) {
        send_next_spodes_packet();
        return;
    }
    parse_password_reply(data.toByteArray());
}

void MeterPasswordController::parse_password_reply(const QByteArray &reply)
{
    busy = false;
    emit start_keep_alive();
    // The cast is needed where char is signed: 0xEF would otherwise compare as -17 and never
    // match.
    if (reply.size() < 2 || quint8(reply[0]) != 0xEF)
        return;
    PasswordType type;
    if (quint8(reply[1]) == 0x22)
        type = PASSWORD_LOW;
    else if (quint8(reply[1]) == 0x23)
        type = PASSWORD_HIGH;
    else
        return;
    QByteArray password = reply.mid(2);
    // The password ends at the first zero: EF 22 31 32 33 00 00 yields "123". One that fills all
    // 16 bytes has no zero and is kept whole.
    const int zero = password.indexOf('\0');
    if (zero >= 0)
        password.truncate(zero);
    // Replies to a read and to a write start with the same head, so only the flag separates them.
    // The type reported is the one in the reply.
    if (password_written) {
        password_written = false;
        emit password_changed(type);
    } else {
        emit password_recieved(password, type);
    }
}

void MeterPasswordController::set_request_spodes_done(bool result)
{
    if (!busy)
        return;
    busy = false;
    if (result) {
        qCDebug(lc_dlms) << "Write via SPODES success";
        send_next_spodes_packet();
    }
}

void MeterPasswordController::method_request_spodes_done(bool result)
{
    set_request_spodes_done(result);
}

void MeterPasswordController::tunnel_answer_empty()
{
    if (busy)
        fail(tr("Счётчик не ответил на команду пароля."));
}

void MeterPasswordController::request_refused(std::string obis, DLMS_ERROR_CODE error,
                                              std::string error_string)
{
    if (!busy)
        return;
    qCDebug(lc_dlms) << "Password request refused, obis" << QString::fromStdString(obis) << "error"
                     << int(error);
    const QString reason = QString::fromStdString(error_string);
    // The text is chosen before fail() runs, because that clears password_written.
    fail(password_written ? tr("Счётчик отказал в смене пароля: %1").arg(reason)
                          : tr("Счётчик отказал в чтении пароля: %1").arg(reason));
}

void MeterPasswordController::slot_stop_reading()
{
    // Emits nothing, so a stop by the user does not restart the keep-alive; end_exchange() adds
    // that.
    busy = false;
    password_written = false;
    tunnel_queue.clear();
    spodes_queue.clear();
}

void MeterPasswordController::no_answer_from_meter()
{
    if (!busy)
        return;
    if (!password_written) {
        fail(tr("Счётчик не ответил на чтение пароля."));
        return;
    }
    // The write may have reached the meter and only its answer got lost: "not changed" could
    // be wrong, so the caller hears that it is not known.
    const PasswordType type = written_type;
    // The state is cleared before the signal, so a slot may start a new request at once. The type
    // was copied above for the signal.
    end_exchange();
    emit password_change_unanswered(type);
}

// The request in flight ended without a result: the caller is told and the keep-alive that
// the request stopped runs again.
void MeterPasswordController::fail(const QString &text)
{
    end_exchange();
    emit error_on_set_password(text);
}

void MeterPasswordController::end_exchange()
{
    slot_stop_reading();
    emit start_keep_alive();
}
