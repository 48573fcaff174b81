// Messages from the network server and the cloud: AMQP delivery bodies (JSON) as the client
// receives them, downlink status and error records, the HTTP API's reply bodies as object and
// array, and the login token's network-server parameters.
// Input: byte 0 picks the reader (0 delivery, 1 downlink status, 2 HTTP reply, 3 login token),
// then the body.
#define FUZZ_READS_JSON
#include "app/http_api.h"
#include "app/jwt_rabbit_params.h"
#include "connection/amqp_link.h"
#include "connection/qlumo.h"
#include "connection/qlumo_controller.h"
#include "fuzz/fuzz_support.h"

#include <QJsonDocument>
#include <QMetaObject>

namespace {

void delivery(const QByteArray &body)
{
    static QLUMO_Controller *controller = [] {
        fuzz::ensure_application();
        auto *c = new QLUMO_Controller;
        c->create_client();
        return c;
    }();
    static quint64 tag = 0;
    AmqpDelivery d;
    d.delivery_tag = ++tag;
    d.routing_key = QStringLiteral("ul");
    d.body = body;
    // The link thread delivers it by a queued call; here it is made at once.
    fuzz::check(QMetaObject::invokeMethod(controller->current_client(), "messageReceived", Qt::DirectConnection,
                                          Q_ARG(AmqpDelivery, d)));
}

void downlink_status(const QByteArray &body)
{
    const QJsonObject o = QJsonDocument::fromJson(body).object();
    DLSend dl(QByteArray("\x01\x02", 2), 1);
    dl.parseStatusUL(o);
    dl.parseError(o);
    (void)ULReceived::from_json(o);
}

void http_reply(const QByteArray &body)
{
    (void)http_api::reply_to_json_object(body);
    (void)http_api::reply_to_json_array(body);
    (void)http_api::body_text(body);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensure_application();
    fuzz::Input in(data, size);
    switch (in.byte() % 4) {
    case 0: delivery(in.rest()); break;
    case 1: downlink_status(in.rest()); break;
    case 2: http_reply(in.rest()); break;
    default: (void)parse_jwt_rabbit_params(in.rest(), QStringLiteral("server.example")); break;
    }
    return 0;
}
