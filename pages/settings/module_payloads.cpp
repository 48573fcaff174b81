/*
 * Turns a module record into the bytes of the maker's commands and turns the settings texts back
 * into records. A record first passes check_module_settings, then settings_body lays out its
 * fields for the module type, and settings_command puts the prefix and type byte in front; the
 * flag commands are built separately from the same record. The parsers undo the cellular layouts
 * with split_fields and lines, so a change to a layout in settings_body needs the same change in
 * its parser and in body_texts. No state is kept between calls.
 */
#include "pages/settings/module_payloads.h"

#include "common/address.h"
#include "common/cp1251.h"
#include "pages/settings/log.h"

#include <QCoreApplication>
#include <QStringList>

namespace module_payloads {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("module_payloads", text);
}

// The text is a key for tr(), so callers mark it with QT_TRANSLATE_NOOP under the context that
// tr() looks in.
CheckFailure empty_field(const char *text)
{
    return {tr(text), tr("Пустое поле"), false};
}

CheckFailure write_error(const char *text, bool critical = true)
{
    return {tr(text), tr("Ошибка записи"), critical};
}

// The range test relies on the cellular module numbers being contiguous from MODULE_2G to
// MODULE_2G_NB_IOT; a cellular type numbered outside it has to be named separately, as
// MODULE_TALMIR_KEV_2G4G is.
bool is_cellular(int module)
{
    return (module >= MODULE_2G && module <= MODULE_2G_NB_IOT) || module == MODULE_TALMIR_KEV_2G4G;
}

bool host_and_port(const ExternalModuleSettings &s)
{
    return !s.host.isEmpty() && s.port != 0;
}

// Mask, gateway and local address by hand, the port the mode needs, the heartbeat.
std::optional<CheckFailure> lan_checks(const ExternalModuleSettings &s, int module)
{
    const bool wifi = module == MODULE_WIFI;
    // With DHCP on, the three addresses may stay empty. This tests only that they are filled in,
    // not that they are well-formed.
    if (!s.dhcp && (s.mask.isEmpty() || s.gateway.isEmpty() || s.local_ip.isEmpty()))
        return write_error(QT_TRANSLATE_NOOP("module_payloads", "Введите маску, шлюз и локальный IP."));
    const int mode = wifi ? s.wifi_exchange_mode : s.ethernet_exchange_mode;
    // Wi-Fi modes use the high four bits and Ethernet modes the low four, so the same role has
    // different numbers: server is 0x10 or 1, and the client modes are 0x20, 0x40, 0x80 or 2, 4,
    // 8.
    const bool server = mode == (wifi ? 0x10 : 1);
    const bool client = wifi ? (mode == 0x20 || mode == 0x40 || mode == 0x80) : (mode == 2 || mode == 4 || mode == 8);
    if (server && s.local_port == 0)
        return write_error(QT_TRANSLATE_NOOP("module_payloads", "Введите номер локального порта модуля."));
    if (client && (s.server_port == 0 || s.server_address.isEmpty()))
        return write_error(QT_TRANSLATE_NOOP("module_payloads", "Введите адрес сервера и порт сервера."));
    // This asks whether a period was given at all; a period of 0 counts as given and passes.
    if (!s.heartbeat_period)
        return write_error(
            wifi ? QT_TRANSLATE_NOOP("module_payloads", "Введите значение периода отправки хартбита.")
                 : QT_TRANSLATE_NOOP("module_payloads", "Введите значение периода отправки хартбита"));
    if (wifi && s.ssid.isEmpty())
        return write_error(QT_TRANSLATE_NOOP("module_payloads", "Введите SSID сети."));
    return std::nullopt;
}

// Returns the first failure in the order of the tests, so the user sees one message at a time.
// Module types without a case have no required fields.
std::optional<CheckFailure> field_checks(const ExternalModuleSettings &s, int module, Version_Communication_Soft v)
{
    switch (module) {
    case MODULE_2G:
        if (s.apn.isEmpty())
            return empty_field(QT_TRANSLATE_NOOP("module_payloads", "APN не должен быть пустым"));
        break;
    case MODULE_2G_LUMO:
        if (s.apn.isEmpty())
            return empty_field(QT_TRANSLATE_NOOP("module_payloads", "APN не должен быть пустым"));
        if (!host_and_port(s))
            return empty_field(QT_TRANSLATE_NOOP(
                "module_payloads", "Адрес и порт не должны быть пустыми, порт не может быть нулевым"));
        break;
    case MODULE_NB_IOT_LUMO:
        if (!host_and_port(s))
            return empty_field(QT_TRANSLATE_NOOP(
                "module_payloads", "Адрес и порт не должны быть пустыми, порт не может быть нулевым"));
        break;
    case MODULE_4G_2G:
        // The same condition in settings_body decides whether the server and the heartbeat are
        // written. Keep the two alike, or the body could carry fields that were not checked here.
        if (s.connection_type == 1 && v.is_at_least(6, 9)) {
            if (!host_and_port(s))
                return empty_field(QT_TRANSLATE_NOOP(
                    "module_payloads", "Адрес и порт не должны быть пустыми, порт не может быть нулевым"));
            if (!s.heartbeat_period)
                return write_error(
                    QT_TRANSLATE_NOOP("module_payloads", "Введите значение периода отправки хартбита"));
        }
        break;
    case MODULE_4G_2G_LUMO:
        if (!host_and_port(s))
            return empty_field(QT_TRANSLATE_NOOP(
                "module_payloads", "Адрес и порт не должны быть пустыми, порт не может быть нулевым."));
        if (v.is_at_least(6, 9) && !s.heartbeat_period)
            return write_error(
                QT_TRANSLATE_NOOP("module_payloads", "Введите значение периода отправки хартбита."), false);
        break;
    case MODULE_2G_NB_IOT:
        // Exchange mode 0 may leave the server empty. The body still contains the server line
        // then, with an empty pair of quotes for the host, so the later fields keep their places.
        if (s.exchange_mode != 0 && !host_and_port(s))
            return empty_field(QT_TRANSLATE_NOOP(
                "module_payloads", "Адрес и порт не должны быть пустыми, порт не может быть нулевым"));
        if (!s.heartbeat_period)
            return write_error(
                QT_TRANSLATE_NOOP("module_payloads", "Введите значение периода отправки хартбита"));
        break;
    case MODULE_ETHERNET:
    case MODULE_WIFI:
        return lan_checks(s, module);
    case MODULE_TALMIR_KEV_2G4G:
        if (s.connection_type == 1 && (!host_and_port(s) || s.local_port == 0))
            return empty_field(QT_TRANSLATE_NOOP(
                "module_payloads",
                "Адрес, порт, локальный порт не должны быть пустыми, порт и локальный порт не могут "
                "быть нулевым."));
        if (!s.heartbeat_period)
            return write_error(
                QT_TRANSLATE_NOOP("module_payloads", "Введите значение периода отправки хартбита."), false);
        break;
    default:
        break;
    }
    return std::nullopt;
}

// The texts a module's body carries as typed.
QStringList body_texts(const ExternalModuleSettings &s, int module)
{
    // Lists the free-text fields that settings_body can copy into this module's body. A field
    // added there must be added here too, or its separators and unencodable characters pass
    // unnoticed. Mask, gateway and local address are left out because they are converted to hex
    // digits first.
    switch (module) {
    case MODULE_2G:
        return {s.apn, s.login, s.password};
    case MODULE_NB_IOT_LUMO:
        return {s.host};
    case MODULE_ETHERNET:
        return {s.server_address};
    case MODULE_WIFI:
        return {s.server_address, s.ssid, s.password};
    case MODULE_2G_LUMO:
    case MODULE_4G_2G:
    case MODULE_4G_2G_LUMO:
    case MODULE_2G_NB_IOT:
    case MODULE_TALMIR_KEV_2G4G:
        return {s.apn, s.login, s.password, s.host};
    default:
        return {};
    }
}

// A character that would move the body's fields: its separator, or any control character.
bool breaks_framing(const QString &text, int module)
{
    // Most cellular bodies quote their texts, so a comma inside is harmless there and only the
    // quote itself is refused. The MODULE_TALMIR_KEV_2G4G body has bare fields joined by commas,
    // and the Ethernet and Wi-Fi bodies use semicolons. Refusing control characters also keeps out
    // the line feeds that part lines and the zero byte that ends a body.
    QChar separator = QLatin1Char('"');
    if (module == MODULE_TALMIR_KEV_2G4G)
        separator = QLatin1Char(',');
    else if (module == MODULE_ETHERNET || module == MODULE_WIFI)
        separator = QLatin1Char(';');
    for (const QChar c : text)
        if (c == separator || c.category() == QChar::Other_Control)
            return true;
    return false;
}

QString num(unsigned value)
{
    return QString::number(value);
}

QString hex(unsigned value)
{
    return QString::number(value, 16);
}

// Pads to four digits, so port 80 gives "0050".
QString hex4(uint16_t value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Commas outside double quotes part the text; a comma typed inside a quoted field stays.
QStringList split_fields(const QString &text)
{
    // Quotes stay in the parts, and line feeds do not split, so one part can hold the end of one
    // line and the start of the next. For example, "a,b","c" gives "a,b" and "c", both still
    // quoted. The last part is added even when empty, so the result has at least one element and
    // at(0) exists.
    QStringList parts;
    QString part;
    bool in_quotes = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            in_quotes = !in_quotes;
        if (c == QLatin1Char(',') && !in_quotes) {
            parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    parts << part;
    return parts;
}

QStringList lines(const QString &text)
{
    return text.split(QLatin1Char('\n'));
}

QString unquoted(const QString &text)
{
    // Cuts the first and last characters without looking at them, so the text must really be
    // quoted: a bare abc would become b. Texts shorter than two characters give an empty one.
    return text.mid(1, text.size() - 2);
}

unsigned number(const QString &text)
{
    // Text that is not a plain decimal number gives 0, with no error reported.
    return text.toUInt();
}

QString after_equals(const QString &text)
{
    // "lumo_mode=2" gives "2". Without an equals sign the result is empty, which number() then
    // turns into 0.
    const int at = text.indexOf(QLatin1Char('='));
    return at < 0 ? QString() : text.mid(at + 1);
}

QString without_quotes(QString text)
{
    return text.remove(QLatin1Char('"'));
}

// Removes quotes wherever they stand, so it also suits fields that came without them. The parsers
// that use it copy raw pieces first and call it last.
void drop_quotes(ExternalModuleSettings &s)
{
    s.apn = without_quotes(s.apn);
    s.password = without_quotes(s.password);
    s.login = without_quotes(s.login);
    s.host = without_quotes(s.host);
}

} // namespace

std::optional<CheckFailure> check_module_settings(const ExternalModuleSettings &s, int module,
                                                  Version_Communication_Soft v)
{
    // Missing fields are reported before bad characters, so the specific message wins over the
    // general refusal below.
    if (auto failure = field_checks(s, module, v))
        return failure;
    const CheckFailure refused = write_error("Недопустимый символ в настройках модуля.");
    for (const QString &text : body_texts(s, module)) {
        if (breaks_framing(text, module))
            return refused;
        bool ok = true;
        // Only cellular bodies are sent in Windows-1251; Ethernet and Wi-Fi bodies go out as
        // UTF-8, so their texts skip this test. Finding the character here gives the user a
        // message, whereas settings_body would just return nothing.
        if (is_cellular(module))
            to_cp1251(text, &ok);
        if (!ok)
            return refused;
    }
    return std::nullopt;
}

QByteArray sim_flags_command(const ExternalModuleSettings &s, int module, Version_Communication_Soft v)
{
    if (!is_cellular(module) || !v.is_at_least(6, 2))
        return {};
    // The flags are gathered in one byte. For MODULE_2G_NB_IOT with used_sim 1, auth_type 1,
    // nb_iot_network 0 and exchange_mode 0x40, the result is 0x01 | 0x04 | 0x40 = 0x45, and the
    // command ends in 45.
    int f = 0;
    if (s.used_sim != 0)
        f |= 0x01;
    if (s.antenna_type != 0)
        f |= 0x02;
    const bool fourth_gen = module == MODULE_4G_2G || module == MODULE_4G_2G_LUMO
                            || module == MODULE_TALMIR_KEV_2G4G;
    if (module == MODULE_2G_NB_IOT) {
        if (s.auth_type != 0)
            f |= 0x04;
        // Both values are already bit patterns in their final positions, so they are merged
        // without a shift.
        f |= (s.nb_iot_network | s.exchange_mode) & 0xFF;
    } else if (fourth_gen) {
        // Bits that depend on the version stay clear on older versions even if the record has the
        // setting, so a record filled for a newer meter gives a byte without them.
        if (v.is_at_least(6, 7) && s.auth_type != 0)
            f |= 0x04;
        if (module == MODULE_4G_2G && v.is_at_least(6, 9) && s.connection_type != 0)
            f |= 0x08;
        // 7.0 and 7.1 have no network choice; 6.11 already has it.
        const bool network = (v.major == 6 && v.minor >= 11) || (v.major == 7 && v.minor >= 2) || v.major >= 8;
        if (network)
            f |= s.network_type & 0xFF;
        if (module == MODULE_TALMIR_KEV_2G4G) {
            // Bit 0x40 follows the connection type here: 0 clears it even if network_type has just
            // set it, and 1 sets it. With other values the bit stays as network_type left it. This
            // must therefore come after the network bits are merged.
            if (s.connection_type == 0)
                f &= ~0x40;
            else if (s.connection_type == 1)
                f |= 0x40;
        }
    }
    return QByteArray::fromHex("EF48800000") + char(uint8_t(f));
}

QByteArray lan_flags_command(const ExternalModuleSettings &s, int module)
{
    int f = 0;
    // The DHCP bit sits in the half of the byte that the modes leave free: Ethernet mode 4 with
    // DHCP gives 0x14, Wi-Fi mode 0x40 with DHCP gives 0x41.
    if (module == MODULE_ETHERNET)
        f = s.ethernet_exchange_mode | (s.dhcp ? 0x10 : 0);
    else if (module == MODULE_WIFI)
        f = s.wifi_exchange_mode | (s.dhcp ? 0x01 : 0);
    else
        return {};
    return QByteArray::fromHex("EF48800000") + char(uint8_t(f));
}

bool wants_gate_command(const ExternalModuleSettings &s, int module, Version_Communication_Soft v)
{
    // Apart from MODULE_TALMIR_KEV_2G4G, which wants the command on any version, it is wanted from
    // 7.7 on. Except for MODULE_4G_2G_LUMO, the exchange mode must match as well; Ethernet 4 and 8
    // correspond to Wi-Fi 0x40 and 0x80, the same modes four bits lower.
    const bool from_77 = v.is_at_least(7, 7);
    switch (module) {
    case MODULE_4G_2G_LUMO:
        return from_77;
    case MODULE_2G_NB_IOT:
        return from_77 && (s.exchange_mode == 0x40 || s.exchange_mode == 0x60);
    case MODULE_ETHERNET:
        return from_77 && (s.ethernet_exchange_mode == 4 || s.ethernet_exchange_mode == 8);
    case MODULE_WIFI:
        return from_77 && (s.wifi_exchange_mode == 0x40 || s.wifi_exchange_mode == 0x80);
    case MODULE_TALMIR_KEV_2G4G:
        return true;
    default:
        return false;
    }
}

QString reversed_octets(const QString &dotted)
{
    if (dotted.isEmpty())
        return QStringLiteral("00000000");
    // Each octet becomes two hex digits placed before those already there, so the last octet ends
    // up first: c0, a8c0, 01a8c0, 0a01a8c0. A part that is not a number counts as 0, and the
    // number of parts is not checked, so the caller must pass four octets to get eight digits.
    QString out;
    for (const QString &part : dotted.split(QLatin1Char('.')))
        out.prepend(QStringLiteral("%1").arg(part.toUInt() & 0xFF, 2, 16, QLatin1Char('0')));
    return out;
}

QString ethernet_key_text(const ExternalModuleSettings &s)
{
    // The destination can be an IPv4 address, sent as reversed hex, or a host name, sent as typed.
    // An empty one becomes eight zeros.
    const QString destination = s.server_address.isEmpty()   ? QStringLiteral("00000000")
                                : is_valid_ipv4(s.server_address) ? reversed_octets(s.server_address)
                                                                  : s.server_address;
    // Ports are four hex digits, but hbp is decimal and 60 times the record's period: 5 is sent as
    // 300. The closing semicolon matters, because wifi_key_text73 appends its own keys directly
    // after it.
    return QStringLiteral("msk=") + reversed_octets(s.mask) + QStringLiteral(";gt=") + reversed_octets(s.gateway)
           + QStringLiteral(";li=") + reversed_octets(s.local_ip) + QStringLiteral(";di=") + destination
           + QStringLiteral(";lp=") + hex4(s.local_port) + QStringLiteral(";dp=") + hex4(s.server_port)
           + QStringLiteral(";hbp=") + num(unsigned(s.heartbeat_period.value_or(0)) * 60) + QLatin1Char(';');
}

QString wifi_key_text73(const ExternalModuleSettings &s)
{
    return ethernet_key_text(s) + QStringLiteral("sd=") + s.ssid + QStringLiteral(";ps=") + s.password
           + QLatin1Char(';');
}

// Fields are known by position alone, so an address that converts to 0 leaves an empty slot
// instead of dropping out. Unlike the keyed text, numbers are hex without padding (port 80 is
// "50") and the heartbeat is not multiplied by 60.
QString wifi_positional_text(const ExternalModuleSettings &s)
{
    const auto address = [](const QString &text) {
        const uint32_t a = ipv4_from_string(text);
        return a == 0 ? QString() : hex(a);
    };
    return QStringList{address(s.local_ip),
                       address(s.gateway),
                       address(s.mask),
                       s.ssid,
                       s.password,
                       s.server_address,
                       hex(s.server_port),
                       hex(s.local_port),
                       hex(s.heartbeat_period.value_or(0))}
        .join(QLatin1Char(';'));
}

// An unknown module type and a text that cannot be encoded both give nullopt, while MODULE_NONE
// and MODULE_RS485 have a real body of two zero bytes. Callers must tell these apart before
// sending.
std::optional<QByteArray> settings_body(const ExternalModuleSettings &s, int module, Version_Communication_Soft v)
{
    const QString hb = num(s.heartbeat_period.value_or(0));
    const QString nl = QStringLiteral("\n");
    // Here the password comes before the login, the reverse of the 2G layouts. With APN a,
    // password p and login u this is "a", a line feed, then "p","u" and another line feed. The
    // parsers for these modules read the same order.
    const QString creds_4g = quoted(s.apn) + nl + quoted(s.password) + QLatin1Char(',') + quoted(s.login) + nl;
    const QString server = quoted(s.host) + QLatin1Char(',') + num(s.port);
    QString text;
    switch (module) {
    case MODULE_NONE:
    case MODULE_RS485:
        return QByteArray(2, '\0');
    case MODULE_ETHERNET:
        return ethernet_key_text(s).toUtf8();
    case MODULE_WIFI:
        // From 7.4 on Wi-Fi takes the positional text, before that the keyed one. Both get a
        // closing zero byte, which the Ethernet body does not have.
        return (v.is_at_least(7, 4) ? wifi_positional_text(s) : wifi_key_text73(s)).toUtf8() + '\0';
    case MODULE_2G:
        text = quoted(s.apn) + QLatin1Char(',') + quoted(s.login) + QLatin1Char(',') + quoted(s.password);
        break;
    case MODULE_2G_LUMO:
        // Only a line feed stands between the password and the host, so splitting at commas
        // returns them as one part; parse_2g_lumo_settings then separates them by line.
        text = quoted(s.apn) + QLatin1Char(',') + quoted(s.login) + QLatin1Char(',') + quoted(s.password) + nl
               + server;
        if (s.lumo_mode != 0)
            text += nl + quoted(QStringLiteral("lumo_mode=") + num(s.lumo_mode));
        break;
    case MODULE_NB_IOT_LUMO:
        // The port comes first here and lumo_mode has no quotes, unlike in the 2G layout above.
        text = num(s.port) + QLatin1Char(',') + quoted(s.host) + nl + QStringLiteral("lumo_mode=") + num(s.lumo_mode);
        break;
    case MODULE_4G_2G:
        text = creds_4g;
        if (s.connection_type == 1 && v.is_at_least(6, 9))
            text += server + nl + hb + nl;
        break;
    case MODULE_4G_2G_LUMO:
        text = creds_4g + server + nl + QStringLiteral("lumo_mode=") + num(s.lumo_mode);
        if (v.is_at_least(6, 9))
            text += nl + hb + nl;
        break;
    case MODULE_2G_NB_IOT:
        text = creds_4g + server + nl + hb + nl;
        break;
    case MODULE_TALMIR_KEV_2G4G:
        // Eight unquoted fields by position; an empty one still keeps its comma.
        text = QStringList{num(s.local_port), s.apn, s.login, s.password, s.host, num(s.port), hb, num(s.lumo_mode)}
                   .join(QLatin1Char(','));
        break;
    default:
        return std::nullopt;
    }
    bool ok = true;
    // The conversion covers the finished text, and a failure yields no body at all, so no partly
    // converted settings leave this function.
    QByteArray bytes = to_cp1251(text, &ok);
    if (!ok)
        return std::nullopt;
    return bytes + '\0';
}

QByteArray settings_command(int module, const QByteArray &body)
{
    return QByteArray::fromHex("EF46") + char(uint8_t(module)) + body;
}

ExternalModuleSettings masked(const ExternalModuleSettings &s)
{
    // An empty password stays empty, so a debug line still shows whether one was set.
    ExternalModuleSettings out = s;
    if (!out.password.isEmpty())
        out.password = QStringLiteral("***");
    return out;
}

QString mask_secret(const QString &text, const QString &secret)
{
    // An empty search text matches between all characters, and replace() would scatter asterisks
    // through the whole text.
    if (secret.isEmpty())
        return text;
    QString out = text;
    return out.replace(secret, QStringLiteral("***"));
}

ExternalModuleSettings parse_2g_settings(const QString &text)
{
    ExternalModuleSettings s;
    if (text.isEmpty())
        return s;
    // Expects "apn","login","password". Fields missing from the end keep the record's defaults.
    const QStringList parts = split_fields(text);
    s.apn = unquoted(parts.value(0));
    if (parts.size() > 1)
        s.login = unquoted(parts.at(1));
    if (parts.size() > 2)
        s.password = unquoted(parts.at(2));
    return s;
}

ExternalModuleSettings parse_2g_lumo_settings(const QString &text)
{
    ExternalModuleSettings s;
    // A text such as "a","u","p", line feed, "h",80, line feed, "lumo_mode=1" splits into four
    // parts: the third holds password and host, the fourth port and mode. Fewer than two parts
    // give a default record.
    const QStringList parts = split_fields(text);
    if (parts.size() < 2)
        return s;
    s.apn = unquoted(parts.at(0));
    s.login = unquoted(parts.at(1));
    if (parts.size() > 2) {
        const QStringList third = lines(parts.at(2));
        s.password = unquoted(third.at(0));
        if (third.size() > 1)
            s.host = unquoted(third.at(1));
    }
    if (parts.size() > 3) {
        const QStringList fourth = lines(parts.at(3));
        s.port = uint16_t(number(fourth.at(0)));
        if (fourth.size() > 1)
            s.lumo_mode = uint8_t(number(after_equals(unquoted(fourth.at(1)))));
    }
    return s;
}

ExternalModuleSettings parse_nb_iot_lumo_settings(const QString &text)
{
    ExternalModuleSettings s;
    const QStringList parts = split_fields(text);
    if (parts.size() < 2)
        return s;
    // The port is kept even if the second part turns out to have no mode line, in which case host
    // and mode stay at their defaults.
    s.port = uint16_t(number(parts.at(0)));
    const QStringList second = lines(parts.at(1));
    if (second.size() < 2)
        return s;
    s.host = unquoted(second.at(0));
    s.lumo_mode = uint8_t(number(after_equals(second.at(1))));
    return s;
}

ExternalModuleSettings parse_4g_2g_settings(const QString &text)
{
    ExternalModuleSettings s;
    // The lumo variant starts with the same fields, so its text would parse here into wrong
    // values. The lumo parser makes the opposite test, so just one of the two fills the record.
    if (text.contains(QLatin1String("lumo_mode")))
        return s;
    const QStringList parts = split_fields(text);
    if (parts.size() < 2)
        return s;
    const QStringList first = lines(parts.at(0));
    if (first.size() >= 2) {
        s.apn = first.at(0);
        s.password = first.at(1);
    }
    const QStringList second = lines(parts.at(1));
    s.login = second.at(0).trimmed();
    if (second.size() > 1) {
        bool is_number = false;
        // The line after the login can be a heartbeat or a host. A bare number is the heartbeat; a
        // host still has its quotes at this point, so even "12" does not pass as a number. That is
        // why drop_quotes has to wait until the end.
        const unsigned value = second.at(1).toUInt(&is_number);
        if (is_number)
            s.heartbeat_period = uint16_t(value);
        else
            s.host = second.at(1).trimmed();
    }
    if (parts.size() > 2) {
        const QStringList third = lines(parts.at(2));
        s.port = uint16_t(number(third.at(0)));
        if (third.size() > 1)
            s.heartbeat_period = uint16_t(number(third.at(1)));
    }
    drop_quotes(s);
    return s;
}

ExternalModuleSettings parse_4g_2g_lumo_settings(const QString &text, Version_Communication_Soft v)
{
    ExternalModuleSettings s;
    if (!text.contains(QLatin1String("lumo_mode")))
        return s;
    const QStringList parts = split_fields(text);
    if (parts.size() < 2)
        return s;
    const QStringList first = lines(parts.at(0));
    s.apn = first.at(0);
    if (first.size() > 1)
        s.password = first.at(1);
    const QStringList second = lines(parts.at(1));
    s.login = second.at(0);
    if (second.size() > 1)
        s.host = second.at(1);
    if (parts.size() > 2) {
        // The third part holds port, mode and heartbeat on separate lines, for example 80,
        // lumo_mode=1 and 5. The heartbeat is read from 6.9 on, the same limit as in
        // settings_body.
        const QStringList third = lines(parts.at(2));
        s.port = uint16_t(number(third.at(0)));
        if (third.size() > 1)
            s.lumo_mode = uint8_t(number(after_equals(third.at(1))));
        if (v.is_at_least(6, 9) && third.size() > 2)
            s.heartbeat_period = uint16_t(number(third.at(2)));
    }
    drop_quotes(s);
    return s;
}

ExternalModuleSettings parse_2g_nb_iot_settings(const QString &text)
{
    ExternalModuleSettings s;
    if (text.isEmpty()) {
        qCDebug(lc_pages_settings) << "2g nb-iot params:" << text;
        return s;
    }
    const QStringList parts = split_fields(text);
    const QStringList first = lines(parts.at(0));
    // Pairs are taken whole: if a line is missing, neither APN nor password is set, and below
    // neither login nor host.
    if (first.size() >= 2) {
        s.apn = first.at(0);
        s.password = first.at(1);
    }
    if (parts.size() > 1) {
        const QStringList second = lines(parts.at(1));
        if (second.size() >= 2) {
            s.login = second.at(0);
            s.host = second.at(1);
        }
    }
    if (parts.size() > 2) {
        const QStringList third = lines(parts.at(2));
        s.port = uint16_t(number(third.at(0)));
        if (third.size() > 1)
            s.heartbeat_period = uint16_t(number(third.at(1)));
    }
    drop_quotes(s);
    // mask_secret needs the parsed password, so this line comes after the fields are filled.
    qCDebug(lc_pages_settings) << "2g nb-iot params:" << mask_secret(text, s.password);
    return s;
}

} // namespace module_payloads
