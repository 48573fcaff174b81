#pragma once

// The one DLMS/COSEM link to the connected meter. Frames leave by signal_HDLC_to_device and
// reply bytes come in through data_from_meter_ready; association, requests, keep-alive and
// repeats run here, one request at a time: a request that comes while another (or the
// keep-alive) is on the line waits its turn, in the order the requests came.

#include "common/types.h"
#include "cosem/client.h"
#include "dlms/link_types.h"
#include "dlms/meter_dlms_client.h"
#include "dlms/request_catalogue.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QVariant>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

class GuruxController : public QObject
{
    Q_OBJECT

public:
    explicit GuruxController(QObject *parent = nullptr);
    ~GuruxController() override;

    DLMSControllerStates state() const { return state_; }
    // The client of the current association; null before the first connect.
    MeterDlmsClient *client() const { return client_.get(); }
    int wait_answer_interval() const { return answer_timer_.interval(); }
    int keep_alive_interval() const { return keep_alive_timer_.interval(); }
    bool keep_alive_active() const { return keep_alive_timer_.isActive(); }
    // The request is on the line and its answer still awaited (the link's own repeats
    // included), or it waits for its turn.
    bool is_awaiting(Info_Requesting_Data request) const;
    // A request or the keep-alive is on the line, or requests wait for their turn.
    bool is_busy() const { return on_line_ != OnLine::nothing || !waiting_.empty(); }
    // A request not stopped is on the line, or requests wait for their turn.
    bool has_live_request() const
    {
        return (on_line_ == OnLine::request && !cancelled_) || !waiting_.empty();
    }

signals:
    void signal_HDLC_to_device(QByteArray data);
    void signal_data_from_device(QVariant vpdu);
    void state_changed(DLMSControllerStates state);
    void no_keep_alive();
    void no_answer_from_meter();
    void signal_tavro4_from_device_empty_arr();
    void set_request_done(bool result);
    void method_request_done(bool result);
    void error_request(std::string obis, DLMS_ERROR_CODE error, std::string error_string);
    void part_frame_recieved();
    // A profile buffer coming in data blocks: the entries complete in the blocks so far and not
    // given before (a list of entries, as the whole answer gives them), and the count the
    // answer's array declares. A read the connection cuts keeps these; the whole answer still
    // ends the request.
    void rows_received(int request, QVariant rows, quint32 declared);
    // With every value or error above: which request it ends (-1 when none is known), and the
    // error code (0 with a value). A reader that must not take another request's answer
    // listens here.
    void request_answered(int request, QVariant value, int error);
    // The meter said the association is gone (a DM answer) while the link was in use: the
    // connection has ended as if the line had gone down.
    void association_lost();

public slots:
    void slot_connect(uint32_t client, QByteArray passw);
    void request_object(Info_Requesting_Data info, Request_Types type_request,
                        QVariant data_for_send, int method_index);
    void request_object(Info_Requesting_Data info, Request_Types type_request,
                        QVariant data_for_send);
    void request_object(Info_Requesting_Data info, Request_Types type_request);
    void slot_tavro4_to_device(Info_Requesting_Data info, QVariant data_for_send);
    void slot_tavro4_to_device(Info_Requesting_Data info);
    void data_from_meter_ready(QByteArray data);
    void disconnect_from_meter();
    void set_physical_address(int physical_address);
    // Information field lengths the SNRM proposes from the next connection on; 0 (the
    // default) proposes none, so the link runs at the defaults of 128.
    void set_proposed_max_info(uint16_t length) { proposed_max_info_ = length; }
    QString request_to_str(Info_Requesting_Data r);
    void start_keep_alive();
    void stop_keep_alive();
    void set_keep_alive_interval(int msecs);
    void stop_reading();
    // The connection has ended: nothing on it is answered any more.
    void stop_wait_answer_timer();
    // A connector's error, which need not end the connection (a TCP error can leave the socket
    // connected): the request on the line keeps its repeats and its no-answer end, and the
    // connection's real end drops it by stop_wait_answer_timer.
    void connection_error_occured();
    void start_wait_answer_timer();
    void set_tmr_wait_answer_interval(int interval_ms);
    void alive_timer_timeout();
    void tmr_wait_answer_timeout();

private:
    void create_client();
    void register_catalogue();
    void set_client_address(uint32_t client);
    void initialize_connection();
    void snrm_request();
    void aarq_request();
    void authentication_request();
    void handshake_reply();
    void connected_reply();
    bool send_next_part();
    void dispatch_reply();
    void parse_get_response();
    void emit_object_value();
    void emit_rows_so_far();
    void keep_alive_received();
    void send_keep_alive();
    bool must_wait() const;
    void give_way();
    void wait_in_line(int request, std::function<void()> send);
    void pump();
    bool end_request();
    void drop_waiting(const char *why);
    void drop_everything(const char *why);
    void send_request_object(Info_Requesting_Data info, Request_Types type_request,
                             const QVariant &data_for_send, int method_index);
    void send_tavro4(Info_Requesting_Data info, const QVariant &data_for_send);
    void end_association();
    void report_get_data_error(int code, const QString &user_text = QString());
    void report_error(int code, const QString &user_text = QString());
    void fail_request(int code, const QString &user_text = QString());
    void refuse_request(int request, const std::string &logical_name, int code, const std::string &text);
    void refuse_undefined(int request, const std::string &logical_name);
    void refuse_unsent(const QString &reason);
    // The value retyped as the meter gave the attribute; false, refused, when it cannot be.
    bool in_meters_types(const cosem::Object &object, cosem::Value &value);
    void request_key_transfer(const QVariant &data);
    void request_read(const QVariant &data);
    void request_register_scaler(const QString &logical_name);
    void queue_and_send(const cosem::Frames &frames);
    void send_frame(const QByteArray &frame);
    void send_frames(const cosem::Frames &frames);
    void set_state(DLMSControllerStates state);
    void clear_current();
    void clear_reply_and_buffer();
    bool current_is_secret() const;
    std::string current_logical_name() const;

    std::unique_ptr<MeterDlmsClient> client_;
    DLMSControllerStates state_ = DLMS_STATE_DISCONNECTED;
    int handshake_step_ = 0;
    std::vector<uint8_t> receive_buffer_;
    cosem::ReplyData reply_;
    cosem::ArrayPrefixDecoder rows_so_far_; // the entries of a buffer's blocks given already
    cosem::Object *current_object_ = nullptr;
    int current_attribute_ = 0;
    int current_request_ = -1;
    int physical_address_ = 0;
    uint16_t proposed_max_info_ = 0;
    bool tunnel_answer_expected_ = false;
    QByteArray tunnel_command_; // the maker's command now in the tunnel
    bool keep_alive_answered_ = false;
    bool first_tick_ = false;
    QTimer keep_alive_timer_;
    // What is on the line: its answer (or its time-out) frees the line for the next request.
    enum class OnLine { nothing, request, keep_alive };
    OnLine on_line_ = OnLine::nothing;
    bool cancelled_ = false; // the request on the line was stopped: its answer reaches no one
    struct WaitingRequest
    {
        int request;
        std::function<void()> send;
    };
    std::deque<WaitingRequest> waiting_;
    bool pumping_ = false;
    bool stop_requested_ = false;
    QTimer answer_timer_;
    uint16_t repeat_count_ = 0;
    std::deque<QByteArray> frame_queue_;
    QByteArray last_frame_;
    bool last_frame_secret_ = false; // the last frame carries a password, challenge or key
    bool sending_secret_ = false;    // frames being sent now carry secrets
};
