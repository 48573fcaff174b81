#include "connection/at_replies.h"

#include "common/constants.h"
#include "connection/at_commands.h"

namespace {

// The line after the one holding the reply's echo, trimmed, as an unsigned decimal number (0
// when it is none). The echo opens the reply, but the rest of an answer acted on before its
// end may come first: the short-range mode's "OK", which follows its echo.
uint number_after_echo(const QByteArray &buffer, const QByteArray &echo)
{
    const int line_end = buffer.indexOf('\n', buffer.indexOf(echo));
    if (line_end < 0)
        return 0;
    const int next_end = buffer.indexOf('\n', line_end + 1);
    const int size = next_end < 0 ? -1 : next_end - line_end - 1;
    return buffer.mid(line_end + 1, size).trimmed().toUInt();
}

} // namespace

V5Answer read_v5_reply(const QByteArray &buffer)
{
    if (buffer.contains(at_echo_ok_reply))
        return {V5Reply::EchoOk, 0};
    if (buffer.endsWith(at_ok_reply) || buffer.contains("AT+SR_MODE=2")) {
        if (buffer.contains("AT+SR_MODE=2"))
            return {V5Reply::SrMode, 0};
        const QByteArray send = "AT+SEND=" + near_connection_opener_hex;
        if (buffer.contains(send))
            return {V5Reply::SendAck, number_after_echo(buffer, send)};
        const QByteArray status = display_at_commands.value(DISPLAY_AT_SEND_STATUS);
        if (buffer.contains(status))
            return {V5Reply::SendStatus, number_after_echo(buffer, status)};
        if (buffer.contains("AT+USER.0=1"))
            return {V5Reply::DongleMode, 0};
        // An answer the dialogue does not know: it stays, and the rules below are not asked.
        return {};
    }
    if (buffer.contains("AT_PARAM_ERROR\r\n"))
        return {V5Reply::ParamError, 0};
    if (buffer.contains(QByteArray::fromStdString(at_mode_passphrase)))
        return {V5Reply::Escape, 0};
    return {};
}

DisplayReply read_display_reply(const QByteArray &buffer)
{
    if (buffer.contains(at_ok_reply)) {
        QByteArray answer = buffer;
        const QByteArray synchro = display_at_commands.value(DISPLAY_AT_SYNCHRO);
        if (answer.startsWith(at_echo_ok_reply))
            answer.remove(0, at_echo_ok_reply.size());
        else if (answer.startsWith(synchro))
            answer.remove(0, synchro.size());
        answer.chop(at_ok_reply.size());
        return {DisplayReply::Answer, answer};
    }
    if (buffer.contains(display_at_commands.value(DISPLAY_AT_RESET)))
        return {DisplayReply::Reset, QByteArray()};
    return {};
}

ScannerReply read_scanner_reply(const QByteArray &buffer)
{
    if (buffer.contains(at_ok_reply)) {
        if (buffer.contains(at_echo_ok_reply))
            return {ScannerReply::EchoOk, QByteArray()};
        if (buffer.contains(display_at_commands.value(DISPLAY_AT_SCANNER_ON)))
            return {ScannerReply::ScannerOn, QByteArray()};
        if (buffer.contains(display_at_commands.value(DISPLAY_AT_SCANNER_OFF)))
            return {ScannerReply::ScannerOff, QByteArray()};
        if (buffer.contains(display_at_commands.value(DISPLAY_AT_RESET)))
            return {ScannerReply::Reset, buffer};
        QByteArray answer = buffer;
        answer.chop(at_ok_reply.size());
        return {ScannerReply::Data, answer};
    }
    // Only the whole line: a line end still to come would stay and open the next reply.
    if (buffer.contains("AT_EMPTY_ERROR\r\n"))
        return {ScannerReply::Empty, QByteArray()};
    if (buffer.contains("AT_PARAM_ERROR\r\n"))
        return {ScannerReply::ParamError, QByteArray()};
    return {};
}
