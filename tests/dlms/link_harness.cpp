/*
 * Wires a GuruxController to a simulated meter: a frame the link signals is recorded and passed to
 * the pipe, and a chunk from the pipe is recorded, filtered if a filter is set, and handed back to
 * the link. Two free functions unpack and rebuild HDLC frames, so that a filter can change what a
 * reply says.
 */
#include "tests/dlms/link_harness.h"

#include "cosem/hdlc.h"

#include <QSignalSpy>
#include <QTest>

namespace {

bool decode(const QByteArray &bytes, cosem::hdlc::Frame &frame)
{
    size_t pos = 0;
    return cosem::hdlc::DecodeFrame(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                    size_t(bytes.size()), pos, frame, cosem::hdlc::kMaxFrameLength,
                                    nullptr)
           == cosem::DLMS_ERROR_CODE_OK;
}

} // namespace

LinkHarness::LinkHarness(meter_sim::Fixture fixture, int answer_interval_ms)
    : pipe(std::move(fixture))
{
    clock.start();
    pipe.setDelayScale(0);
    link.set_tmr_wait_answer_interval(answer_interval_ms);
    link.set_physical_address(17);
    connect(&link, &GuruxController::signal_HDLC_to_device, this, [this](QByteArray frame) {
        sent << frame;
        events += QLatin1Char('S');
        sent_at << clock.elapsed();
        // The echo is queued rather than called directly, so the link finishes its send before the
        // same bytes come back in.
        if (forward)
            pipe.toMeter(frame);
        else
            QMetaObject::invokeMethod(
                &link, [this, frame] { link.data_from_meter_ready(frame); }, Qt::QueuedConnection);
    });
    connect(&pipe, &meter_sim::SimPipe::fromMeter, this, [this](const QByteArray &bytes) {
        events += QLatin1Char('R');
        link.data_from_meter_ready(reply_filter ? reply_filter(bytes) : bytes);
    });
}

int LinkHarness::associate(uint32_t client, const QByteArray &password, int timeout_ms)
{
    QSignalSpy states(&link, &GuruxController::state_changed);
    link.slot_connect(client, password);
    // A state signal emitted inside slot_connect() does not end this wait; one emitted afterwards
    // does.
    if (!states.wait(timeout_ms))
        return 0;
    return states.last().at(0).toInt();
}

QByteArray frame_info(const QByteArray &bytes)
{
    cosem::hdlc::Frame f;
    if (!decode(bytes, f))
        return {};
    return QByteArray(reinterpret_cast<const char *>(f.info.data()), int(f.info.size()));
}

QByteArray with_info(const QByteArray &bytes, const QByteArray &info)
{
    cosem::hdlc::Frame f;
    if (!decode(bytes, f))
        return bytes;
    f.info.assign(info.begin(), info.end());
    std::vector<uint8_t> out;
    // Encoded anew rather than patched, because an HDLC frame's length and check sequences depend
    // on the information field.
    cosem::hdlc::EncodeFrame(f, out);
    return QByteArray(reinterpret_cast<const char *>(out.data()), int(out.size()));
}
