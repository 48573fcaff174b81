#pragma once

// What an AT reply buffer (built with append_at_text) holds, read apart from the port: the
// serial connectors ask these readers after each chunk and act on the answer, clearing the
// buffer for every answer but None. The first rule that matches decides, so a buffer holding
// two replies is answered by the rule that comes first, not by the reply that came first.

#include <QByteArray>

// The v5 USB radio modem in AT mode.
enum class V5Reply {
    None, // nothing to act on yet: the bytes stay for the next chunk
    EchoOk, // the answer to the "AT" check
    SrMode, // the short-range mode command's echo (acted on without waiting for its OK)
    SendAck, // the radio packet taken; number: its packet id
    SendStatus, // number: the packet's delivery status
    DongleMode, // transparent mode acknowledged
    ParamError, // "AT_PARAM_ERROR"
    Escape, // the escape phrase echoed on leaving transparent mode
};

struct V5Answer
{
    V5Reply kind = V5Reply::None;
    uint number = 0; // SendAck and SendStatus: the number the reply carries (0 when none)
};

V5Answer read_v5_reply(const QByteArray &buffer);

// The remote display's connector: a reply ended by "OK" is handed on without the echo of the
// "AT" check and without its last four bytes; the echo of a reset starts a resynchronisation.
struct DisplayReply
{
    enum Kind { None, Answer, Reset };
    Kind kind = None;
    QByteArray answer; // Answer: what is handed on (empty: nothing)
};

DisplayReply read_display_reply(const QByteArray &buffer);

// The meter scanner's connector.
struct ScannerReply
{
    enum Kind {
        None,
        EchoOk, // the "AT" check answered
        ScannerOn,
        ScannerOff,
        Reset, // handed on whole
        Data, // any other reply ended by "OK", handed on without its last four bytes
        Empty, // the line "AT_EMPTY_ERROR": no packet heard
        ParamError,
    };
    Kind kind = None;
    QByteArray answer; // Reset and Data
};

ScannerReply read_scanner_reply(const QByteArray &buffer);
