/*
 * Tests a host by opening a TCP connection and dropping it at once; nothing is sent.
 */
#include "app/reachability_probe.h"

#include <QTcpSocket>
#include <QUrl>

ReachabilityProbe::~ReachabilityProbe() = default;

bool TcpReachabilityProbe::reachable(const QString &host, int timeout_ms)
{
    // The host may carry a port.
    const QUrl url(QStringLiteral("//") + host);
    // "name:8443" connects to port 8443, plain "name" to 443. The leading "//" makes QUrl read the
    // text as host and port, not as a scheme.
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port(443)));
    const bool ok = socket.waitForConnected(timeout_ms);
    socket.abort();
    return ok;
}
