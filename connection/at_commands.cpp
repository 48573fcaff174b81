#include "connection/at_commands.h"

const QByteArray at_line_end = QByteArrayLiteral("\r\n");
const QByteArray at_ok_reply = QByteArrayLiteral("OK") + at_line_end;
const QByteArray at_echo_ok_reply = QByteArrayLiteral("AT\r\n\r\nOK\r\n");
const QByteArray near_connection_opener_hex = QByteArrayLiteral("EF01");

const QHash<int, QByteArray> display_at_commands = {
    {DISPLAY_AT_SYNCHRO, "AT\r\n"},
    {DISPLAY_AT_GET_ID, "AT+ID=?\r\n"},
    {DISPLAY_AT_GET_SERVER_ID, "AT+SR_SERVER_ID=?\r\n"},
    {DISPLAY_AT_GET_SERVER_KEY, "AT+SR_SERVER_KEY=?\r\n"},
    {DISPLAY_AT_SET_SERVER_ID, "AT+SR_SERVER_ID="},
    {DISPLAY_AT_SET_SERVER_KEY, "AT+SR_SERVER_KEY="},
    {DISPLAY_AT_ENABLE_DONGLE_MODE, "AT+USER.0=1\r\n"},
    {DISPLAY_AT_NEAR_CONNECTION_MODE, "AT+SR_MODE=2\r\n"},
    {DISPLAY_AT_SEND_NEAR_CONNECTION, "AT+SEND=" + near_connection_opener_hex + at_line_end},
    {DISPLAY_AT_SEND_STATUS, "AT+SEND_STATUS."},
    {DISPLAY_AT_GET_LAST_PACKET, "AT+RECEIVE=?\r\n"},
    {DISPLAY_AT_GET_LUMO_SETTINGS, "AT+LUMO_SETTINGS=?\r\n"},
    {DISPLAY_AT_SCANNER_ON, "AT+USER.1=1\r\n"},
    {DISPLAY_AT_SCANNER_OFF, "AT+USER.1=0\r\n"},
    {DISPLAY_AT_RESET, "AT+RESET\r\n"},
    {DISPLAY_AT_GET_FLAGS, "AT+FLAGS=?" + at_line_end},
    {DISPLAY_AT_SET_FLAGS, "AT+FLAGS="},
    {DISPLAY_AT_SEND, "AT+SEND="},
};

const QHash<int, QByteArray> km470_at_commands = {
    {KM470_AT_SYNCHRO, "\r\nAT\r\n"},
    {KM470_AT_USER_0, "AT+USER.0="},
    {KM470_AT_USER_20, "AT+USER.20="},
    {KM470_AT_USER_1, "AT+USER.1="},
    {KM470_AT_USER_21, "AT+USER.21="},
    {KM470_AT_USER_2, "AT+USER.2="},
    {KM470_AT_USER_3, "AT+USER.3="},
    {KM470_AT_USER_23, "AT+USER.23="},
    {KM470_AT_USER_4, "AT+USER.4="},
    {KM470_AT_USER_24, "AT+USER.24="},
    {KM470_AT_USER_7, "AT+USER.7="},
    {KM470_AT_USER_5, "AT+USER.5="},
    {KM470_AT_USER_6_OFF, "AT+USER.6=0\r\n"},
    {KM470_AT_USER_6_ON, "AT+USER.6=1\r\n"},
    {KM470_AT_GET_USER_9, "AT+USER.9=?" + at_line_end},
    {KM470_AT_USER_10, "AT+USER.10="},
    {KM470_AT_USER_17, "AT+USER.17="},
    {KM470_AT_USER_16, "AT+USER.16="},
    {KM470_AT_GET_USER_12, "AT+USER.12=?" + at_line_end},
    {KM470_AT_USER_13, "AT+USER.13="},
    {KM470_AT_GET_USER_14, "AT+USER.14=?" + at_line_end},
    {KM470_AT_GET_USER_11, "AT+USER.11=?" + at_line_end},
    {KM470_AT_USER_18, "AT+USER.18="},
};

QByteArray at_command_with_value(const QByteArray &prefix, const QByteArray &value, bool *ok)
{
    for (const char c : value) {
        const uchar u = uchar(c);
        if (u < 0x20 || u == 0x7F) {
            if (ok)
                *ok = false;
            return QByteArray();
        }
    }
    if (ok)
        *ok = true;
    return prefix + value + at_line_end;
}

QVector<bool> display_key_mask(const QByteArray &data)
{
    static const QByteArray key_prefix = "AT+SR_SERVER_KEY=";
    QVector<bool> mask(data.size(), false);
    for (int at = data.indexOf(key_prefix); at >= 0; at = data.indexOf(key_prefix, at + 1)) {
        int i = at + key_prefix.size();
        if (i < data.size() && data[i] == '?') {
            // The query itself is no secret; the reply's data line is.
            const int line_end = data.indexOf('\n', i);
            if (line_end < 0)
                continue;
            int end = data.indexOf(at_ok_reply, line_end);
            if (end < 0)
                end = data.size();
            for (int k = line_end + 1; k < end; ++k)
                mask[k] = data[k] != '\r' && data[k] != '\n';
            continue;
        }
        for (; i < data.size() && data[i] != '\r' && data[i] != '\n'; ++i)
            mask[i] = true;
    }
    return mask;
}

namespace {

// Masks from `from` to the end of its line; for a query ("?" at from), the reply's data lines
// after the query line up to its "OK".
void mask_at_value(const QByteArray &data, int from, QVector<bool> &mask)
{
    if (from < data.size() && data[from] == '?') {
        const int line_end = data.indexOf('\n', from);
        if (line_end < 0)
            return;
        int end = data.indexOf(at_ok_reply, line_end);
        if (end < 0)
            end = data.size();
        for (int k = line_end + 1; k < end; ++k)
            mask[k] = data[k] != '\r' && data[k] != '\n';
        return;
    }
    for (int i = from; i < data.size() && data[i] != '\r' && data[i] != '\n'; ++i)
        mask[i] = true;
}

} // namespace

QVector<bool> km470_secret_mask(const QByteArray &data)
{
    static const QByteArray prefix = "AT+USER.";
    QVector<bool> mask(data.size(), false);
    for (int at = data.indexOf(prefix); at >= 0; at = data.indexOf(prefix, at + 1)) {
        int i = at + prefix.size();
        const int digits = i;
        while (i < data.size() && data[i] >= '0' && data[i] <= '9')
            ++i;
        const QByteArray reg = data.mid(digits, i - digits);
        if (i < data.size() && data[i] == '=' && (reg == "1" || reg == "21"))
            mask_at_value(data, i + 1, mask);
    }
    return mask;
}

QByteArray masked_display_key(const QByteArray &data)
{
    const QVector<bool> mask = display_key_mask(data);
    QByteArray out = data;
    for (int i = 0; i < out.size(); ++i)
        if (mask[i])
            out[i] = '*';
    return out;
}

void append_at_text(QByteArray &buffer, const QByteArray &chunk)
{
    buffer += chunk;
    if (buffer.size() <= at_buffer_cap)
        return;
    const int line_end = buffer.lastIndexOf('\n');
    if (line_end < 0 || buffer.size() - line_end - 1 > at_buffer_cap)
        buffer.clear();
    else
        buffer.remove(0, line_end + 1);
}
