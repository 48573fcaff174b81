#pragma once

// The link wired to the simulated meter through an in-process pipe, with short intervals and
// a record of every frame and log line.

#include "dlms/gurux_controller.h"
#include "tests/support/log_capture.h"
#include "tests/support/meter_sim/sim_pipe.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

class LinkHarness : public QObject
{
    Q_OBJECT

public:
    explicit LinkHarness(meter_sim::Fixture fixture = meter_sim::defaultFixture(),
                         int answer_interval_ms = 200);

    GuruxController link;
    meter_sim::SimPipe pipe;
    LogCapture log;
    QList<QByteArray> sent;   // frames the link sent
    QList<qint64> sent_at;    // milliseconds since construction, per frame
    QElapsedTimer clock;
    QString events;           // 'S' per frame sent, 'R' per chunk received
    bool forward = true;      // frames reach the meter; false: the line echoes them only
    // Applied to every chunk from the meter before the link sees it.
    std::function<QByteArray(const QByteArray &)> reply_filter;

    meter_sim::MeterSimulator &sim() { return pipe.simulator(); }
    // Associates and waits for the state signal; the state reached, or 0 without a signal.
    int associate(uint32_t client, const QByteArray &password, int timeout_ms = 3000);
};

// Decoded HDLC information field of a frame ("" when it does not decode).
QByteArray frame_info(const QByteArray &frame);
// A frame with the same addresses and control and another information field.
QByteArray with_info(const QByteArray &frame, const QByteArray &info);
