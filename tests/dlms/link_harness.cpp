#include "tests/dlms/link_harness.h"

#include "cosem/hdlc.h"

#include <QMutex>
#include <QSignalSpy>
#include <QTest>

namespace {

QMutex log_mutex;
QStringList log_lines;
QtMessageHandler previous_handler = nullptr;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&log_mutex);
        log_lines << message;
    }
    if (type != QtDebugMsg && previous_handler)
        previous_handler(type, context, message);
}

bool decode(const QByteArray &bytes, cosem::hdlc::Frame &frame)
{
    size_t pos = 0;
    return cosem::hdlc::DecodeFrame(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                    size_t(bytes.size()), pos, frame, cosem::hdlc::kMaxFrameLength,
                                    nullptr)
           == cosem::DLMS_ERROR_CODE_OK;
}

} // namespace

LogCapture::LogCapture()
{
    clear();
    previous_handler = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous_handler);
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&log_mutex);
    return log_lines;
}

bool LogCapture::contains(const QString &text) const
{
    return count(text) > 0;
}

int LogCapture::count(const QString &text) const
{
    int n = 0;
    for (const QString &line : lines())
        n += line.contains(text);
    return n;
}

void LogCapture::clear()
{
    QMutexLocker lock(&log_mutex);
    log_lines.clear();
}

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
    cosem::hdlc::EncodeFrame(f, out);
    return QByteArray(reinterpret_cast<const char *>(out.data()), int(out.size()));
}
