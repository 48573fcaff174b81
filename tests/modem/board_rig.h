#pragma once

// The modem board page wired to the connection controller as the main window wires it, with
// the board simulator on a loopback TCP port or on the far end of a socat pty pair.

#include "common/app_folder.h"
#include "common/scripted_prompt.h"
#include "connection/connection_choosers.h"
#include "connection/connection_controller.h"
#include "connection/device_connector.h"
#include "connection/device_connector_wgt.h"
#include "connection/km470_serial_connector.h"
#include "modem/km470_fields_wgt.h"
#include "modem/km470_wgt.h"
#include "tests/support/fake_serial_ports.h"
#include "tests/support/peers/serial_peers.h"
#include "tests/support/pty_pair.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

struct BoardRig
{
    QTemporaryDir dir;
    ScopedAppFolder folder{dir.path()};
    ScriptedPrompt prompts;
    FakeSerialPorts ports;
    std::unique_ptr<PeerOnPair<ModemBoardPeer>> line; // serial only
    std::unique_ptr<ModemBoardPeer> tcp_board;         // TCP only
    ModemBoardPeer *board = nullptr;
    DeviceConnectorWgt panel;
    ConnectionController controller{&panel};
    KM470Wgt page;
    KM470SerialConnector::Timings timings = KM470SerialConnector::timings();

    explicit BoardRig(bool tcp)
    {
        KM470SerialConnector::timings() = {3000, 50};
        if (tcp) {
            tcp_board = std::make_unique<ModemBoardPeer>();
            board = tcp_board.get();
            board->listen_tcp();
        } else {
            line = std::make_unique<PeerOnPair<ModemBoardPeer>>();
            board = &line->peer;
        }
        board->fill_settings();
        controller.enable_log_exchange(true);
        // The main window's rows for the page.
        QObject::connect(&controller, &ConnectionController::km470_connected, &page, &KM470Wgt::km470_connected,
                         Qt::DirectConnection);
        QObject::connect(&controller, &ConnectionController::km470_connected, &page, &KM470Wgt::read_km470_info);
        QObject::connect(&controller, &ConnectionController::data_from_display_recieved, &page,
                         &KM470Wgt::data_from_km470_read);
        QObject::connect(&controller, &ConnectionController::km470_disconnected, &page,
                         &KM470Wgt::km470_disconnected);
        QObject::connect(&page, &KM470Wgt::request_km470_data, &controller, &ConnectionController::request_km470_data);
        page.set_tcp_mode(tcp);
    }
    ~BoardRig()
    {
        controller.btnConnectToDeviceClicked(false);
        KM470SerialConnector::timings() = timings;
    }
    BoardRig(const BoardRig &) = delete;
    BoardRig &operator=(const BoardRig &) = delete;

    // False when the link cannot be made (no socat): the test skips.
    bool ok() { return line ? line->ok() : board->tcp_port() != 0; }

    // Chooses the board's link in the panel and connects; the page starts its read.
    void connect_board()
    {
        ConnectionMeterParams p;
        p.device_type = 2;
        if (line) {
            ports.ports = {FakeSerialPorts::port(line->near_end())};
            panel.update_com_ports();
            panel.add_new_com_ports();
            p.connection_type = CONNECTION_KM470_SERIAL;
        } else {
            p.connection_type = CONNECTION_KM470_TCP;
            p.ip = "127.0.0.1";
            p.port = board->tcp_port();
        }
        panel.apply_connection_params(p);
        if (!line)
            for (auto *tcp : panel.findChildren<RadioBtn_TCP *>()) {
                tcp->set_ip("127.0.0.1");
                tcp->set_port(board->tcp_port());
            }
        QCOMPARE(int(panel.connection_type()), int(p.connection_type));
        controller.btnConnectToDeviceClicked(true);
        QTRY_VERIFY(page.is_connected());
    }

    // The read that the connection started, or one started since, has ended.
    bool read_done(int timeout_ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeout_ms) {
            QTest::qWait(10);
            if (page.pending_tcp_requests().empty() && page.pending_serial_keys().isEmpty())
                return true;
        }
        return false;
    }

    QString exchange_log() const
    {
        QFile f(dir.filePath("exchange.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // A Cyrillic APN written, the form emptied, and the APN read back: Windows-1251 both ways.
    void cyrillic_round_trip()
    {
        page.fields_wgt()->set_apn("интернет.рф");
        page.write_button()->click();
        QTRY_COMPARE(prompts.messages(), QStringList{"Запись параметров завершена успешно."});
        QCOMPARE(board->registers["0"], QByteArray("\"\xe8\xed\xf2\xe5\xf0\xed\xe5\xf2.\xf0\xf4\""));
        page.fields_wgt()->clear_fields();
        page.read_button()->click();
        QVERIFY(read_done());
        QCOMPARE(page.fields_wgt()->get_settings().apn, QString("интернет.рф"));
    }

    // Neither SIM password of the simulator's store, as text or as hex, in the exchange log or
    // in any of the log lines.
    void check_no_password(const QStringList &log_lines) const
    {
        const QString file = exchange_log();
        for (const QByteArray &secret : {QByteArray("secret1"), QByteArray("secret2")}) {
            for (const QByteArray &form : {secret, secret.toHex(), secret.toHex(' ')}) {
                QVERIFY(!file.contains(QString::fromLatin1(form)));
                for (const QString &line : log_lines)
                    QVERIFY2(!line.contains(QString::fromLatin1(form)), qPrintable(line));
            }
        }
    }
};
