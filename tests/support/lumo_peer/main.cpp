// lumo-peer: the network server's side of the AMQP exchange, scripted from stdin.
//
// It declares the exchange "pelra.api", takes the messages sent with routing key
// "cmd.in.serversoft", answers a queue request by creating "guest." + first api key + "." +
// name bound with the request's pattern, answers each downlink with the configured statuses
// and relays its payload (0xD3 removed) to a simulated meter, whose reply goes back as an
// "ul_app" uplink with the 0xD3 prefix. With "module on" the downlinks go unchanged to a
// scripted Lumo radio module instead, whose replies go back unchanged. A lost broker
// connection is made again.
//
//   lumo-peer --url amqp://USER:PASSWORD@127.0.0.1:PORT [--fixture PATH]
//
// stdout, one line per event: "ready", "request JSON" and "queue NAME BIND" for a queue
// request, "dl JSON", "connection lost", "ok VERB" after each command.
// stdin, one command per line:
//   statuses dl_queued,dl_inprocess,dl_success | statuses none
//   relay on | relay off             downlinks reach the meter (on at start)
//   dl_mode TEXT | dl_mode -         "dl_mode" of the uplinks (absent at start)
//   publish ROUTING_KEY TEXT...      publish the text as it stands
//   module on | module off           downlinks reach the radio module, not the meter
//   module_set NAME VALUE            a value of the module's store (names as module_dump)
//   module_answer normal|silent|short
//   module_first HH | module_first - first byte of the module's replies (hex), or its own
//   module_echo on | module_echo off byte 1 of the replies echoes the command, or is 00
//   module_dump                      prints "module NAME=VALUE ..." before its "ok"
//   quit
#include <poll.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <amqp.h>
#include <amqp_tcp_socket.h>

#include "tests/support/meter_sim/meter_simulator.h"
#include "tests/support/meter_sim/sim_pipe.h"
#include "tests/support/lumo_peer/scripted_module.h"

namespace {

const char *const kExchange = "pelra.api";
const char *const kOwnQueue = "serversoft.peer";

amqp_bytes_t bytes(const QByteArray &b)
{
    amqp_bytes_t out;
    out.len = size_t(b.size());
    out.bytes = const_cast<char *>(b.constData());
    return out;
}

void say(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

struct Peer
{
    std::string url;
    amqp_connection_state_t conn = nullptr;
    QStringList statuses{"dl_queued", "dl_inprocess", "dl_success"};
    bool relay = true;
    bool has_dl_mode = false;
    QString dl_mode;
    std::unique_ptr<meter_sim::MeterSimulator> meter;
    bool to_module = false;
    ScriptedModule module;

    ~Peer() { drop(); }

    bool ok(const char *what)
    {
        const amqp_rpc_reply_t r = amqp_get_rpc_reply(conn);
        if (r.reply_type == AMQP_RESPONSE_NORMAL)
            return true;
        std::fprintf(stderr, "lumo-peer: %s failed\n", what);
        return false;
    }

    bool connect()
    {
        std::string buffer = url;
        amqp_connection_info info;
        if (amqp_parse_url(&buffer[0], &info) != AMQP_STATUS_OK)
            return false;
        conn = amqp_new_connection();
        amqp_socket_t *socket = amqp_tcp_socket_new(conn);
        timeval tv{2, 0};
        if (!socket || amqp_socket_open_noblock(socket, info.host, info.port, &tv) != AMQP_STATUS_OK)
            return false;
        if (amqp_login(conn, "/api", 0, 131072, 60, AMQP_SASL_METHOD_PLAIN, info.user, info.password)
                .reply_type
            != AMQP_RESPONSE_NORMAL)
            return false;
        amqp_channel_open(conn, 1);
        if (!ok("channel.open"))
            return false;
        amqp_exchange_declare(conn, 1, amqp_cstring_bytes(kExchange), amqp_cstring_bytes("topic"), 0, 1, 0, 0,
                              amqp_empty_table);
        if (!ok("exchange.declare"))
            return false;
        amqp_queue_declare(conn, 1, amqp_cstring_bytes(kOwnQueue), 0, 1, 0, 0, amqp_empty_table);
        if (!ok("queue.declare"))
            return false;
        amqp_queue_bind(conn, 1, amqp_cstring_bytes(kOwnQueue), amqp_cstring_bytes(kExchange),
                        amqp_cstring_bytes("cmd.in.serversoft"), amqp_empty_table);
        if (!ok("queue.bind"))
            return false;
        amqp_basic_consume(conn, 1, amqp_cstring_bytes(kOwnQueue), amqp_empty_bytes, 0, 1, 0,
                           amqp_empty_table);
        return ok("basic.consume");
    }

    void drop()
    {
        if (conn)
            amqp_destroy_connection(conn);
        conn = nullptr;
    }

    void reconnect()
    {
        drop();
        say("connection lost");
        while (!connect()) {
            drop();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        say("ready");
    }

    void publish(const QString &routing_key, const QByteArray &body)
    {
        if (!conn)
            return;
        const QByteArray key = routing_key.toUtf8();
        amqp_basic_publish(conn, 1, amqp_cstring_bytes(kExchange), bytes(key), 0, 0, nullptr, bytes(body));
    }

    void publish(const QString &routing_key, const QJsonObject &o)
    {
        publish(routing_key, QJsonDocument(o).toJson(QJsonDocument::Compact));
    }

    void create_queue(const QJsonObject &request)
    {
        const QString keys = request.value("api_key").toString();
        const QString name = "guest." + keys.section(',', 0, 0) + "." + request.value("name").toString();
        const QString bind = request.value("bind").toString();
        amqp_table_entry_t entries[2];
        entries[0].key = amqp_cstring_bytes("x-max-length");
        entries[0].value.kind = AMQP_FIELD_KIND_I32;
        entries[0].value.value.i32 = request.value("max_length").toInt();
        entries[1].key = amqp_cstring_bytes("x-expires");
        entries[1].value.kind = AMQP_FIELD_KIND_I32;
        entries[1].value.value.i32 = request.value("expires").toInt() * 1000;
        amqp_table_t args{2, entries};
        const QByteArray queue = name.toUtf8();
        const QByteArray pattern = bind.toUtf8();
        // Durable, so that it outlives a broker restart as the server's queues do.
        amqp_queue_declare(conn, 1, bytes(queue), 0, 1, 0, 0, args);
        if (!ok("client queue.declare"))
            return;
        amqp_queue_bind(conn, 1, bytes(queue), amqp_cstring_bytes(kExchange), bytes(pattern),
                        amqp_empty_table);
        if (!ok("client queue.bind"))
            return;
        say("queue " + name + " " + bind);
    }

    void downlink(const QJsonObject &dl, const QByteArray &body)
    {
        say("dl " + QString::fromUtf8(body));
        const double modem = dl.value("modem_id").toDouble();
        const QString modem_text = QString::number(qint64(modem));
        for (const QString &type : statuses) {
            QJsonObject status{{"msg_type", type}, {"status_id", dl.value("status_id")}, {"modem_id", modem}};
            if (type == "dl_success") {
                status.insert("bs_id", 17);
                status.insert("snr", 12);
                status.insert("noise", -90);
                status.insert("phy", "lora");
            } else {
                status.insert("dl_phy", "lora");
                if (type == "dl_fault")
                    status.insert("bs_id", 17);
            }
            publish("status." + modem_text, status);
        }
        if (!relay)
            return;
        QByteArray payload = QByteArray::fromHex(dl.value("payload").toString().toLatin1());
        if (to_module) {
            const QByteArray reply = module.receive(payload);
            if (!reply.isEmpty())
                uplink(modem, modem_text, reply);
            return;
        }
        if (!meter)
            return;
        if (!payload.isEmpty() && quint8(payload[0]) == 0xD3)
            payload.remove(0, 1);
        meter_sim::Bytes reply;
        for (const auto &chunk :
             meter->receive(reinterpret_cast<const uint8_t *>(payload.constData()), size_t(payload.size())))
            reply.insert(reply.end(), chunk.bytes.begin(), chunk.bytes.end());
        if (reply.empty())
            return;
        QByteArray out(1, char(0xD3));
        out.append(reinterpret_cast<const char *>(reply.data()), int(reply.size()));
        uplink(modem, modem_text, out);
    }

    void uplink(double modem, const QString &modem_text, const QByteArray &out)
    {
        QJsonObject ul{
            {"msg_type", "ul_app"}, {"modem_id", modem}, {"payload", QString::fromLatin1(out.toHex())},
            {"station_id", 17},     {"iterator", 1},     {"snr", 9},
            {"hw_type", "meter"}};
        if (has_dl_mode)
            ul.insert("dl_mode", dl_mode);
        publish("ul." + modem_text, ul);
    }

    void message(const QByteArray &body)
    {
        const QJsonObject o = QJsonDocument::fromJson(body).object();
        const QString type = o.value("msg_type").toString();
        if (type == "create_queue") {
            say("request " + QString::fromUtf8(body));
            create_queue(o);
        } else if (type == "dl")
            downlink(o, body);
    }

    // False on "quit".
    bool command(const QString &line)
    {
        const QString verb = line.section(' ', 0, 0);
        const QString rest = line.section(' ', 1);
        if (verb == "quit")
            return false;
        if (verb == "statuses")
            statuses = rest == "none" ? QStringList() : rest.split(',', Qt::SkipEmptyParts);
        else if (verb == "relay")
            relay = rest == "on";
        else if (verb == "dl_mode") {
            has_dl_mode = rest != "-";
            dl_mode = rest;
        } else if (verb == "publish")
            publish(rest.section(' ', 0, 0), rest.section(' ', 1).toUtf8());
        else if (verb == "module")
            to_module = rest == "on";
        else if (verb == "module_set")
            module.set(rest.section(' ', 0, 0), rest.section(' ', 1, 1));
        else if (verb == "module_answer")
            module.answer = rest == "silent"  ? ScriptedModule::Answer::Silent
                            : rest == "short" ? ScriptedModule::Answer::Short
                                              : ScriptedModule::Answer::Normal;
        else if (verb == "module_first")
            module.first_byte = rest == "-" ? -1 : rest.toInt(nullptr, 16);
        else if (verb == "module_echo")
            module.echo = rest == "on";
        else if (verb == "module_dump")
            say("module " + module.dump());
        say("ok " + verb);
        return true;
    }

    int run()
    {
        if (!connect()) {
            std::fprintf(stderr, "lumo-peer: cannot reach the broker\n");
            return 1;
        }
        say("ready");
        std::string input;
        for (;;) {
            pollfd in{STDIN_FILENO, POLLIN, 0};
            if (poll(&in, 1, 0) > 0) {
                char buf[4096];
                const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
                if (n <= 0)
                    return 0; // the test went away
                input.append(buf, size_t(n));
                size_t end;
                while ((end = input.find('\n')) != std::string::npos) {
                    const QString line = QString::fromUtf8(input.data(), int(end)).trimmed();
                    input.erase(0, end + 1);
                    if (!line.isEmpty() && !command(line))
                        return 0;
                }
            }
            amqp_envelope_t envelope;
            timeval tv{0, 20000};
            amqp_maybe_release_buffers(conn);
            const amqp_rpc_reply_t r = amqp_consume_message(conn, &envelope, &tv, 0);
            if (r.reply_type == AMQP_RESPONSE_NORMAL) {
                message(QByteArray(static_cast<const char *>(envelope.message.body.bytes),
                                   int(envelope.message.body.len)));
                amqp_destroy_envelope(&envelope);
                continue;
            }
            if (r.reply_type == AMQP_RESPONSE_LIBRARY_EXCEPTION && r.library_error == AMQP_STATUS_TIMEOUT)
                continue;
            if (r.reply_type == AMQP_RESPONSE_LIBRARY_EXCEPTION
                && r.library_error == AMQP_STATUS_UNEXPECTED_STATE) {
                amqp_frame_t frame;
                if (amqp_simple_wait_frame(conn, &frame) == AMQP_STATUS_OK
                    && frame.frame_type == AMQP_FRAME_METHOD
                    && frame.payload.method.id != AMQP_CONNECTION_CLOSE_METHOD
                    && frame.payload.method.id != AMQP_CHANNEL_CLOSE_METHOD)
                    continue;
            }
            reconnect();
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    Peer peer;
    std::string fixture;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--url") == 0)
            peer.url = argv[i + 1];
        else if (std::strcmp(argv[i], "--fixture") == 0)
            fixture = argv[i + 1];
    }
    if (peer.url.empty()) {
        std::fprintf(stderr, "usage: lumo-peer --url amqp://USER:PASSWORD@HOST:PORT [--fixture PATH]\n");
        return 2;
    }
    if (fixture.empty()) {
        peer.meter = std::make_unique<meter_sim::MeterSimulator>(meter_sim::defaultFixture());
    } else {
        meter_sim::Fixture f;
        std::string error;
        if (!meter_sim::Fixture::load(fixture, f, error)) {
            std::fprintf(stderr, "lumo-peer: %s\n", error.c_str());
            return 2;
        }
        peer.meter = std::make_unique<meter_sim::MeterSimulator>(f);
    }
    return peer.run();
}
