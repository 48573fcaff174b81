#include "connection/device_connector.h"

#include "common/app_folder.h"
#include "common/clock.h"
#include "common/crc.h"
#include "common/frame_masking.h"

#include "connection/at_commands.h"
#include "connection/log.h"

#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QVector>

namespace {

constexpr int max_pseudo_payload = 0x7FF - 4;

// EF 22 / EF 23 carry a meter password, EF 46 the module settings with the APN or Wi-Fi
// password.
bool is_password_command(const QByteArray &data, int at)
{
    if (at + 1 >= data.size() || quint8(data[at]) != 0xEF)
        return false;
    const quint8 code = quint8(data[at + 1]);
    return code == 0x22 || code == 0x23 || code == 0x46;
}

bool is_raw_module_password_frame(const QByteArray &data)
{
    if (data.size() < 3 || quint8(data[1]) != 0x23)
        return false;
    const int first = quint8(data[0]);
    return first == 0xED || first == 0xEE || first == 0xEF;
}

// Start of the information field of an HDLC I-frame (7E, format, addresses, control, HCS);
// -1 for any other frame.
int hdlc_information_start(const QByteArray &data)
{
    if (data.size() < 9 || quint8(data[0]) != 0x7E || (quint8(data[1]) & 0xF0) != 0xA0)
        return -1;
    int at = 3;
    for (int address = 0; address < 2; ++address) {
        int n = 1;
        while (n <= 4 && at + n <= data.size() && !(quint8(data[at + n - 1]) & 1))
            ++n;
        if (n > 4)
            return -1;
        at += n;
    }
    if (at >= data.size() || (quint8(data[at]) & 1))
        return -1;
    const int info = at + 1 + 2;
    return info < data.size() - 3 ? info : -1;
}

// The maker's password commands and answers: the command code followed by the secret. In a
// DLMS frame they travel as an octet-string (09 length EF 2x ...), in a pseudo-HDLC frame as
// its payload. A secret longer than its frame goes on at the start of the frames that
// continue it: `carry` counts the bytes still to come.
void mask_password_commands(const QByteArray &data, QVector<bool> &mask, int *carry)
{
    // The radio module's own password command and its reply travel raw: EF 23 and the
    // password; the module may answer with ED or EE first.
    if (is_raw_module_password_frame(data)) {
        for (int i = 2; i < data.size(); ++i)
            mask[i] = true;
        return;
    }
    const bool pseudo = data.size() > 5 && quint8(data[0]) == 0x7E && (quint8(data[1]) & 0xF0) == 0xC0;
    if (pseudo) {
        if (is_password_command(data, 3))
            for (int i = 5; i < data.size() - 3; ++i)
                mask[i] = true;
        return;
    }
    const int info = hdlc_information_start(data);
    const int end = info >= 0 ? data.size() - 3 : data.size();
    int from = 0;
    if (carry && *carry > 0 && info >= 0) {
        const int n = qMin(*carry, end - info);
        for (int k = info; k < info + n; ++k)
            mask[k] = true;
        *carry -= n;
        from = info + n;
    }
    for (int i = from; i + 3 < data.size(); ++i) {
        int field = 0, length = 0;
        if (quint8(data[i]) != 0x09 || !ber_length(data, i + 1, data.size(), field, length)
            || !is_password_command(data, i + 1 + field))
            continue;
        const int content = i + 1 + field;
        for (int k = content + 2; k < qMin(end, content + length); ++k)
            mask[k] = true;
        if (carry && info >= 0 && content + length > end)
            *carry = content + length - end;
    }
}

// Every secret the exchange log leaves out: the maker's password commands, a display's
// binding key, the modem board's SIM logins and passwords.
QVector<bool> secret_mask(const QByteArray &data, int *secret_carry = nullptr)
{
    QVector<bool> mask(data.size(), false);
    mask_password_commands(data, mask, secret_carry);
    const QVector<bool> key_mask = display_key_mask(data);
    const QVector<bool> sim_mask = km470_secret_mask(data);
    for (int i = 0; i < mask.size(); ++i)
        mask[i] = mask[i] || key_mask[i] || sim_mask[i];
    return mask;
}

// The text itself, each secret byte as '*'.
QString masked_text(const QByteArray &data)
{
    const QVector<bool> mask = secret_mask(data);
    QByteArray out = data;
    for (int i = 0; i < out.size(); ++i)
        if (mask[i])
            out[i] = '*';
    return QString::fromUtf8(out);
}

} // namespace

DeviceConnector::DeviceConnector(QObject *parent) : QObject(parent) { }

DeviceConnector::~DeviceConnector()
{
    password.fill('\0');
    service_password.fill('\0');
}

void DeviceConnector::dispose()
{
    dispose_requested = true;
    if (nested_waits == 0)
        deleteLater();
}

bool DeviceConnector::run_nested_wait(QEventLoop &loop)
{
    if (dispose_requested)
        return false;
    ++nested_waits;
    loop.exec();
    --nested_waits;
    // Posted from the level of the outermost wait's caller, so it runs after that returns.
    if (nested_waits == 0 && dispose_requested)
        deleteLater();
    return true;
}

void DeviceConnector::set_passwords(const QByteArray &pass, const QByteArray &service_pass)
{
    password = pass;
    service_password = service_pass;
}

QByteArray DeviceConnector::make_pseudo_hdlc_frame(const QByteArray &payload)
{
    // The length field has 11 bits: a longer payload would wrap it and corrupt the frame.
    if (payload.size() > max_pseudo_payload) {
        qCDebug(lc_connection) << "Pseudo HDLC payload too long:" << payload.size() << "bytes";
        return QByteArray();
    }
    const int length = payload.size() + 4;
    QByteArray frame;
    frame.reserve(payload.size() + 6);
    frame += char(0x7E);
    frame += char(0xC0 | ((length >> 8) & 0x07));
    frame += char(length & 0xFF);
    frame += payload;
    uint16_t crc = 0xFFFF;
    for (int i = 1; i < frame.size(); ++i)
        crc = crc16_x25_update(crc, uint8_t(frame[i]));
    crc = uint16_t(~crc);
    frame += char(crc & 0xFF);
    frame += char(crc >> 8);
    frame += char(0x7E);
    return frame;
}

QString exchange_log_hex(const QByteArray &data, int *secret_carry)
{
    // A frame through the network server carries the prefix 0xD3 before the HDLC frame.
    if (data.size() > 4 && quint8(data[0]) == 0xD3 && quint8(data[1]) == 0x7E)
        return QStringLiteral("d3") + exchange_log_hex(data.mid(1), secret_carry);
    const bool hdlc = data.size() > 3 && quint8(data[0]) == 0x7E && (quint8(data[1]) & 0xF0) == 0xA0;
    QStringList pairs = hdlc ? masked_frame_hex(data).split(QLatin1Char(' '))
                             : QString::fromLatin1(data.toHex(' ')).split(QLatin1Char(' '));
    if (data.isEmpty())
        return QString();
    const QVector<bool> mask = secret_mask(data, secret_carry);
    QString out;
    out.reserve(data.size() * 2);
    for (int i = 0; i < pairs.size(); ++i)
        out += (i < mask.size() && mask[i]) ? QStringLiteral("**") : pairs[i].toLower();
    return out;
}

QString transport_log_stamp()
{
    return app_clock().now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

void append_transport_log(const QString &file_name, const QString &line)
{
    QFile file(app_file_path(file_name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(line.toUtf8());
}

void DeviceConnector::log_exchange(const QByteArray &data, const QString &text, bool hex_to_debug)
{
    if (!log_exchange_on)
        return;
    const QString stamp = transport_log_stamp();
    const QString hex = exchange_log_hex(data, &exchange_log_secret_carry);
    qCDebug(lc_connection).noquote().nospace()
        << stamp << " " << text << ":" << (hex_to_debug ? hex : masked_text(data));
    append_transport_log(QStringLiteral("exchange.log"),
                         stamp + QLatin1Char(':') + text + QStringLiteral(" |") + hex + QLatin1Char('\n'));
}

void DeviceConnector::log_exchange_hex(const QString &hex, const QString &text)
{
    if (!log_exchange_on)
        return;
    const QString stamp = transport_log_stamp();
    qCDebug(lc_connection).noquote().nospace() << stamp << " " << text << ":" << hex;
    append_transport_log(QStringLiteral("exchange.log"),
                         stamp + QLatin1Char(':') + text + QStringLiteral(" |") + hex + QLatin1Char('\n'));
}
