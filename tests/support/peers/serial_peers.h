#pragma once

// Scripted devices for the connectors' tests, each on one end of a socat pty pair. They
// speak the device's side of the wire from their own code (the framing, CRC and AT texts are
// written here again, not taken from the program), record what they received, and put one
// simulated meter per modem id behind the radio modems.

#include "tests/support/meter_sim/sim_pipe.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QQueue>
#include <QSerialPort>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

// The far end of the pair: writes scripted chunks in order, each after its delay.
class SerialPeer : public QObject
{
    Q_OBJECT
public:
    explicit SerialPeer(const QString &port_name, QObject *parent = nullptr);
    ~SerialPeer() override;

    bool open();
    void close() { port.close(); }
    bool is_open() const { return port.isOpen(); }
    // Bytes to send after `delay_ms` (after the chunk before it).
    void send(const QByteArray &bytes, int delay_ms = 0);
    // Everything received so far.
    QByteArray received;
    // No answer at all while set; what arrives is still recorded.
    bool silent = false;

signals:
    void bytes_received(QByteArray bytes);

protected:
    virtual void on_bytes(const QByteArray &bytes) = 0;

private:
    void read();
    void next_chunk();

    QSerialPort port;
    QQueue<QPair<QByteArray, int>> outgoing;
    QTimer out_timer;
};

// One command frame of the v4 dongle, unstuffed.
struct DongleFrame
{
    quint8 cmd = 0;
    QByteArray data;
    bool crc_ok = false;
};

// The v4 USB radio modem: its settings groups, its command frames (DD cmd data CRC-8 DE),
// the send-radio-data command 0x32 and radio packets 0x10 from the meters, filtered by the
// modem id the host tuned it to.
class V4DonglePeer : public SerialPeer
{
    Q_OBJECT
public:
    explicit V4DonglePeer(const QString &port_name, QObject *parent = nullptr);

    // The device's encoding, for the tests' expected bytes.
    static QByteArray frame(quint8 cmd, const QByteArray &data);
    static quint8 crc8(const QByteArray &data); // CRC-8/MAXIM, bit by bit

    // A meter behind the radio with its modem id (meter_sim fixture name).
    meter_sim::SimPipe &add_meter(quint32 modem_id, const std::string &fixture = "maker-7.8");
    meter_sim::SimPipe *meter(quint32 modem_id);
    // A radio packet of the meter (kind 101, data from byte 6) carrying `payload`.
    void send_radio(quint32 modem_id, const QByteArray &payload);

    // The settings group replies (data of the reply to 40 g, byte 0 being g) and the
    // 4-byte identification reply; tests may change them before the host reads them.
    QMap<int, QByteArray> groups;
    QByteArray identity = QByteArray::fromHex("04010203");
    // Settings writes (the 8 data bytes of 40 4g ...) in order.
    QList<QByteArray> writes;
    // Frames received, in order.
    QList<DongleFrame> frames;
    // Radio data the host sent (0x32), without the D3 mark, by the modem id tuned then.
    QList<QPair<quint32, QByteArray>> radio_sent;
    // Answer settings reads of this group with a reply one byte too short.
    int short_group = -1;
    // Bytes of one HDLC frame per radio packet before a continuation packet follows.
    int packet_size = 64;
    quint32 tuned_id() const;

protected:
    void on_bytes(const QByteArray &bytes) override;

private:
    void handle(const DongleFrame &f);
    void from_meter(quint32 id, const QByteArray &bytes);

    int state = 0;
    DongleFrame current;
    std::map<quint32, std::unique_ptr<meter_sim::SimPipe>> meters;
    std::map<quint32, QByteArray> meter_rx;
};

// A device of text AT commands: lines ending in CR LF, an answer per command.
class AtPeer : public SerialPeer
{
    Q_OBJECT
public:
    using SerialPeer::SerialPeer;

    // Commands received, in order, without their line end.
    QStringList commands;
    // Answer a command beginning with the key this way once (chunks with delays); beats
    // the device's own answer.
    void script(const QByteArray &command_start, const QList<QPair<QByteArray, int>> &chunks);

protected:
    void on_bytes(const QByteArray &bytes) override;
    // Answers one command line.
    virtual void answer(const QByteArray &line) = 0;
    // Bytes that are not lines (the v5 modem's transparent mode); true when taken.
    virtual bool raw(const QByteArray &) { return false; }
    QByteArray line_buffer;

private:
    QList<QPair<QByteArray, QList<QPair<QByteArray, int>>>> scripted;
};

#include "tests/support/zul_board/zul_firmware_target.h"

// One request the board received on its TCP port, unstuffed.
struct BoardRequest
{
    int code = -1;
    QByteArray data;
    bool crc_ok = false;
};

// The modem board. One settings store, its user registers as the AT dialogue shows them (the
// texts in double quotes, bytes as written), reached two ways: AT over the serial line
// (registers read with "=?" and written with "=value"; "AT+RESET" is echoed without "OK" and
// the board is deaf for a moment), and its framed protocol on a loopback TCP port (requests
// 00 98 01 ... 98 02 00, replies 98 03 ... 98 04, 0x98 stuffed, CRC-16/MODBUS high byte
// first), whose records are built from and written into the same registers.
class ModemBoardPeer : public AtPeer
{
    Q_OBJECT
public:
    // An empty port name gives a board reached over TCP only.
    explicit ModemBoardPeer(const QString &port_name = QString(), QObject *parent = nullptr);
    ~ModemBoardPeer() override;
    QMap<QByteArray, QByteArray> registers; // "9" -> value
    int resets = 0;

    // A whole board: every register the page reads, with this firmware version text.
    void fill_settings(const QByteArray &version_text = "KM-470 ZUL F1.75");

    // The TCP side: listens on 127.0.0.1 at a free port.
    bool listen_tcp();
    quint16 tcp_port() const;
    void drop_tcp_client();
    // The device's encoding, for the tests' expected bytes.
    static QByteArray request_frame(quint8 code, const QByteArray &data = QByteArray());
    static QByteArray reply_frame(quint8 result, const QByteArray &payload, bool spoil_crc = false);
    static quint16 crc16(const QByteArray &bytes); // CRC-16/MODBUS, bit by bit
    // The payload the board answers to a read of this code.
    QByteArray read_payload(int code) const;

    // Requests received on the TCP port, in order.
    QList<BoardRequest> tcp_requests;
    // How the replies go out: in pieces of this many bytes, a few milliseconds apart (0: in
    // one write); held until this many replies are due and then written together (1: each
    // on its own).
    int split_size = 0;
    int merge_count = 1;
    // Per request code: the result byte of the reply (0 when absent), a spoiled CRC, no
    // reply at all.
    QMap<int, int> results;
    QSet<int> spoiled;
    QSet<int> unanswered;
    // Its firmware side: takes an update over TCP (codes 1 to 6) and in Talmirfix text inside
    // "AT+USER.10="; once an image is applied, its fixture version becomes register 9 (the
    // version both sides report). Faults on demand through it.
    zul_board::FirmwareTarget firmware;

protected:
    void answer(const QByteArray &line) override;

private:
    void tcp_read();
    void tcp_request(const BoardRequest &request);
    void tcp_write(const QByteArray &bytes);
    void store_sim(const QByteArray &apn_reg, const QByteArray &login_reg, const QByteArray &auth_reg,
                   const QByteArray &network_reg, const QByteArray &data);
    void store_board(const QByteArray &data);
    // The version register after the firmware side may have applied an image.
    void take_installed_version();

    QTcpServer *server = nullptr;
    QPointer<QTcpSocket> client;
    QByteArray tcp_rx;
    QByteArray held;
    int held_count = 0;
};

// The remote display: identifiers, scanner mode and the last radio packet it heard.
class RemoteDisplayPeer : public AtPeer
{
    Q_OBJECT
public:
    explicit RemoteDisplayPeer(const QString &port_name, QObject *parent = nullptr);
    QByteArray id = "0012345678";
    bool scanner_mode = false;
    int resets = 0;
    // Packets the display will report, one per "AT+RECEIVE=?"; then the last packet heard
    // (hex text, kept until changed) on every poll; neither: AT_EMPTY_ERROR.
    QQueue<QByteArray> packets;
    QByteArray heard;
    // The binding: "AT+SR_SERVER_ID=" and "AT+SR_SERVER_KEY=" store, "=?" queries them (the
    // key as hex text).
    QByteArray server_id = "0";
    QByteArray server_key;
    // false: a display that refuses the key ("AT_PARAM_ERROR", nothing stored).
    bool acknowledge_key = true;

protected:
    void answer(const QByteArray &line) override;
};

// The v5 USB radio modem: the AT dialogue of the near connection (packet ids, delivery
// statuses), transparent mode in which the bytes reach the meter, the escape phrase back.
class V5ModemPeer : public AtPeer
{
    Q_OBJECT
public:
    V5ModemPeer(const QString &port_name, const QByteArray &escape_phrase, QObject *parent = nullptr);

    meter_sim::SimPipe &add_meter(quint32 modem_id, const std::string &fixture = "maker-7.8");
    // The meter the radio reaches in transparent mode.
    quint32 target_id = 0;
    // Packet ids answered to "AT+SEND=", in order (then 1, 2, ...).
    QQueue<uint> packet_ids;
    // Delivery statuses answered to the status queries, in order (then 3, delivered).
    QQueue<uint> statuses;
    bool transparent = false;
    int resets = 0;
    int escapes = 0;

protected:
    void answer(const QByteArray &line) override;
    bool raw(const QByteArray &bytes) override;

private:
    QByteArray phrase;
    QByteArray transparent_tail;
    uint next_id = 1;
    std::map<quint32, std::unique_ptr<meter_sim::SimPipe>> meters;
};
