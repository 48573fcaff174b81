#include "dlms/gurux_controller.h"

#include "common/frame_masking.h"
#include "dlms/error_texts.h"
#include "dlms/object_model.h"
#include "dlms/log.h"
#include "dlms/value_conversions.h"

#include <QVariantList>
#include <QVariantMap>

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
    // Nothing of the previous association survives: its objects die with the old client.
    clear_current();
    frame_queue_.clear();
    tunnel_answer_expected_ = false;
    keep_alive_unanswered_ = false;
    // A keep-alive read of the previous association is never answered in this one: the next
    // GET answer is the answer to this association's own request.
    keep_alive_pending_ = false;
    held_request_ = nullptr;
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
    answer_timer_.stop();
    keep_alive_timer_.stop();
    frame_queue_.clear();
    last_frame_.clear();
    held_request_ = nullptr;
    keep_alive_pending_ = false;
    keep_alive_unanswered_ = false;
    clear_current();
    set_state(DLMS_STATE_DISCONNECTED);
    emit association_lost();
}

void GuruxController::disconnect_from_meter()
{
    receive_buffer_.clear();
    held_request_ = nullptr;
    keep_alive_unanswered_ = false;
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
    emit state_changed(state);
}

// --- reply entry ---------------------------------------------------------------------------

void GuruxController::data_from_meter_ready(QByteArray data)
{
    if (!client_)
        return;
    receive_buffer_.insert(receive_buffer_.end(), data.begin(), data.end());
    const int ret = client_->GetData(receive_buffer_, reply_);
    if (ret == cosem::DLMS_ERROR_CODE_FALSE) {
        // An incomplete frame, an adapter's echo or a dropped bad frame: the answer is still
        // owed, so the last frame stays and its timer runs again.
        qCDebug(lc_dlms) << "DLMS_ERROR_CODE_FALSE. Waiting missing data...";
        stop_requested_ = false;
        if (!last_frame_.isEmpty())
            answer_timer_.start();
        return;
    }
    repeat_count_ = 0;
    answer_timer_.stop();
    last_frame_.clear();
    if (ret != 0) {
        const QString detail = ret == cosem::DLMS_ERROR_CODE_EXCEPTION_RESPONSE
                                   ? dlms_exception_text(reply_.GetStateError(), reply_.GetServiceError())
                                   : QString();
        clear_reply_and_buffer();
        qCDebug(lc_dlms) << "Error occured." << error_text(ret);
        if (ret == cosem::DLMS_ERROR_CODE_DISCONNECTED_MODE) {
            end_association();
            return;
        }
        report_get_data_error(ret, detail);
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
}

void GuruxController::connected_reply()
{
    if (reply_.IsMoreData()) {
        qCDebug(lc_dlms) << "OK! But Need more data";
        if (stop_requested_ && reply_.GetMoreData() == cosem::DLMS_MORE_DATA_BLOCK) {
            stop_requested_ = false;
            clear_reply_and_buffer();
            qCDebug(lc_dlms) << "Reading stopped";
            clear_current();
            start_keep_alive();
            return;
        }
        if (reply_.IsStreaming()) {
            qCDebug(lc_dlms) << "Reply.IsStreaming()==true!";
            return;
        }
        receive_buffer_.clear();
        emit part_frame_recieved();
        cosem::Frame frame;
        const int ret = client_->ReceiverReady(reply_, frame);
        if (ret != 0) {
            qCDebug(lc_dlms) << "Reciever Ready data failed. Error:" << error_text(ret);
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
    switch (command) {
    case cosem::DLMS_COMMAND_NONE:
        qCDebug(lc_dlms) << "DLMS_COMMAND_NONE";
        parse_get_response();
        break;
    case cosem::DLMS_COMMAND_GET_RESPONSE:
        qCDebug(lc_dlms) << "DLMS_COMMAND_GET_RESPONSE";
        if (keep_alive_pending_)
            keep_alive_received();
        else
            parse_get_response();
        break;
    case cosem::DLMS_COMMAND_SET_RESPONSE:
        if (tunnel_answer_expected_) {
            const QByteArray answer = tunnel_answer(reply_.GetData().Bytes());
            tunnel_answer_expected_ = false;
            reply_.Clear();
            if (answer.isEmpty()) {
                emit signal_tavro4_from_device_empty_arr();
            } else {
                const int request = current_request_;
                emit signal_data_from_device(QVariant(answer));
                emit request_answered(request, QVariant(answer), 0);
            }
        } else {
            reply_.Clear();
            clear_current();
            emit set_request_done(true);
        }
        break;
    case cosem::DLMS_COMMAND_METHOD_RESPONSE:
        reply_.Clear();
        clear_current();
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
        // A late duplicate after a repeat: its request already ended.
        qCDebug(lc_dlms) << "Reply without a request in flight dropped";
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
    if (emit_value) {
        emit signal_data_from_device(out);
        emit request_answered(request, out, 0);
    }
}

void GuruxController::report_get_data_error(int code, const QString &user_text)
{
    switch (code) {
    case cosem::DLMS_ERROR_CODE_HARDWARE_FAULT:
        qCDebug(lc_dlms) << "Error: DLMS_ERROR_CODE_HARDWARE_FAULT";
        break;
    case cosem::DLMS_ERROR_CODE_UNDEFINED_OBJECT:
        // Older meters have no SPODES version object; readers take -1 as "none".
        if (current_logical_name() == spodes_version_logical_name) {
            frame_queue_.clear();
            const int request = current_request_;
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
    if (current_object_) {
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
    if (hold_behind_keep_alive([=] { request_object(info, type_request, data_for_send, method_index); }))
        return;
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
        const cosem::Value value = qvariant_tree_to_dlms_variant(data_for_send, &converted);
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
    send_frames(frames);
}

void GuruxController::slot_tavro4_to_device(Info_Requesting_Data info, QVariant data_for_send)
{
    if (hold_behind_keep_alive([=] { slot_tavro4_to_device(info, data_for_send); }))
        return;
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

void GuruxController::stop_reading()
{
    stop_requested_ = true;
}

// --- sending and the answer timer -------------------------------------------------------------

void GuruxController::queue_and_send(const cosem::Frames &frames)
{
    frame_queue_.clear();
    for (const cosem::Frame &f : frames)
        frame_queue_.push_back(to_qbytes(f));
    if (frame_queue_.empty())
        return;
    sending_secret_ = current_is_secret();
    send_frame(frame_queue_.front());
    sending_secret_ = false;
}

void GuruxController::send_frame(const QByteArray &frame)
{
    last_frame_ = frame;
    last_frame_secret_ = sending_secret_;
    answer_timer_.start();
    emit signal_HDLC_to_device(frame);
}

void GuruxController::send_frames(const cosem::Frames &frames)
{
    for (const cosem::Frame &f : frames)
        send_frame(to_qbytes(f));
}

void GuruxController::stop_wait_answer_timer()
{
    answer_timer_.stop();
    repeat_count_ = 0;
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
    if (held_request_) {
        // The keep-alive read stays unanswered: give it up and send the request it held.
        qCDebug(lc_dlms) << "Keep-alive unanswered, sending the held request";
        keep_alive_unanswered_ = false;
        keep_alive_pending_ = false;
        run_held_request();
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
    if (keep_alive_unanswered_ && !keep_alive_timer_.isActive())
        keep_alive_pending_ = false; // a stopped keep-alive gives up its claim on the next answer
    keep_alive_unanswered_ = false;
    emit no_answer_from_meter();
}

// --- keep-alive --------------------------------------------------------------------------------

void GuruxController::start_keep_alive()
{
    first_tick_ = true;
    keep_alive_timer_.start();
    qCDebug(lc_dlms) << "Keep Aliver started";
}

void GuruxController::stop_keep_alive()
{
    keep_alive_timer_.stop();
    // An unanswered keep-alive read still owns the next GET answer.
    keep_alive_pending_ = keep_alive_unanswered_;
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
    keep_alive_pending_ = true;
    if (!client_)
        return;
    cosem::Frames frames;
    if (client_->GetKeepAlive(frames) == 0 && !frames.empty()) {
        keep_alive_unanswered_ = true;
        send_frames(frames);
    }
}

void GuruxController::keep_alive_received()
{
    keep_alive_answered_ = true;
    keep_alive_unanswered_ = false;
    if (keep_alive_timer_.isActive())
        qCDebug(lc_dlms) << "KEEP ALIVE RECIEVED. TIMER ACTIVE.";
    else
        keep_alive_pending_ = false;
    clear_current();
    reply_.Clear();
    run_held_request();
}

// A request that comes while a stopped keep-alive read is unanswered waits for that answer
// (or its time-out), so the keep-alive's answer is never taken for the request's.
bool GuruxController::hold_behind_keep_alive(std::function<void()> request)
{
    if (!keep_alive_unanswered_ || keep_alive_timer_.isActive())
        return false;
    qCDebug(lc_dlms) << "Request held until the keep-alive is answered";
    held_request_ = std::move(request);
    return true;
}

void GuruxController::run_held_request()
{
    if (!held_request_)
        return;
    const std::function<void()> request = std::move(held_request_);
    held_request_ = nullptr;
    request();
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
