#include "connection/at_replies.h"

#include "common/constants.h"
#include "connection/at_commands.h"

#include <QList>

namespace {

// The second line of an answer, trimmed, as an unsigned decimal number (0 when it is none).
uint second_line_number(const QByteArray &answer)
{
    const QList<QByteArray> lines = answer.split('\n');
    return lines.size() > 1 ? lines[1].trimmed().toUInt() : 0;
}

} // namespace

V5Answer read_v5_reply(const QByteArray &buffer)
{
    if (buffer.contains(at_echo_ok_reply))
        return {V5Reply::EchoOk, 0};
    if (buffer.endsWith(at_ok_reply) || buffer.contains("AT+SR_MODE=2")) {
        if (buffer.contains("AT+SR_MODE=2"))
            return {V5Reply::SrMode, 0};
        if (buffer.contains("AT+SEND=" + near_connection_opener_hex))
            return {V5Reply::SendAck, second_line_number(buffer)};
        if (buffer.contains(display_at_commands.value(DISPLAY_AT_SEND_STATUS)))
            return {V5Reply::SendStatus, second_line_number(buffer)};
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
    if (buffer.contains("AT_EMPTY_ERROR"))
        return {ScannerReply::Empty, QByteArray()};
    if (buffer.contains("AT_PARAM_ERROR\r\n"))
        return {ScannerReply::ParamError, QByteArray()};
    return {};
}
