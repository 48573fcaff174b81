/*
 * Builds command byte strings field by field and decodes the timer answer by fixed offsets;
 * nothing is sent from here. Writing a timer starts from the bytes of its read command and adds
 * the action and three little-endian 32-bit numbers, the same layout the parser reads. Two more
 * functions convert between one option number and a pair of meter values, and undo each other for
 * options 1 to 4.
 */
#include "pages/control/control_power_commands.h"

#include "pages/control/log.h"

#include <QtEndian>

// The value goes out high byte first: attribute 3 with value 300 (0x012C) gives ED 91 00 03 12 01
// 2C.
QByteArray power_limiter_command(PowerLimiterAttribute attribute, uint16_t value)
{
    QByteArray bytes = QByteArray::fromHex("ED9100");
    bytes.append(char(attribute));
    bytes.append(char(0x12));
    bytes.append(char(value >> 8));
    bytes.append(char(value & 0xFF));
    return bytes;
}

QByteArray scheduler_read_command(uint8_t timer)
{
    QByteArray bytes = QByteArray::fromHex("EF51");
    bytes.append(char(timer));
    return bytes;
}

static void append_le32(QByteArray &bytes, uint32_t value)
{
    char raw[4];
    qToLittleEndian<quint32>(value, raw);
    bytes.append(raw, 4);
}

QByteArray scheduler_write_command(const SchedulerParams &params)
{
    if (params.index < 1 || params.index > 4)
        return {};
    // The index counts from 1 but the timer byte from 0, so index 3 starts the record with EF 51
    // 02.
    QByteArray bytes = scheduler_read_command(uint8_t(params.index - 1));
    bytes.append(char(params.action));
    append_le32(bytes, params.activation_time);
    append_le32(bytes, uint32_t(params.duration));
    append_le32(bytes, uint32_t(params.interval));
    return bytes;
}

std::optional<SchedulerParams> parse_scheduler_answer(const QByteArray &answer)
{
    if (answer.size() < 16 || uint8_t(answer[0]) != 0xEF || uint8_t(answer[1]) != 0x51)
        return std::nullopt;
    const auto *raw = reinterpret_cast<const uchar *>(answer.constData());
    SchedulerParams p;
    // Kept as it stands in the answer, where timers count from 0.
    p.index = raw[2];
    p.action = raw[3];
    p.activation_time = qFromLittleEndian<quint32>(raw + 4);
    p.duration = qFromLittleEndian<qint32>(raw + 8);
    p.interval = qFromLittleEndian<qint32>(raw + 12);
    return p;
}

int terminal_block_option(int filter_value, int monitor_first)
{
    if (filter_value < 1 || filter_value > 3)
        return 0;
    if (monitor_first == 0)
        return filter_value;
    if (filter_value == 3 && monitor_first == 2)
        return 4;
    // An empty monitor list arrives as -1 and ends here too, giving option 0.
    qCDebug(lc_pages_control) << "UNKNOWN COMBOBOX!!!!!" << monitor_first;
    return 0;
}

TerminalBlockValues terminal_block_values(int option)
{
    switch (option) {
    case 1:
    case 2:
    case 3:
        return {option, 0};
    case 4:
        return {3, 2};
    default:
        return {0, std::nullopt};
    }
}
