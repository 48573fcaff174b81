#pragma once

// A stand-in for the DLMS link (GuruxController) in page tests that do not need the wire: the
// same signals and slots, each request answered from a table the test fills, every request
// recorded. Answers come from the event loop after answer_delay_ms, never from inside the
// request slot, so a page sees the same order of events as with the real link.
//
//   ScriptedLink link;
//   link.answer(meter_serial_number, ScriptedLink::Answer::value(QStringLiteral("0123")));
//   link.answer(current_active_threshold, REQUEST_WRITE, ScriptedLink::Answer::error(3));
//   link.answer_tunnel(QByteArray::fromHex("EF22"), ScriptedLink::Answer::value(bytes));
//   connect(page, &Page::read, &link, qOverload<...>(&ScriptedLink::request_object));
//   ... link.requests() holds what the page asked for.
//
// A request with no scripted answer gets none (as a mute meter would, but without the
// no-answer signal) and is counted in unanswered().

#include "common/types.h"
#include "cosem/enums.h"
#include "dlms/gurux_controller.h"
#include "dlms/request_catalogue.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QVariant>
#include <functional>
#include <map>
#include <string>
#include <vector>

class ScriptedLink : public QObject
{
    Q_OBJECT

public:
    // What the link reports for one request.
    struct Answer
    {
        enum Kind {
            Value, // signal_data_from_device(value)
            Done, // set_request_done / method_request_done(result), by the request's type
            Error, // error_request(logical name of the catalogue row, code, the code's text)
            EmptyTunnel, // signal_tavro4_from_device_empty_arr()
            NoAnswer, // no_answer_from_meter() after three answer intervals (the link's two repeats)
            Silence, // nothing at all
        };
        Kind kind = Silence;
        QVariant data;
        int code = 0;
        bool result = true;

        static Answer of(const QVariant &v) { return {Value, v, 0, true}; }
        static Answer value(const QVariant &v) { return of(v); }
        static Answer done(bool result = true) { return {Done, {}, 0, result}; }
        static Answer error(int code) { return {Error, {}, code, false}; }
        static Answer empty_tunnel() { return {EmptyTunnel, {}, 0, false}; }
        static Answer no_answer() { return {NoAnswer, {}, 0, false}; }
        static Answer silence() { return {Silence, {}, 0, false}; }
    };

    // One request as the link received it.
    struct Request
    {
        Info_Requesting_Data info = Info_Requesting_Data(0);
        Request_Types type = REQUEST_READ;
        QVariant data;
        int method_index = 0;
        bool tunnel = false; // came through slot_tavro4_to_device
        QByteArray command; // the tunnel command bytes
    };

    using Rule = std::function<Answer(const Request &)>;

    explicit ScriptedLink(QObject *parent = nullptr);

    // Answers for the requests of a kind: of any type, or of one type (which wins). A later
    // call for the same key replaces the earlier one.
    void answer(Info_Requesting_Data info, const Answer &a);
    void answer(Info_Requesting_Data info, Request_Types type, const Answer &a);
    void answer(Info_Requesting_Data info, Rule rule);
    // Answers for tunnel commands: the command exactly, or every command starting with it.
    // Tunnel rules win over the request-kind rules; the longest matching prefix wins.
    void answer_tunnel(const QByteArray &command, const Answer &a, bool prefix = false);
    void answer_tunnel(const QByteArray &command, Rule rule, bool prefix = false);
    // Answers taken once, in order, before any table rule (for sequences such as "first an
    // empty clock answer, then a value").
    void answer_next(const Answer &a);
    void forget_answers();

    const QList<Request> &requests() const { return requests_; }
    void clear_requests() { requests_.clear(); }
    int unanswered() const { return unanswered_; }

    // How connect() ends: CONNECTED (default), FAILED, or DISCONNECTED for no state signal.
    void set_connect_result(DLMSControllerStates state) { connect_result_ = state; }
    void set_answer_delay_ms(int ms) { answer_delay_ms_ = ms; }
    // Connect attempts and their client addresses and passwords.
    QList<QPair<uint32_t, QByteArray>> connects;
    int disconnects = 0;
    int stops = 0;

    // The same read-only view as GuruxController.
    DLMSControllerStates state() const { return state_; }
    MeterDlmsClient *client() const { return nullptr; }
    int wait_answer_interval() const { return answer_interval_; }
    int keep_alive_interval() const { return keep_alive_interval_; }
    bool keep_alive_active() const { return keep_alive_active_; }
    int physical_address() const { return physical_address_; }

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
    void rows_received(int request, QVariant rows, quint32 declared);

public slots:
    void slot_connect(uint32_t client, QByteArray passw);
    void request_object(Info_Requesting_Data info, Request_Types type_request, QVariant data_for_send,
                        int method_index);
    void request_object(Info_Requesting_Data info, Request_Types type_request, QVariant data_for_send);
    void request_object(Info_Requesting_Data info, Request_Types type_request);
    void slot_tavro4_to_device(Info_Requesting_Data info, QVariant data_for_send);
    void slot_tavro4_to_device(Info_Requesting_Data info);
    void data_from_meter_ready(QByteArray data);
    void disconnect_from_meter();
    void set_physical_address(int physical_address);
    QString request_to_str(Info_Requesting_Data r);
    void start_keep_alive();
    void stop_keep_alive();
    void set_keep_alive_interval(int msecs);
    void stop_reading();
    void stop_wait_answer_timer();
    void start_wait_answer_timer();
    void set_tmr_wait_answer_interval(int interval_ms);
    void alive_timer_timeout();
    void tmr_wait_answer_timeout();

private:
    struct TunnelRule
    {
        QByteArray command;
        bool prefix = false;
        Rule rule;
    };

    void take(const Request &r);
    bool find(const Request &r, Answer &out) const;
    void deliver(const Request &r, const Answer &a);
    void set_state(DLMSControllerStates s);

    QList<Request> requests_;
    std::map<std::pair<int, int>, Rule> rules_; // (kind, type or -1)
    std::vector<TunnelRule> tunnel_rules_;
    QList<Answer> next_;
    int unanswered_ = 0;
    DLMSControllerStates state_ = DLMS_STATE_DISCONNECTED;
    DLMSControllerStates connect_result_ = DLMS_STATE_CONNECTED;
    int answer_delay_ms_ = 0;
    int answer_interval_ = 9000;
    int keep_alive_interval_ = 13000;
    bool keep_alive_active_ = false;
    int physical_address_ = 0;
    quint64 generation_ = 0; // answers owed before a disconnect or a new connect are dropped
};
