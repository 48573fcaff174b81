#pragma once

// The window and the modem board simulator on the far end of a pty pair or on a loopback
// port, the board chosen in the connection panel as the user chooses it.

#include "connection/connection_choosers.h"
#include "connection/connection_controller.h"
#include "connection/device_connector.h" // connection_controller.h needs the complete type
#include "modem/km470_wgt.h"
#include "tests/app/window_rig.h"
#include "tests/support/peers/serial_peers.h"
#include "tests/support/pty_pair.h"

#include <QLabel>
#include <QtTest>
#include <memory>

struct BoardRoad
{
    explicit BoardRoad(bool over_tcp) : tcp(over_tcp)
    {
        if (tcp)
            tcp_board = std::make_unique<ModemBoardPeer>();
        else
            line = std::make_unique<PeerOnPair<ModemBoardPeer>>();
    }
    ModemBoardPeer &board() { return tcp ? *tcp_board : line->peer; }
    // What the board has received: AT commands, or TCP requests.
    int received() { return tcp ? board().tcp_requests.size() : board().commands.size(); }

    // The board with every setting and this firmware version, the window open and the board
    // chosen; false when it cannot be reached (no socat, no loopback port).
    bool open(const QByteArray &version_text = "KM-470 ZUL F1.75")
    {
        if (!tcp && !line->ok())
            return false;
        board().fill_settings(version_text);
        if (tcp && !tcp_board->listen_tcp())
            return false;
        if (!tcp)
            r.ports.ports = {FakeSerialPorts::port(line->near_end())};
        w = &r.open();
        page = w->modem_board_page();
        ConnectionMeterParams p;
        p.device_type = 2;
        p.connection_type = tcp ? CONNECTION_KM470_TCP : CONNECTION_KM470_SERIAL;
        p.ip = "127.0.0.1";
        p.port = tcp ? tcp_board->tcp_port() : 0;
        r.panel().apply_connection_params(p);
        if (tcp)
            for (auto *choice : r.panel().findChildren<RadioBtn_TCP *>()) {
                choice->set_ip("127.0.0.1");
                choice->set_port(tcp_board->tcp_port());
            }
        return true;
    }
    void connect_board()
    {
        // The window tells the page its link when the panel's choice changes.
        wait_until([this] { return page->is_tcp_mode() == tcp; }, 2000);
        w->connections()->btnConnectToDeviceClicked(true);
    }
    // The read that the connection started has ended.
    bool read_done() const
    {
        return page->is_connected() && !page->version_label()->text().isEmpty()
               && page->pending_tcp_requests().empty() && page->pending_serial_keys().isEmpty();
    }

    bool tcp;
    WindowRig r;
    std::unique_ptr<PeerOnPair<ModemBoardPeer>> line;
    std::unique_ptr<ModemBoardPeer> tcp_board;
    MainWindow *w = nullptr;
    KM470Wgt *page = nullptr;
};

// The rows of a test that closes the window on the board: over either link, with the answer
// "Нет" or "Да" to the window's question.
inline void add_close_rows()
{
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<bool>("agree");
    for (bool tcp : {false, true})
        for (bool agree : {false, true})
            QTest::addRow("%s, %s", tcp ? "TCP" : "serial", agree ? "Да" : "Нет") << tcp << agree;
}
