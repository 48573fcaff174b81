#pragma once

// The AT-command texts of every AT dialogue: the remote display and its meter scanner, the
// v5 USB radio modem and the modem board. Entries that end without a line end are prefixes
// a sender completes through at_command_with_value.

#include <QByteArray>
#include <QHash>
#include <QVector>

// Keys of display_at_commands. There is no key 7.
enum DisplayCommandCode : int {
    DISPLAY_AT_SYNCHRO = 0,
    DISPLAY_AT_GET_ID = 1,
    DISPLAY_AT_GET_SERVER_ID = 2,
    DISPLAY_AT_GET_SERVER_KEY = 3,
    DISPLAY_AT_SET_SERVER_ID = 4,
    DISPLAY_AT_SET_SERVER_KEY = 5,
    DISPLAY_AT_ENABLE_DONGLE_MODE = 6,
    DISPLAY_AT_NEAR_CONNECTION_MODE = 8,
    DISPLAY_AT_SEND_NEAR_CONNECTION = 9,
    DISPLAY_AT_SEND_STATUS = 10,
    DISPLAY_AT_GET_LAST_PACKET = 11,
    DISPLAY_AT_GET_LUMO_SETTINGS = 12,
    DISPLAY_AT_SCANNER_ON = 13,
    DISPLAY_AT_SCANNER_OFF = 14,
    DISPLAY_AT_RESET = 15,
    DISPLAY_AT_GET_FLAGS = 16,
    DISPLAY_AT_SET_FLAGS = 17,
    DISPLAY_AT_SEND = 18,
};

// Keys of km470_at_commands: 0 is the synchronisation probe, the others name the board's
// user registers (note the crossed pairs 10/11 and 16/17).
enum KM470CommandCode : int {
    KM470_AT_SYNCHRO = 0,
    KM470_AT_USER_0 = 1,
    KM470_AT_USER_20 = 2,
    KM470_AT_USER_1 = 3,
    KM470_AT_USER_21 = 4,
    KM470_AT_USER_2 = 5,
    KM470_AT_USER_3 = 6,
    KM470_AT_USER_23 = 7,
    KM470_AT_USER_4 = 8,
    KM470_AT_USER_24 = 9,
    KM470_AT_USER_7 = 10,
    KM470_AT_USER_5 = 11,
    KM470_AT_USER_6_OFF = 12,
    KM470_AT_USER_6_ON = 13,
    KM470_AT_GET_USER_9 = 14,
    KM470_AT_USER_10 = 15,
    KM470_AT_USER_17 = 16,
    KM470_AT_USER_16 = 17,
    KM470_AT_GET_USER_12 = 18,
    KM470_AT_USER_13 = 19,
    KM470_AT_GET_USER_14 = 20,
    KM470_AT_GET_USER_11 = 21,
    KM470_AT_USER_18 = 22,
};

extern const QByteArray at_line_end; // "\r\n"
extern const QByteArray at_ok_reply; // "OK\r\n"
extern const QByteArray at_echo_ok_reply; // "AT\r\n\r\nOK\r\n"
// The maker's command that opens a meter's near radio connection (EF 02 ends it), as hex
// text: the v4 modem sends its bytes in a pseudo-HDLC frame, the v5 modem as a radio packet.
extern const QByteArray near_connection_opener_hex;
extern const QHash<int, QByteArray> display_at_commands;
extern const QHash<int, QByteArray> km470_at_commands;

// The most an AT reply buffer holds (4 KiB).
constexpr int at_buffer_cap = 4096;
// Appends a chunk of AT text to a reply buffer. Past the cap the text up to its last line end
// is dropped (all of it when there is none), so the buffer resynchronises at a line end and a
// peer that never ends a reply cannot grow it without bound.
void append_at_text(QByteArray &buffer, const QByteArray &chunk);

// prefix + value + "\r\n". A value holding CR, LF or another control character could end
// the command and start another: it is refused, the result is empty and ok is false.
QByteArray at_command_with_value(const QByteArray &prefix, const QByteArray &value, bool *ok = nullptr);

// Where a display's binding key sits in AT text: the value after "AT+SR_SERVER_KEY=", and in
// the reply to "AT+SR_SERVER_KEY=?" the data up to its "OK" (line ends excepted). The key
// never reaches a log, so every log line of AT text goes through these.
QVector<bool> display_key_mask(const QByteArray &data);
// The data with the key's bytes replaced by '*'.
QByteArray masked_display_key(const QByteArray &data);
// Where the modem board's SIM logins and passwords sit in AT text: the values of registers 1
// and 21 as they are written, and the data of the replies to their queries.
QVector<bool> km470_secret_mask(const QByteArray &data);
