#include "dlms/gurux_controller.h"

#include "common/frame_masking.h"
#include "dlms/error_texts.h"
#include "dlms/object_model.h"
#include "dlms/log.h"
#include "dlms/value_conversions.h"

#include <QScopedValueRollback>
#include <QVariantList>
#include <QVariantMap>
#include <algorithm>

namespace {

QByteArray to_qbytes(const cosem::Frame &f)
{
    return QByteArray(reinterpret_cast<const char *>(f.data()), int(f.size()));
}

std::vector<uint8_t> hex_bytes(const QVariant &hex)
{
    const QByteArray b = QByteArray::fromHex(hex.toString().toLatin1());
    return std::vector<uint8_t>(b.begin(), b.end());
}

QString error_text(int code)
{
    return QString::fromStdString(cosem::Client::GetErrorMessage(code));
}

// The tunnel's answer in a SET-Response-Normal: C5 01 invoke-id result, then the answer as
// an octet-string (09, its A-XDR length: one byte up to 127, else 81 n or 82 nn). Empty when
// none follows or the length does not fit.
QByteArray tunnel_answer(const std::vector<uint8_t> &apdu)
{
    constexpr size_t header = 4;
    if (apdu.size() <= header + 1 || apdu[header] != cosem::DLMS_DATA_TYPE_OCTET_STRING)
        return {};
    size_t pos = header + 1, length = 0;
    if (!cosem::DecodeLength(apdu.data(), apdu.size(), pos, length) || length > apdu.size() - pos)
        return {};
    return QByteArray(reinterpret_cast<const char *>(apdu.data()) + pos, int(length));
}

} // namespace

GuruxController::GuruxController(QObject *parent) : QObject(parent)
{
    keep_alive_timer_.setInterval(13000);
    answer_timer_.setInterval(9000);
    answer_timer_.setSingleShot(true);
    connect(&keep_alive_timer_, &QTimer::timeout, this, &GuruxController::alive_timer_timeout);
    connect(&answer_timer_, &QTimer::timeout, this, &GuruxController::tmr_wait_answer_timeout);
}

GuruxController::~GuruxController() = default;

// --- association -------------------------------------------------------------------------

void GuruxController::slot_connect(uint32_t client, QByteArray passw)
{
    stop_requested_ = false;
    // Nothing of the previous association survives: its objects die with the old client, and
    // no request of it, on the line or waiting, is answered in this one. Whoever asked for
    // the new association starts its reading again once it stands.
    drop_everything("a new association");
    clear_current();
    tunnel_answer_expected_ = false;
    receive_buffer_.clear(); // bytes of the previous association are no reply to this one
    repeat_count_ = 0;       // the SNRM gets its own two repeats
    create_client();
    client_->SetProposedMaxInfo(proposed_max_info_);
    client_->set_password(passw);
    set_client_address(client);
    const int server = cosem::Client::GetServerAddress(1, physical_address_, 0);
    client_->SetServerAddress(server);
    qCDebug(lc_dlms) << "Client address:" << client << "physical_address Meter address:"
             << physical_address_ << "Server address:" << server;
    initialize_connection();
    snrm_request();
}

void GuruxController::create_client()
{
    client_.reset();
    client_ = std::make_unique<MeterDlmsClient>();
    register_catalogue();
}

void GuruxController::register_catalogue()
{
    register_catalogue_objects(client_->GetObjects());
}

void GuruxController::set_client_address(uint32_t client)
{
    client_->SetAuthentication(client == 32   ? cosem::DLMS_AUTHENTICATION_LOW
                               : client == 48 ? cosem::DLMS_AUTHENTICATION_HIGH
                                              : cosem::DLMS_AUTHENTICATION_NONE);
    client_->SetClientAddress(int(client));
}

void GuruxController::initialize_connection()
{
    qCDebug(lc_dlms) << "Initialize Connection...";
    state_ = DLMS_STATE_CONNECTING;
    reply_.Clear();
}

void GuruxController::snrm_request()
{
    qCDebug(lc_dlms) << "SNRMRequest()";
    cosem::Frames frames;
    const int ret = client_->SNRMRequest(frames);
    if (ret != 0) {
        qCDebug(lc_dlms) << "SNRMRequest failed. Error:" << error_text(ret);
        return;
    }
    handshake_step_ = 0;
    send_frames(frames);
}

void GuruxController::aarq_request()
{
    qCDebug(lc_dlms) << "AARQRequest()";
    cosem::Frames frames;
    const int ret = client_->AARQRequest(frames);
    if (ret != 0) {
        if (ret == cosem::DLMS_ERROR_CODE_APPLICATION_CONTEXT_NAME_NOT_SUPPORTED)
            qCDebug(lc_dlms) << "Use Logical Name referencing is wrong. Change it!";
        qCDebug(lc_dlms) << "AARQRequest failed. Error:" << error_text(ret);
        return;
    }
    handshake_step_ = 1;
    sending_secret_ = client_->GetAuthentication() != cosem::DLMS_AUTHENTICATION_NONE;
    send_frames(frames);
    sending_secret_ = false;
}

void GuruxController::authentication_request()
{
    qCDebug(lc_dlms) << "Authentication()";
    cosem::Frames frames;
    const int ret = client_->GetApplicationAssociationRequest(frames);
    if (ret != 0) {
        qCDebug(lc_dlms) << "Authentication failed. Error:" << error_text(ret);
        return;
    }
    handshake_step_ = 2;
    sending_secret_ = true;
    send_frames(frames);
    sending_secret_ = false;
}

void GuruxController::handshake_reply()
{
    switch (handshake_step_) {
    case 0: {
        const int ret = client_->ParseUAResponse(reply_);
        if (ret != 0) {
            qCDebug(lc_dlms) << "Parse UAResponse failed. Error:" << error_text(ret);
            return;
        }
        clear_reply_and_buffer();
        client_->SetMaxInfoTX(110);
        client_->SetMaxInfoRX(110);
        aarq_request();
        return;
    }
    case 1: {
        const int ret = client_->ParseAAREResponse(reply_);
        if (ret != 0) {
            if (ret == cosem::DLMS_ERROR_CODE_APPLICATION_CONTEXT_NAME_NOT_SUPPORTED)
                qCDebug(lc_dlms) << "Use Logical Name referencing is wrong. Change it!";
            qCDebug(lc_dlms) << "Low Authentication failed. Error:" << error_text(ret) << "Error code:" << ret;
            clear_reply_and_buffer();
            set_state(DLMS_STATE_FAILED);
            return;
        }
        clear_reply_and_buffer();
        if (client_->GetAuthentication() != cosem::DLMS_AUTHENTICATION_HIGH) {
            qCDebug(lc_dlms) << "Connected to meter with LOW PASSWORD!";
            set_state(DLMS_STATE_CONNECTED);
        } else {
            authentication_request();
        }
        return;
    }
    case 2: {
        // A meter that refuses the secret answers pass 3 with a zero result, not a challenge.
        cosem::Value value;
        if (cosem::Client::GetValue(reply_, value) == 0
            && value.Type() != cosem::DLMS_DATA_TYPE_OCTET_STRING && value.ToInt64() == 0) {
            qCDebug(lc_dlms) << "High Authentication failed. WRONG HIGH PASSWORD!";
            clear_reply_and_buffer();
            set_state(DLMS_STATE_FAILED);
            return;
        }
        const int ret = client_->ParseApplicationAssociationResponse(reply_);
        if (ret == 0)
            qCDebug(lc_dlms) << "Connected to meter with HIGH PASSWORD!";
        else
            qCDebug(lc_dlms) << "High Authentication failed. Error:" << error_text(ret);
        clear_reply_and_buffer();
        set_state(ret == 0 ? DLMS_STATE_CONNECTED : DLMS_STATE_FAILED);
        return;
    }
    default:
        return;
    }
}

// The meter answered DM: it holds no association with us any more, whatever was in flight.
// That is the end of the link; nothing more is sent on it, and no request waits for an answer.
void GuruxController::end_association()
{
    if (state_ == DLMS_STATE_DISCONNECTED)
        return; // the answer to our own release
    qCDebug(lc_dlms) << "The meter is in disconnected mode: the association has ended";
    keep_alive_timer_.stop();
    // The connection ends with it, and every page hears of that end.
    drop_everything("the association has ended");
    clear_current();
    set_state(DLMS_STATE_DISCONNECTED);
    emit association_lost();
}

void GuruxController::disconnect_from_meter()
{
    receive_buffer_.clear();
    drop_everything("the link is released");
    if (!client_)
        return;
    cosem::Frames frames;
    const int ret = client_->DisconnectRequest(frames);
    if (ret != 0) {
        qCDebug(lc_dlms) << "DisconnectRequest failed. Error:" << error_text(ret);
        return;
    }
    set_state(DLMS_STATE_DISCONNECTED);
    send_frames(frames);
}

void GuruxController::set_physical_address(int physical_address)
{
    physical_address_ = physical_address;
}

QString GuruxController::request_to_str(Info_Requesting_Data r)
{
    return request_name(r);
}

void GuruxController::set_state(DLMSControllerStates state)
{
    state_ = state;
    // Requests that waited for the association have no association to go out on.
    if (state == DLMS_STATE_FAILED || state == DLMS_STATE_DISCONNECTED)
        drop_waiting("no association");
    emit state_changed(state);
}

// --- reply entry ---------------------------------------------------------------------------

void GuruxController::data_from_meter_ready(QByteArray data)
{
    if (!client_)
        return;
    receive_buffer_.insert(receive_buffer_.end(), data.begin(), data.end());
    const int ret = client_->GetData(receive_buffer_, reply_);
    const int dropped = client_->TakeDroppedAnswers();
    if (dropped > 0)
        qCDebug(lc_dlms) << "Answer to a frame no longer on the line dropped, frames:" << dropped;
    if (ret == cosem::DLMS_ERROR_CODE_FALSE) {
        // An incomplete frame, an adapter's echo or a dropped bad frame: the answer is still
        // owed, so the last frame stays and its timer runs again. An answer to an ended request
        // does not lengthen the wait of the one on the line.
        qCDebug(lc_dlms) << "DLMS_ERROR_CODE_FALSE. Waiting missing data...";
        stop_requested_ = false;
        if (!last_frame_.isEmpty() && dropped == 0)
            answer_timer_.start();
        return;
    }
    repeat_count_ = 0;
    answer_timer_.stop();
    last_frame_.clear();
    if (ret == cosem::DLMS_ERROR_CODE_DISCONNECTED_MODE) {
        clear_reply_and_buffer();
        qCDebug(lc_dlms) << "Error occured." << error_text(ret);
        end_association();
        return;
    }
    if (state_ == DLMS_STATE_CONNECTED && on_line_ == OnLine::nothing) {
        // Nothing of ours awaits it (a request stopped or ended by its time-out): neither a
        // value nor the meter's refusal of anything now asked.
        qCDebug(lc_dlms) << "Reply without a request in flight dropped";
        clear_reply_and_buffer();
        return;
    }
    if (ret != 0) {
        const QString detail = ret == cosem::DLMS_ERROR_CODE_EXCEPTION_RESPONSE
                                   ? dlms_exception_text(reply_.GetStateError(), reply_.GetServiceError())
                                   : QString();
        clear_reply_and_buffer();
        qCDebug(lc_dlms) << "Error occured." << error_text(ret);
        report_get_data_error(ret, detail);
        pump();
        return;
    }
    switch (state_) {
    case DLMS_STATE_CONNECTING:
        handshake_reply();
        break;
    case DLMS_STATE_CONNECTED:
        connected_reply();
        break;
    case DLMS_STATE_DISCONNECTED:
    case DLMS_STATE_FAILED:
        reply_.Clear();
        break;
    }
    pump();
}

void GuruxController::connected_reply()
{
    if (reply_.IsMoreData()) {
        qCDebug(lc_dlms) << "OK! But Need more data";
        // A stop holds through a block that came in pieces.
        if ((stop_requested_ || cancelled_) && reply_.GetMoreData() == cosem::DLMS_MORE_DATA_BLOCK) {
            stop_requested_ = false;
            clear_reply_and_buffer();
            qCDebug(lc_dlms) << "Reading stopped";
            end_request();
            clear_current();
            start_keep_alive();
            return;
        }
        if (reply_.IsStreaming()) {
            qCDebug(lc_dlms) << "Reply.IsStreaming()==true!";
            return;
        }
        receive_buffer_.clear();
        if (reply_.GetMoreData() == cosem::DLMS_MORE_DATA_BLOCK)
            emit_rows_so_far();
        emit part_frame_recieved();
        cosem::Frame frame;
        const int ret = client_->ReceiverReady(reply_, frame);
        if (ret != 0) {
            // The rest cannot be asked for: the request ends here, its caller told.
            qCDebug(lc_dlms) << "Reciever Ready data failed. Error:" << error_text(ret);
            clear_reply_and_buffer();
            fail_request(ret);
            return;
        }
        send_frame(to_qbytes(frame));
        return;
    }
    qCDebug(lc_dlms) << "OK! No more data";
    stop_requested_ = false;
    receive_buffer_.clear();
    if (send_next_part())
        return;
    dispatch_reply();
}

bool GuruxController::send_next_part()
{
    if (!frame_queue_.empty())
        frame_queue_.pop_front();
    if (frame_queue_.empty())
        return false;
    qCDebug(lc_dlms) << "Send next part of data";
    sending_secret_ = current_is_secret();
    send_frame(frame_queue_.front());
    sending_secret_ = false;
    return true;
}

void GuruxController::dispatch_reply()
{
    const int command = reply_.GetCommand();
    // The answer acknowledges the keep-alive's own frame: it is the keep-alive's.
    if (on_line_ == OnLine::keep_alive) {
        keep_alive_received();
        return;
    }
    switch (command) {
    case cosem::DLMS_COMMAND_NONE:
        qCDebug(lc_dlms) << "DLMS_COMMAND_NONE";
        parse_get_response();
        break;
    case cosem::DLMS_COMMAND_GET_RESPONSE:
        qCDebug(lc_dlms) << "DLMS_COMMAND_GET_RESPONSE";
        parse_get_response();
        break;
    case cosem::DLMS_COMMAND_SET_RESPONSE: {
        const bool heard = end_request();
        if (tunnel_answer_expected_) {
            const QByteArray answer = tunnel_answer(reply_.GetData().Bytes());
            tunnel_answer_expected_ = false;
            reply_.Clear();
            if (heard && answer.isEmpty()) {
                emit signal_tavro4_from_device_empty_arr();
            } else if (heard) {
                const int request = current_request_;
                emit signal_data_from_device(QVariant(answer));
                emit request_answered(request, QVariant(answer), 0);
            }
        } else {
            reply_.Clear();
            clear_current();
            if (heard)
                emit set_request_done(true);
        }
        break;
    }
    case cosem::DLMS_COMMAND_METHOD_RESPONSE:
        reply_.Clear();
        clear_current();
        if (end_request())
            emit method_request_done(true);
        break;
    default:
        qCDebug(lc_dlms) << "Unsupported DLMS_COMMAND! Command:" << command;
        reply_.Clear();
        fail_request(0, tr("Неподдерживаемая команда DLMS: %1").arg(command));
        start_keep_alive();
        break;
    }
}

void GuruxController::parse_get_response()
{
    if (!current_object_) {
        qCDebug(lc_dlms) << "Reply without a request in flight dropped";
        end_request();
        reply_.Clear();
        return;
    }
    // The value is kept; bytes after it point at a meter or a decoder out of step.
    if (reply_.GetSurplus() > 0)
        qCDebug(lc_dlms).noquote().nospace()
            << "GET reply of " << QString::fromStdString(current_logical_name()) << " holds "
            << reply_.GetSurplus() << " bytes after its value";
    const int ret = cosem::Client::UpdateValue(*current_object_, current_attribute_,
                                               std::move(reply_.GetValue()));
    if (ret != 0) {
        qCDebug(lc_dlms).noquote().nospace() << "Parse get value object "
                                     << QString::fromStdString(current_logical_name()) << ", attr index: "
                                     << current_attribute_ << " failed. Error: " << error_text(ret);
        fail_request(ret);
    } else {
        emit_object_value();
    }
    reply_.Clear();
}

void GuruxController::emit_object_value()
{
    cosem::Object *object = current_object_;
    const int attr = current_attribute_;
    qCDebug(lc_dlms) << "Read object:" << QString::fromStdString(object->GetLogicalName());
    qCDebug(lc_dlms) << "Values:";
    const std::vector<std::string> texts = object->GetValueTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
        const bool secret = object->GetObjectType() == cosem::OBJECT_TYPE_ASSOCIATION_LOGICAL_NAME
                            && i + 1 == 7;
        qCDebug(lc_dlms) << "Attr index" << i + 1 << "Value:"
                 << (secret ? QStringLiteral("***") : QString::fromStdString(texts[i]));
    }

    QVariant out;
    const bool emit_value = object_attribute_to_qvariant(*object, attr, out);
    const int request = current_request_;
    // A scaler read for a register the meter names gives its unit too.
    if (emit_value && request == register_scaler && object->GetObjectType() == cosem::OBJECT_TYPE_REGISTER)
        out = register_scaler_answer(static_cast<const cosem::Register &>(*object));
    clear_current();
    if (end_request() && emit_value) {
        emit signal_data_from_device(out);
        emit request_answered(request, out, 0);
    }
}

void GuruxController::emit_rows_so_far()
{
    if (on_line_ != OnLine::request || !current_object_ || current_attribute_ != 2
        || current_object_->GetObjectType() != cosem::OBJECT_TYPE_PROFILE_GENERIC)
        return;
    if (reply_.GetBlockNumber() == 1)
        rows_so_far_.Reset();
    const std::vector<uint8_t> &blocks = reply_.GetBlocks();
    std::vector<cosem::Value> rows;
    if (rows_so_far_.Take(blocks.data(), blocks.size(), rows) != cosem::DLMS_ERROR_CODE_OK || rows.empty())
        return;
    // Through the object, so that these entries read as the whole answer's will; the whole
    // answer replaces them in the buffer.
    QVariant out;
    if (cosem::Client::UpdateValue(*current_object_, 2, cosem::Value::Array(std::move(rows))) != 0
        || !object_attribute_to_qvariant(*current_object_, 2, out))
        return;
    emit rows_received(current_request_, out, quint32(std::min<size_t>(rows_so_far_.Declared(), UINT32_MAX)));
}

void GuruxController::report_get_data_error(int code, const QString &user_text)
{
    switch (code) {
    case cosem::DLMS_ERROR_CODE_HARDWARE_FAULT:
        qCDebug(lc_dlms) << "Error: DLMS_ERROR_CODE_HARDWARE_FAULT";
        break;
    case cosem::DLMS_ERROR_CODE_UNDEFINED_OBJECT:
        // Older meters have no SPODES version object; readers take -1 as "none".
        if (current_logical_name() == spodes_version_logical_name && on_line_ == OnLine::request) {
            frame_queue_.clear();
            const int request = current_request_;
            if (!end_request())
                return;
            emit signal_data_from_device(QVariant(-1));
            emit request_answered(request, QVariant(-1), 0);
            return;
        }
        qCDebug(lc_dlms) << "Error: DLMS_ERROR_CODE_UNDEFINED_OBJECT";
        break;
    case cosem::DLMS_ERROR_CODE_UNACCEPTABLE_FRAME:
        qCDebug(lc_dlms) << "Error: DLMS_ERROR_CODE_UNACCEPTABLE_FRAME";
        break;
    case cosem::DLMS_ERROR_CODE_REJECTED:
        qCDebug(lc_dlms) << "Error: DLMS_ERROR_CODE_REJECTED";
        break;
    default:
        break;
    }
    report_error(code, user_text);
}

void GuruxController::report_error(int code, const QString &user_text)
{
    if (state_ != DLMS_STATE_CONNECTED && handshake_step_ == 2)
        set_state(DLMS_STATE_FAILED);
    fail_request(code, user_text);
}

// The request in flight failed: its remaining frames are dropped and the caller told, in the
// user's language; the library's own text goes to the debug log.
void GuruxController::fail_request(int code, const QString &user_text)
{
    frame_queue_.clear();
    if (on_line_ == OnLine::keep_alive) {
        // Refused, yet answered: the line is alive.
        keep_alive_answered_ = true;
        end_request();
        return;
    }
    if (end_request() && current_object_) {
        qCDebug(lc_dlms).noquote() << "Request failed:" << error_text(code) << "code:" << code;
        const std::string text = (user_text.isEmpty() ? dlms_error_text(code) : user_text).toStdString();
        const int request = current_request_; // a receiver may send the next request at once
        emit error_request(current_logical_name(), DLMS_ERROR_CODE(code), text);
        emit request_answered(request, QVariant(), code);
    }
}

// A request that cannot go out ends with an error like one the meter refused. The signal is
// queued, so that the caller, as for every other result, hears of it after its call returned.
void GuruxController::refuse_request(int request, const std::string &logical_name, int code,
                                     const std::string &text)
{
    frame_queue_.clear();
    QMetaObject::invokeMethod(
        this,
        [this, request, logical_name, code, text] {
            emit error_request(logical_name, DLMS_ERROR_CODE(code), text);
            emit request_answered(request, QVariant(), code);
        },
        Qt::QueuedConnection);
}

// No catalogue row or no object: the meter's own answer for an object it lacks, which the
// identification reader skips.
void GuruxController::refuse_undefined(int request, const std::string &logical_name)
{
    clear_current();
    refuse_request(request, logical_name, cosem::DLMS_ERROR_CODE_UNDEFINED_OBJECT,
                   dlms_error_text(cosem::DLMS_ERROR_CODE_UNDEFINED_OBJECT).toStdString());
}

void GuruxController::refuse_unsent(const QString &reason)
{
    refuse_request(current_request_, current_logical_name(), request_not_sent_error,
                   tr("Запрос не отправлен: %1").arg(reason).toStdString());
}

// --- requests ------------------------------------------------------------------------------

void GuruxController::request_object(Info_Requesting_Data info, Request_Types type_request,
                                     QVariant data_for_send, int method_index)
{
    if (must_wait()) {
        wait_in_line(info, [=] { send_request_object(info, type_request, data_for_send, method_index); });
        return;
    }
    send_request_object(info, type_request, data_for_send, method_index);
}

void GuruxController::send_request_object(Info_Requesting_Data info, Request_Types type_request,
                                          const QVariant &data_for_send, int method_index)
{
    give_way();
    stop_requested_ = false;
    frame_queue_.clear();
    tunnel_answer_expected_ = false;
    repeat_count_ = 0; // repeats spent on a keep-alive are not this request's
    if (info == register_scaler) {
        request_register_scaler(data_for_send.toMap().value(QStringLiteral("logical_name")).toString());
        return;
    }
    const RequestCatalogueEntry *entry = request_catalogue_entry(info);
    if (!entry) {
        qCDebug(lc_dlms) << "Can't find request" << request_name(info);
        refuse_undefined(info, std::string());
        return;
    }
    cosem::Object *object =
        client_ ? client_->GetObjects().FindByLN(entry->object_type, entry->logical_name) : nullptr;
    if (!object) {
        qCDebug(lc_dlms) << "Can't find object for request" << request_name(info);
        refuse_undefined(info, entry->logical_name);
        return;
    }
    current_object_ = object;
    current_attribute_ = entry->attribute_index;
    current_request_ = info;

    if (type_request == REQUEST_WRITE || type_request == REQUEST_METHOD) {
        bool converted = false;
        cosem::Value value = qvariant_tree_to_dlms_variant(data_for_send, &converted);
        if (!converted) {
            refuse_unsent(tr("значение нельзя преобразовать для ПУ"));
            return;
        }
        cosem::Frames frames;
        int ret = 0;
        if (type_request == REQUEST_METHOD) {
            if (entry->logical_name == security_setup_logical_name && method_index == 2) {
                request_key_transfer(data_for_send);
                return;
            }
            ret = client_->Method(*object, method_index, value, frames);
            if (ret != 0)
                qCDebug(lc_dlms).noquote().nospace() << "Failed generate message for call method for object "
                                             << QString::fromStdString(entry->logical_name) << " Error: "
                                             << error_text(ret);
        } else {
            if (!in_meters_types(*object, value))
                return;
            ret = client_->Write(*object, current_attribute_, value, frames);
            if (ret != 0)
                qCDebug(lc_dlms).noquote().nospace() << "Failed generate message for write object "
                                             << QString::fromStdString(entry->logical_name) << " Error: "
                                             << error_text(ret);
        }
        if (ret == 0)
            queue_and_send(frames);
        else
            refuse_unsent(dlms_error_text(ret));
        return;
    }
    request_read(data_for_send);
}

namespace {
// The meter's type as the standard names it, with its range for a whole number.
QString type_and_range(cosem::DLMS_DATA_TYPE type)
{
    const QString name = QString::fromLatin1(cosem::DataTypeName(type));
    qlonglong low = 0;
    qulonglong high = 0;
    switch (type) {
    case cosem::DLMS_DATA_TYPE_INT8: low = -128, high = 127; break;
    case cosem::DLMS_DATA_TYPE_UINT8:
    case cosem::DLMS_DATA_TYPE_ENUM: high = 255; break;
    case cosem::DLMS_DATA_TYPE_INT16: low = -32768, high = 32767; break;
    case cosem::DLMS_DATA_TYPE_UINT16: high = 65535; break;
    case cosem::DLMS_DATA_TYPE_INT32: low = -2147483648LL, high = 2147483647ULL; break;
    case cosem::DLMS_DATA_TYPE_UINT32: high = 4294967295ULL; break;
    default: return name;
    }
    return GuruxController::tr("%1, от %2 до %3").arg(name).arg(low).arg(high);
}
} // namespace

// A write goes in the types the meter gave the attribute when it was read: the meter refuses
// another type ("type-unmatched") whatever the number, and a type of our own choosing fits only
// the meters it was chosen for.
bool GuruxController::in_meters_types(const cosem::Object &object, cosem::Value &value)
{
    cosem::Value as_read;
    if (object.GetValue(current_attribute_, as_read) != 0 || as_read.IsNull())
        return true;
    const cosem::Value ours = value;
    if (!value_in_read_types(value, as_read)) {
        qCDebug(lc_dlms) << "A value outside the type the meter holds it in:" << int(as_read.Type())
                         << QString::fromStdString(value.ToString());
        refuse_unsent(tr("значение не помещается в тип данных, в котором его хранит ПУ (%1)")
                          .arg(type_and_range(as_read.Type())));
        return false;
    }
    if (value != ours)
        qCDebug(lc_dlms) << "Written in the types the meter gave, type" << int(value.Type()) << "for"
                         << int(ours.Type());
    return true;
}

void GuruxController::request_object(Info_Requesting_Data info, Request_Types type_request,
                                     QVariant data_for_send)
{
    request_object(info, type_request, data_for_send, 0);
}

void GuruxController::request_object(Info_Requesting_Data info, Request_Types type_request)
{
    request_object(info, type_request, QVariant(), 0);
}

// The scaler of any register the meter names (a profile's capture object): the register is
// added to the client's objects the first time it is asked for.
void GuruxController::request_register_scaler(const QString &logical_name)
{
    const std::string ln = logical_name.toStdString();
    cosem::LogicalName parsed{};
    if (!client_ || !cosem::ParseLogicalName(ln, parsed)) {
        refuse_undefined(register_scaler, ln);
        return;
    }
    cosem::ObjectCollection &objects = client_->GetObjects();
    cosem::Object *object = objects.FindByLN(cosem::OBJECT_TYPE_REGISTER, parsed);
    if (!object)
        object = objects.push_back(std::make_unique<cosem::Register>(parsed));
    current_object_ = object;
    current_attribute_ = 3;
    current_request_ = register_scaler;
    request_read(QVariant());
}

// Global key transfer: new keys wrapped with the key-encryption key now in force.
void GuruxController::request_key_transfer(const QVariant &data)
{
    const QVariantMap map = data.toMap();
    const std::vector<uint8_t> kek = hex_bytes(map.value(QStringLiteral("kek_for_encrypt")));
    std::vector<cosem::GlobalKey> keys;
    const std::pair<const char *, cosem::DLMS_GLOBAL_KEY_TYPE> kinds[] = {
        {"kek", cosem::DLMS_GLOBAL_KEY_TYPE_KEK},
        {"block_cipher_key", cosem::DLMS_GLOBAL_KEY_TYPE_UNICAST_ENCRYPTION},
        {"authenticate_key", cosem::DLMS_GLOBAL_KEY_TYPE_AUTHENTICATION},
    };
    for (const auto &kind : kinds) {
        const QString text = map.value(QLatin1String(kind.first)).toString();
        if (!text.isEmpty())
            keys.emplace_back(kind.second, hex_bytes(text));
    }
    cosem::Frames frames;
    const int ret = client_->GlobalKeyTransfer(*current_object_, kek, keys, frames);
    if (ret != 0) {
        // The settings page waits for an answer: a refused key list is one.
        qCDebug(lc_dlms) << "Global key transfer refused. Error:" << error_text(ret);
        fail_request(ret);
        return;
    }
    queue_and_send(frames);
}

void GuruxController::request_read(const QVariant &data)
{
    const QString ln = QString::fromStdString(current_object_->GetLogicalName());
    cosem::Frames frames;
    if (current_object_->GetObjectType() != cosem::OBJECT_TYPE_PROFILE_GENERIC
        || current_attribute_ > 2) {
        const int ret = client_->Read(*current_object_, current_attribute_, frames);
        if (ret != 0) {
            qCDebug(lc_dlms).noquote().nospace() << "Failed generate message for read object " << ln << ' '
                                         << error_text(ret);
            refuse_unsent(dlms_error_text(ret));
            return;
        }
        qCDebug(lc_dlms) << "Request" << request_name(current_request_);
        on_line_ = OnLine::request;
        send_frames(frames);
        return;
    }
    auto &profile = static_cast<cosem::ProfileGeneric &>(*current_object_);
    const QVariantMap map = data.toMap();
    const auto has = [&](const char *a, const char *b) {
        return map.contains(QLatin1String(a)) && map.contains(QLatin1String(b));
    };
    if (data.isValid() && has("from", "to")) {
        const auto from = cosem::DateTime::FromUnixUtc(int64_t(map.value("from").toUInt()));
        const auto to = cosem::DateTime::FromUnixUtc(int64_t(map.value("to").toUInt()));
        const int ret = client_->ReadRowsByRange(profile, from, to, frames);
        if (ret != 0) {
            qCDebug(lc_dlms).noquote().nospace()
                << "Failed generate message for read profile generic object by range " << ln;
            refuse_unsent(dlms_error_text(ret));
            return;
        }
        on_line_ = OnLine::request;
        send_frames(frames);
        return;
    }
    uint32_t index = 0, count = 0;
    if (data.isValid()) {
        if (!has("from_row_index", "count_rows")) {
            qCDebug(lc_dlms) << "No data to generate message for read profile generic";
            refuse_unsent(tr("нет диапазона строк для чтения профиля"));
            return;
        }
        index = uint32_t(map.value("from_row_index").toInt());
        count = uint32_t(map.value("count_rows").toInt());
    }
    const int ret = client_->ReadRowsByEntry(profile, index, count, frames);
    if (ret != 0) {
        qCDebug(lc_dlms).noquote().nospace() << "Failed generate message for read profile generic object "
                                     << ln;
        refuse_unsent(dlms_error_text(ret));
        return;
    }
    qCDebug(lc_dlms) << "Request" << request_name(current_request_);
    on_line_ = OnLine::request;
    send_frames(frames);
}

void GuruxController::slot_tavro4_to_device(Info_Requesting_Data info, QVariant data_for_send)
{
    if (must_wait()) {
        wait_in_line(info, [=] { send_tavro4(info, data_for_send); });
        return;
    }
    send_tavro4(info, data_for_send);
}

void GuruxController::send_tavro4(Info_Requesting_Data info, const QVariant &data_for_send)
{
    give_way();
    stop_requested_ = false;
    frame_queue_.clear();
    tunnel_answer_expected_ = false;
    repeat_count_ = 0;
    const RequestCatalogueEntry *entry = request_catalogue_entry(info);
    if (!entry) {
        qCDebug(lc_dlms) << "Can't find object for request" << request_name(info);
        refuse_undefined(info, std::string());
        return;
    }
    cosem::Object *object =
        client_ ? client_->GetObjects().FindByLN(entry->object_type, entry->logical_name) : nullptr;
    if (!object) {
        refuse_undefined(info, entry->logical_name);
        return;
    }
    current_object_ = object;
    current_attribute_ = entry->attribute_index;
    current_request_ = info;
    tunnel_command_.clear();
    if (!data_for_send.isValid())
        return;
    tunnel_answer_expected_ = true;
    const QByteArray command = data_for_send.toByteArray();
    tunnel_command_ = command.left(2);
    const cosem::Value value = cosem::Value::OctetString(
        reinterpret_cast<const uint8_t *>(command.constData()), size_t(command.size()));
    cosem::Frames frames;
    const int ret = client_->Write(*object, current_attribute_, value, frames);
    if (ret != 0) {
        qCDebug(lc_dlms).noquote().nospace() << "Failed generate message for write object "
                                     << QString::fromStdString(entry->logical_name) << " Error: "
                                     << error_text(ret);
        refuse_unsent(dlms_error_text(ret));
        return;
    }
    qCDebug(lc_dlms) << "Request" << request_name(info);
    queue_and_send(frames);
}

void GuruxController::slot_tavro4_to_device(Info_Requesting_Data info)
{
    slot_tavro4_to_device(info, QVariant());
}

// The main window stops every reader, page and the password controller with the link:
// nothing waits on for what the stop drops. The request on the line keeps it, with its
// repeats, until its answer or time-out or the next request, and its answer reaches no one.
void GuruxController::stop_reading()
{
    stop_requested_ = true;
    if (on_line_ == OnLine::request)
        cancelled_ = true;
    drop_waiting("stopped");
}

// --- sending and the answer timer -------------------------------------------------------------

void GuruxController::queue_and_send(const cosem::Frames &frames)
{
    frame_queue_.clear();
    for (const cosem::Frame &f : frames)
        frame_queue_.push_back(to_qbytes(f));
    if (frame_queue_.empty())
        return;
    on_line_ = OnLine::request;
    sending_secret_ = current_is_secret();
    send_frame(frame_queue_.front());
    sending_secret_ = false;
}

void GuruxController::send_frame(const QByteArray &frame)
{
    last_frame_ = frame;
    last_frame_secret_ = sending_secret_;
    if (client_)
        client_->NoteSent(cosem::Frame(frame.begin(), frame.end()));
    answer_timer_.start();
    emit signal_HDLC_to_device(frame);
}

void GuruxController::send_frames(const cosem::Frames &frames)
{
    for (const cosem::Frame &f : frames)
        send_frame(to_qbytes(f));
}

// The connection failed or was closed: no answer comes on it any more.
void GuruxController::stop_wait_answer_timer()
{
    answer_timer_.stop();
    repeat_count_ = 0;
    drop_everything("the connection has ended");
}

void GuruxController::connection_error_occured()
{
    // Dropping the request here would leave its caller waiting for an answer that no request
    // brings, while the line may still carry it.
    if (on_line_ != OnLine::nothing)
        qCDebug(lc_dlms) << "Connection error: the request on the line keeps its repeats";
}

void GuruxController::start_wait_answer_timer()
{
    answer_timer_.start();
}

void GuruxController::set_tmr_wait_answer_interval(int interval_ms)
{
    answer_timer_.setInterval(interval_ms);
}

void GuruxController::tmr_wait_answer_timeout()
{
    qCDebug(lc_dlms) << "GuruxController::tmr_wait_answer_timeout(). count_wait_timer_timeout" << repeat_count_;
    if (on_line_ == OnLine::keep_alive && !waiting_.empty()) {
        // The keep-alive read stays unanswered: give it up for the request that waits; its
        // late answer no longer counts.
        qCDebug(lc_dlms) << "Keep-alive unanswered, sending the held request";
        repeat_count_ = 0;
        last_frame_.clear();
        end_request();
        pump();
        return;
    }
    if (repeat_count_ < 2) {
        qCDebug(lc_dlms).noquote() << "GuruxController::tmr_wait_answer_timeout(). Repeat request:"
                           << masked_frame_hex(last_frame_, last_frame_secret_);
        ++repeat_count_;
        sending_secret_ = last_frame_secret_;
        send_frame(last_frame_);
        sending_secret_ = false;
        return;
    }
    repeat_count_ = 0;
    answer_timer_.stop();
    last_frame_.clear(); // a stray byte later is no reason to send it again
    frame_queue_.clear();
    const bool request = on_line_ == OnLine::request;
    const bool heard = end_request();
    if (request)
        clear_current();
    if (heard)
        emit no_answer_from_meter();
    pump();
}

// --- keep-alive --------------------------------------------------------------------------------

void GuruxController::start_keep_alive()
{
    first_tick_ = true;
    keep_alive_timer_.start();
    qCDebug(lc_dlms) << "Keep Aliver started";
}

// A keep-alive read on the line stays there until its answer or time-out: a request sent
// now waits for it.
void GuruxController::stop_keep_alive()
{
    keep_alive_timer_.stop();
    qCDebug(lc_dlms) << "Keep Aliver stopped";
}

void GuruxController::set_keep_alive_interval(int msecs)
{
    if (!keep_alive_timer_.isActive())
        keep_alive_timer_.setInterval(msecs);
}

void GuruxController::alive_timer_timeout()
{
    if (first_tick_) {
        first_tick_ = false;
        qCDebug(lc_dlms) << "FIRST KEEP ALIVE!";
        send_keep_alive();
        return;
    }
    if (!keep_alive_answered_) {
        qCDebug(lc_dlms) << "NO KEEP ALIVE!";
        stop_keep_alive();
        emit no_keep_alive();
        return;
    }
    keep_alive_answered_ = false;
    qCDebug(lc_dlms) << "KEEP ALIVE!";
    send_keep_alive();
}

void GuruxController::send_keep_alive()
{
    if (!client_)
        return;
    if (must_wait()) {
        // A request is on the line: its own answer or time-out tells whether the meter is
        // there, and the next tick tries again.
        qCDebug(lc_dlms) << "Keep-alive skipped: the line is in use";
        keep_alive_answered_ = true;
        return;
    }
    give_way();
    cosem::Frames frames;
    if (client_->GetKeepAlive(frames) == 0 && !frames.empty()) {
        on_line_ = OnLine::keep_alive;
        repeat_count_ = 0;
        send_frames(frames);
    }
}

void GuruxController::keep_alive_received()
{
    keep_alive_answered_ = true;
    end_request();
    if (keep_alive_timer_.isActive())
        qCDebug(lc_dlms) << "KEEP ALIVE RECIEVED. TIMER ACTIVE.";
    clear_current();
    reply_.Clear();
}

// --- one request on the line ---------------------------------------------------------------

bool GuruxController::is_awaiting(Info_Requesting_Data request) const
{
    if (on_line_ == OnLine::request && current_request_ == request && !cancelled_)
        return true;
    return std::any_of(waiting_.begin(), waiting_.end(),
                       [request](const WaitingRequest &w) { return w.request == request; });
}

// While the association is being made, or anything is on the line or already waits, a new
// request takes its place at the end of the line. A stopped request gives way, unless frames
// of it are still to go: the meter would join them to the next request's.
bool GuruxController::must_wait() const
{
    if (state_ == DLMS_STATE_CONNECTING || !waiting_.empty())
        return true;
    if (on_line_ == OnLine::nothing)
        return false;
    return !(cancelled_ && frame_queue_.size() <= 1);
}

// The stopped request leaves the line to the one that goes out now; its answer, when it comes,
// acknowledges an earlier frame than the new one and is dropped.
void GuruxController::give_way()
{
    if (on_line_ == OnLine::nothing)
        return;
    qCDebug(lc_dlms) << "The stopped request gives way to the next";
    end_request();
    answer_timer_.stop();
    repeat_count_ = 0;
    last_frame_.clear();
    frame_queue_.clear();
    clear_reply_and_buffer();
    clear_current();
}

void GuruxController::wait_in_line(int request, std::function<void()> send)
{
    if (on_line_ == OnLine::keep_alive)
        qCDebug(lc_dlms) << "Request held until the keep-alive is answered" << request_name(request);
    else
        qCDebug(lc_dlms) << "Request waits for its turn" << request_name(request);
    waiting_.push_back({request, std::move(send)});
}

// The next waiting requests go out, one at a time; one refused at once makes way for the next.
void GuruxController::pump()
{
    if (pumping_)
        return;
    const QScopedValueRollback<bool> guard(pumping_, true);
    while (!waiting_.empty() && state_ != DLMS_STATE_CONNECTING && on_line_ == OnLine::nothing) {
        const std::function<void()> send = std::move(waiting_.front().send);
        waiting_.pop_front();
        send();
    }
}

// The request or keep-alive on the line has ended: the line is free. False when the request
// was stopped, so that its caller hears nothing more of it.
bool GuruxController::end_request()
{
    const bool heard = !cancelled_;
    if (!heard)
        qCDebug(lc_dlms) << "The end of a stopped request is dropped";
    on_line_ = OnLine::nothing;
    cancelled_ = false;
    return heard;
}

void GuruxController::drop_waiting(const char *why)
{
    if (waiting_.empty())
        return;
    qCDebug(lc_dlms) << "Waiting requests dropped:" << int(waiting_.size()) << why;
    waiting_.clear();
}

void GuruxController::drop_everything(const char *why)
{
    if (on_line_ != OnLine::nothing)
        qCDebug(lc_dlms) << "The request on the line is dropped:" << why;
    cancelled_ = false;
    end_request();
    answer_timer_.stop();
    repeat_count_ = 0;
    frame_queue_.clear();
    last_frame_.clear();
    drop_waiting(why);
}

// --- helpers -----------------------------------------------------------------------------------

void GuruxController::clear_current()
{
    current_object_ = nullptr;
    current_attribute_ = 0;
    current_request_ = -1;
    tunnel_command_.clear();
}

void GuruxController::clear_reply_and_buffer()
{
    receive_buffer_.clear();
    reply_.Clear();
}

// Requests whose frames carry a password or a key: the association objects, the security
// setup, the maker's password commands and the module settings (APN and Wi-Fi passwords).
bool GuruxController::current_is_secret() const
{
    if (current_request_ == request_low_password || current_request_ == request_high_password)
        return true;
    if (current_request_ == request_tavro4 && tunnel_command_ == QByteArray::fromHex("EF46"))
        return true;
    if (!current_object_)
        return false;
    const int type = current_object_->GetObjectType();
    return type == cosem::OBJECT_TYPE_ASSOCIATION_LOGICAL_NAME
           || type == cosem::OBJECT_TYPE_SECURITY_SETUP;
}

std::string GuruxController::current_logical_name() const
{
    return current_object_ ? current_object_->GetLogicalName() : std::string();
}
