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

// The modem board: user registers read with "=?" and written with "=value"; "AT+RESET"
// is echoed without "OK" and the board is deaf for a moment.
class ModemBoardPeer : public AtPeer
{
    Q_OBJECT
public:
    explicit ModemBoardPeer(const QString &port_name, QObject *parent = nullptr);
    QMap<QByteArray, QByteArray> registers; // "9" -> value
    int resets = 0;

protected:
    void answer(const QByteArray &line) override;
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
