/*
 * Answers a page's requests from scripted rules instead of a wire. Both request slots build a
 * Request and hand it to take, which records it, picks an answer (the one-shot queue first, then
 * the tables through find) and schedules deliver, which turns the answer into a signal. A
 * generation counter, raised by each connect and disconnect, ties pending timers to the session
 * they began in. The association state is only reported: requests are answered whether or not the
 * link is connected.
 */
#include "tests/support/fakes/scripted_link.h"

#include "dlms/error_texts.h"

#include <QDebug>
#include <QTimer>

// The signals' types are registered by the test's main (register_dlms_meta_types), as for
// the real link.
ScriptedLink::ScriptedLink(QObject *parent) : QObject(parent) { }

// --- the table ----------------------------------------------------------------------------

void ScriptedLink::answer(Info_Requesting_Data info, const Answer &a)
{
    answer(info, [a](const Request &) { return a; });
}

void ScriptedLink::answer(Info_Requesting_Data info, Request_Types type, const Answer &a)
{
    rules_[{int(info), int(type)}] = [a](const Request &) { return a; };
}

void ScriptedLink::answer(Info_Requesting_Data info, Rule rule)
{
    // Type -1 stands for any type; find looks there only after the exact type has missed.
    rules_[{int(info), -1}] = std::move(rule);
}

void ScriptedLink::answer_tunnel(const QByteArray &command, const Answer &a, bool prefix)
{
    answer_tunnel(
        command, [a](const Request &) { return a; }, prefix);
}

void ScriptedLink::answer_tunnel(const QByteArray &command, Rule rule, bool prefix)
{
    // The same bytes may stand twice, once as an exact command and once as a prefix; only a rule
    // equal in both is replaced.
    for (TunnelRule &t : tunnel_rules_)
        if (t.command == command && t.prefix == prefix) {
            t.rule = std::move(rule);
            return;
        }
    tunnel_rules_.push_back({command, prefix, std::move(rule)});
}

void ScriptedLink::answer_next(const Answer &a)
{
    next_.append(a);
}

void ScriptedLink::forget_answers()
{
    // Answers already scheduled still arrive, since their timers hold copies; the recorded
    // requests and the unanswered count stay too.
    rules_.clear();
    tunnel_rules_.clear();
    next_.clear();
}

bool ScriptedLink::find(const Request &r, Answer &out) const
{
    if (r.tunnel) {
        const TunnelRule *best = nullptr;
        for (const TunnelRule &t : tunnel_rules_) {
            const bool match = t.prefix ? r.command.startsWith(t.command) : r.command == t.command;
            // With prefixes EF and EF10 and an exact EF1005, the command EF1005 takes the exact
            // rule, EF1006 takes EF10 and EF22 takes EF, in whatever order they were added.
            if (!match)
                continue;
            // An exact rule beats any prefix; among prefixes the longest wins.
            if (!best || (!t.prefix && best->prefix)
                || (t.prefix == best->prefix && t.command.size() > best->command.size()))
                best = &t;
        }
        if (best) {
            // The rule runs once per request, and only for the winner, so a rule that counts its
            // calls counts the requests it answers.
            out = best->rule(r);
            return true;
        }
    }
    // A tunnel command that no tunnel rule matches also ends up here, looked up by its kind and
    // REQUEST_WRITE.
    auto it = rules_.find({int(r.info), int(r.type)});
    if (it == rules_.end())
        it = rules_.find({int(r.info), -1});
    if (it == rules_.end())
        return false;
    out = it->second(r);
    return true;
}

// --- requests -----------------------------------------------------------------------------

void ScriptedLink::take(const Request &r)
{
    requests_.append(r);
    Answer a;
    if (!next_.isEmpty()) {
        // Taken by whichever request comes next, whatever its kind; the table rules are not run
        // for it, so a counting rule does not advance.
        a = next_.takeFirst();
    } else if (!find(r, a)) {
        ++unanswered_;
        qWarning().noquote() << "ScriptedLink: no answer scripted for" << request_name(r.info)
                             << (r.tunnel ? QString::fromLatin1(r.command.toHex(' ')) : QString());
        return;
    }
    if (a.kind == Answer::Silence)
        return;
    // With the default interval of 9000 ms a NoAnswer comes after 27000 ms. The delay is fixed
    // here, so later interval changes touch only later requests.
    const int delay = a.kind == Answer::NoAnswer ? 3 * answer_interval_ : answer_delay_ms_;
    const quint64 generation = generation_;
    // Even a zero delay goes through the event loop, so the slot returns before the answer is
    // emitted. With this as context, the timer's call is dropped if the link is destroyed first.
    QTimer::singleShot(delay, this, [this, r, a, generation] {
        if (generation == generation_)
            deliver(r, a);
    });
}

void ScriptedLink::deliver(const Request &r, const Answer &a)
{
    switch (a.kind) {
    case Answer::Value: emit signal_data_from_device(a.data); break;
    case Answer::Done:
        // Tunnel requests carry REQUEST_WRITE, so their Done is reported through set_request_done.
        if (r.type == REQUEST_METHOD)
            emit method_request_done(a.result);
        else
            emit set_request_done(a.result);
        break;
    case Answer::Error: {
        const RequestCatalogueEntry *entry = request_catalogue_entry(r.info);
        // A kind without a catalogue row is reported with an empty name.
        emit error_request(entry ? entry->logical_name : std::string(), DLMS_ERROR_CODE(a.code),
                           dlms_error_text(a.code).toStdString());
        break;
    }
    case Answer::EmptyTunnel: emit signal_tavro4_from_device_empty_arr(); break;
    case Answer::NoAnswer: emit no_answer_from_meter(); break;
    case Answer::Silence: break;
    }
}

void ScriptedLink::request_object(Info_Requesting_Data info, Request_Types type_request,
                                  QVariant data_for_send, int method_index)
{
    Request r;
    r.info = info;
    r.type = type_request;
    r.data = data_for_send;
    r.method_index = method_index;
    take(r);
}

void ScriptedLink::request_object(Info_Requesting_Data info, Request_Types type_request,
                                  QVariant data_for_send)
{
    request_object(info, type_request, data_for_send, 0);
}

void ScriptedLink::request_object(Info_Requesting_Data info, Request_Types type_request)
{
    request_object(info, type_request, QVariant(), 0);
}

void ScriptedLink::slot_tavro4_to_device(Info_Requesting_Data info, QVariant data_for_send)
{
    // The real link sends nothing for a tunnel request without a command.
    if (!data_for_send.isValid())
        return;
    Request r;
    r.info = info;
    r.type = REQUEST_WRITE;
    r.data = data_for_send;
    r.tunnel = true;
    r.command = data_for_send.toByteArray();
    take(r);
}

void ScriptedLink::slot_tavro4_to_device(Info_Requesting_Data info)
{
    slot_tavro4_to_device(info, QVariant());
}

// --- association and the rest ---------------------------------------------------------------

void ScriptedLink::set_state(DLMSControllerStates s)
{
    state_ = s;
    emit state_changed(s);
}

void ScriptedLink::slot_connect(uint32_t client, QByteArray passw)
{
    // Raised first, so answers owed to the earlier session, and the result of an earlier connect
    // still pending, are dropped when their timers fire.
    ++generation_;
    connects.append({client, passw});
    // Assigned directly, without state_changed; with a DISCONNECTED result the link then stays in
    // this state until the next connect or disconnect.
    state_ = DLMS_STATE_CONNECTING;
    if (connect_result_ == DLMS_STATE_DISCONNECTED)
        return;
    const quint64 generation = generation_;
    QTimer::singleShot(answer_delay_ms_, this, [this, generation] {
        if (generation == generation_)
            set_state(connect_result_);
    });
}

void ScriptedLink::disconnect_from_meter()
{
    // Raised before the state signal, so a request made by a directly connected receiver belongs
    // to the new generation and is still answered. The signal goes out even when already
    // disconnected.
    ++generation_;
    ++disconnects;
    set_state(DLMS_STATE_DISCONNECTED);
}

void ScriptedLink::data_from_meter_ready(QByteArray) { }

void ScriptedLink::set_physical_address(int physical_address)
{
    physical_address_ = physical_address;
}

QString ScriptedLink::request_to_str(Info_Requesting_Data r)
{
    return request_name(r);
}

void ScriptedLink::start_keep_alive()
{
    keep_alive_active_ = true;
}

void ScriptedLink::stop_keep_alive()
{
    keep_alive_active_ = false;
}

void ScriptedLink::set_keep_alive_interval(int msecs)
{
    // A change while keep-alive runs is ignored, so the interval must be set before
    // start_keep_alive or after stop_keep_alive.
    if (!keep_alive_active_)
        keep_alive_interval_ = msecs;
}

void ScriptedLink::stop_reading()
{
    ++stops;
}

void ScriptedLink::stop_wait_answer_timer() { }

void ScriptedLink::start_wait_answer_timer() { }

void ScriptedLink::set_tmr_wait_answer_interval(int interval_ms)
{
    answer_interval_ = interval_ms;
}

void ScriptedLink::alive_timer_timeout() { }

void ScriptedLink::tmr_wait_answer_timeout() { }
