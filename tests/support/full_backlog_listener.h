#pragma once

// A loopback listener that never accepts, its backlog filled by plain sockets: a connect to
// it neither completes nor is refused, as with a host that does not answer.

#include <QTcpSocket>
#include <QTest>

#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

class FullBacklogListener
{
public:
    FullBacklogListener()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(fd, 0) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
            return;
        port = ntohs(addr.sin_port);
        for (int i = 0; i < 8; ++i) {
            fillers.emplace_back(new QTcpSocket);
            fillers.back()->connectToHost(QStringLiteral("127.0.0.1"), port);
        }
        QTest::qWait(200); // the fillers take the backlog
    }
    ~FullBacklogListener()
    {
        fillers.clear();
        if (fd >= 0)
            ::close(fd);
    }
    FullBacklogListener(const FullBacklogListener &) = delete;
    FullBacklogListener &operator=(const FullBacklogListener &) = delete;

    quint16 port = 0; // 0 when the listener could not be made

private:
    int fd = -1;
    std::vector<std::unique_ptr<QTcpSocket>> fillers;
};
