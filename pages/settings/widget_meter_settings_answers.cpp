// Dispatch of the link's answers: the state every answer changes, the decoder of the request
// kind at the head of a queue, and the queue's continuation.

#include "pages/settings/widget_meter_settings.h"

#include "pages/settings/log.h"

#include <unordered_map>

namespace {

std::unordered_map<int, widget_meter_settings::AnswerHandler> &answer_handlers()
{
    static std::unordered_map<int, widget_meter_settings::AnswerHandler> handlers;
    return handlers;
}

// The module settings answer carries the APN and Wi-Fi passwords: only its code is shown.
QString loggable_answer(const QVariant &data)
{
    if (data.type() == QVariant::ByteArray) {
        const QByteArray bytes = data.toByteArray();
        if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xEF && uint8_t(bytes[1]) == 0x46)
            return QStringLiteral("EF 46 ********");
        return QString::fromLatin1(bytes.toHex(' ').toUpper());
    }
    return data.toString();
}

} // namespace

void widget_meter_settings::set_answer_handler(Info_Requesting_Data kind, AnswerHandler handler)
{
    answer_handlers()[int(kind)] = std::move(handler);
}

void widget_meter_settings::clear_answer_handlers()
{
    answer_handlers().clear();
}

void widget_meter_settings::data_from_meter_recieved(QVariant data)
{
    const EndInHand hand(*this);
    if (!requesting)
        return;
    no_answer_since_connect = false;
    no_answer_count = 0;
    read_back_unanswered = false;
    qCDebug(lc_pages_settings).noquote() << "DATA FROM METER RECIEVED:" << loggable_answer(data);
    requesting = false;
    request_error_count = 0;

    bool from_read_queue = true;
    int kind = -2;
    if (!queue_requests.empty()) {
        kind = int(queue_requests.front().info);
    } else if (!current_writing_data.empty()) {
        kind = int(current_writing_data.front().info);
        from_read_queue = false;
    }
    if (kind != -2) {
        const quint64 moves_before = read_queue_moves;
        const quint64 exchange_before = exchange_moves;
        const auto found = answer_handlers().find(kind);
        if (kind == -1) {
            qCDebug(lc_pages_settings) << "UNKNOWN REQUEST!";
        } else if (found != answer_handlers().end()) {
            found->second(*this, data);
        } else if (!decode_answer(kind, data)) {
            qCDebug(lc_pages_settings) << "No decoder for the answer of" << kind;
        }
        if (read_queue_moves != moves_before || exchange_moves != exchange_before)
            return;
        if (!from_read_queue) {
            // An answer ends its write even when its decoder took nothing from it.
            end_answered_write();
            return;
        }
        if (!current_writing_data.empty() || !writing_queue_for_spodes1.empty())
            return;
    }
    drop_head_and_continue();
}
