/*
 * Turns command ids into the bytes to send for the radio link page, holding no state beyond a
 * constant table. Fixed commands come straight from the table; for others the table holds only a
 * prefix, and a builder function appends the payload. The chain functions put several commands
 * together for one speed or mode change, and the caller gets them as a list whose order is part of
 * the result. An empty list or array means there is nothing to send.
 */
#include "pages/control/lumo_commands.h"

#include "common/byte_order.h"

// Entries of nine bytes are complete. The four shorter ones (EF41, EF44C0FFFF, EF44C3 and EF44CB)
// are prefixes: the last three are filled up to nine bytes by the gate builders, and EF41 grows to
// six.
const QHash<int, QString> lumo_commands = {
    {request_sending_Lumo_state, QStringLiteral("EF4400FFFFFF000000")},
    {request_period_switch_near_connection, QStringLiteral("EF41")},
    {request_current_mode_v64, QStringLiteral("EF4400FFFFFFFFFFFF")},
    {set_antenna_type_0, QStringLiteral("EF44C5FF0000000000")},
    {set_antenna_type_1, QStringLiteral("EF44C5FF0101000000")},
    {switchOff_sending_Lumo, QStringLiteral("EF44C004FFFFFFFFFF")},
    {switchOn_sending_Lumo, QStringLiteral("EF44C002FFFFFFFFFF")},
    {switch_to_high_speed_mode, QStringLiteral("EF44C0FFFF1A03FF0A")},
    {set_LUMO_FLG_FIXED_BAUD_RATE_no_change_high_speed, QStringLiteral("EF44CB41FFFFFFFFFF")},
    {switch_to_standart_speed, QStringLiteral("EF44C0FFFF1500FF02")},
    {set_LUMO_FLG_FIXED_BAUD_RATE_no_change_standart_speed, QStringLiteral("EF44CB40FFFFFFFFFF")},
    {switch_to_standart_mode_v64, QStringLiteral("EF44C002011F0BFFD2")},
    {switch_to_standart_flags_v64, QStringLiteral("EF44CB4000FFFFFFFF")},
    {switch_to_standart_alternative_v64, QStringLiteral("EF44D500011E0A6000")},
    {switch_to_standart_ack_timeout_v64, QStringLiteral("EF44D40000FFFFFFFF")},
    {switch_to_standart_fplan_v64, QStringLiteral("EF44D36000FFFFFFFF")},
    {switch_to_high_speed_mode_v64, QStringLiteral("EF44C0FFFF200DFF0A")},
    {switch_to_high_speed_alternative_v64, QStringLiteral("EF44D5000064641008")},
    {switch_to_short_range_forever_mode_v64, QStringLiteral("EF44C002010D0DFF02")},
    {switch_to_short_range_forever_flags_v64, QStringLiteral("EF44CB2701FFFFFFFF")},
    {switch_to_short_range_forever_fplan_v64, QStringLiteral("EF44D3003BFFFFFFFF")},
    {switch_to_short_range_forever_alternative_v64, QStringLiteral("EF44D5000064641008")},
    {switch_to_short_range_forever_ack_timeout_v64, QStringLiteral("EF44D40078FFFFFFFF")},
    {switch_to_off_sending_Lumo_v64, QStringLiteral("EF44C004FFFFFFFF00")},
    {reset_to_factory_defaults_v64, QStringLiteral("EF4480FFFFFFFFFFFF")},
    {set_lumo_gate_rate, QStringLiteral("EF44C0FFFF")},
    {set_ul_frequency_lumo_gate, QStringLiteral("EF44C3")},
    {set_fixed_rate_lumo_gate, QStringLiteral("EF44CB")},
    {switch_to_fplan_lumo_gate, QStringLiteral("EF44D30000FFFFFFFF")},
};

QByteArray lumo_command(Info_Requesting_Data id)
{
    // A missing id yields an empty string and so an empty array. fromHex skips characters that are
    // not hexadecimal digits, so a typing error in the table shortens the command without any
    // error.
    return QByteArray::fromHex(lumo_commands.value(id).toLatin1());
}

namespace {

ConnectionModeCommand entry(Info_Requesting_Data id)
{
    // Fits only ids whose table text is complete; with a prefix id the command would lack its
    // payload.
    return {id, lumo_command(id)};
}

} // namespace

QByteArray period_switch_near_connection_command(uint16_t seconds, bool prohibited)
{
    QByteArray out = lumo_command(request_period_switch_near_connection);
    if (prohibited) {
        out.append(4, '\0');
        return out;
    }
    // For 600 seconds the result is EF 41 58 02 B0 04: 600 is 0x0258 and 1200 is 0x04B0.
    append_le(out, seconds, 2);
    // The spin box stops at 32000, so twice the period still fits in 16 bits.
    append_le(out, uint16_t(2 * seconds), 2);
    return out;
}

ConnectionModeCommand antenna_command(int slider)
{
    return entry(slider == 1 ? set_antenna_type_1 : set_antenna_type_0);
}

ConnectionModeCommand sending_state_command(int slider)
{
    // Position 0 is "on" here, so the slider's number must not be read as a boolean for sending.
    return entry(slider == 0 ? switchOn_sending_Lumo : switchOff_sending_Lumo);
}

QByteArray gate_rate_command(uint16_t rate)
{
    // The five-byte prefix, two rate bytes and two fixed bytes make nine. A rate of 50 gives EF 44
    // C0 FF FF 00 32 FF E3.
    QByteArray out = lumo_command(set_lumo_gate_rate);
    append_be(out, rate, 2);
    out.append(char(0xFF));
    out.append(char(0xE3));
    return out;
}

QByteArray gate_ul_frequency_command(uint32_t hz)
{
    QByteArray out = lumo_command(set_ul_frequency_lumo_gate);
    append_be(out, hz, 4);
    out.append(2, char(0xFF));
    return out;
}

QByteArray gate_flags_command(uint16_t lumo_flags)
{
    QByteArray out = lumo_command(set_fixed_rate_lumo_gate);
    // Flags 0x002F become 0x0127: clearing bit 3 leaves 0x0027, then bit 8 is added. The other
    // bits pass through as given.
    append_be(out, uint16_t((lumo_flags & ~0x0008u) | 0x0100u), 2);
    out.append(4, char(0xFF));
    return out;
}

QList<ConnectionModeCommand> speed_mode_chain(int slider)
{
    // Any position other than 1 falls through to the standard pair. In both pairs the flag command
    // precedes the speed command.
    if (slider == 1)
        return {entry(set_LUMO_FLG_FIXED_BAUD_RATE_no_change_high_speed),
                entry(switch_to_high_speed_mode)};
    return {entry(set_LUMO_FLG_FIXED_BAUD_RATE_no_change_standart_speed),
            entry(switch_to_standart_speed)};
}

QList<ConnectionModeCommand> mode_chain_v64(int code, Version_Communication_Soft version,
                                            const GateParams &gate)
{
    switch (code) {
    case 130:
    case 210:
        return {entry(switch_to_standart_mode_v64), entry(switch_to_standart_flags_v64),
                entry(switch_to_standart_alternative_v64), entry(switch_to_standart_ack_timeout_v64),
                entry(switch_to_standart_fplan_v64)};
    case 10:
        return {entry(switch_to_high_speed_mode_v64), entry(switch_to_high_speed_alternative_v64)};
    case 2:
        // Here the flags come before the mode, while the standard chain above sends the mode
        // first; keep each order when editing.
        return {entry(switch_to_short_range_forever_flags_v64),
                entry(switch_to_short_range_forever_mode_v64),
                entry(switch_to_short_range_forever_fplan_v64),
                entry(switch_to_short_range_forever_alternative_v64),
                entry(switch_to_short_range_forever_ack_timeout_v64)};
    case 0:
        return {entry(switch_to_off_sending_Lumo_v64)};
    case 227:
        if (!version.is_at_least(6, 9))
            return {};
        // These three pair the id with built bytes by hand, since entry() would supply the bare
        // prefix. Only this case reads gate.
        return {{set_lumo_gate_rate, gate_rate_command(gate.rate)},
                {set_ul_frequency_lumo_gate, gate_ul_frequency_command(gate.ul_frequency)},
                {set_fixed_rate_lumo_gate, gate_flags_command(gate.lumo_flags)},
                entry(switch_to_fplan_lumo_gate)};
    default:
        return {};
    }
}
