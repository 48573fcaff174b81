#pragma once

// The modem board's framed request/reply protocol on its TCP port: requests are framed,
// byte-stuffed and carry a CRC-16/MODBUS; replies are reassembled from the stream across
// chunks, checked and decoded into records. Replies carry no request code: each one is
// taken as the answer to the request sent last.

#include "modem/firmware_km470_updater_tcp.h"
#include "modem/km470_types.h"

#include <QByteArray>
#include <QObject>
#include <vector>

namespace tcp_zul1 {

// One reply frame as the decoder finished it.
struct ReplyFrame
{
    bool good = false; // CRC matched (false also for a frame too long to keep)
    uint16_t id = 0;
    uint8_t result = 0;
    QByteArray payload;
};

// Reassembles reply frames (98 03 ... 98 04) from chunks; its state survives between
// chunks, so a reply split anywhere decodes once and two replies in a chunk decode as two.
class ReplyDecoder
{
public:
    // The unstuffed content of one frame (id, result, payload, CRC) is at most this long; a
    // longer frame is reported failed at its end and decoding resumes at the next start.
    static constexpr int max_content = 1025;

    // Frames completed by these bytes, in order.
    std::vector<ReplyFrame> feed(const QByteArray &chunk);
    void reset();

private:
    QByteArray content;
    bool in_frame = false;
    bool overflow = false;
    uint8_t previous = 0;
};

class KM470_TCP_Protocol : public QObject
{
    Q_OBJECT
public:
    explicit KM470_TCP_Protocol(QObject *parent = nullptr);

    // 00 98 01 | id, code, data, CRC high, CRC low, each 0x98 followed by 0x00 | 98 02 00.
    static QByteArray encode_frame(uint16_t id, uint8_t code, const QByteArray &data);

    void send_request(KM470_TCP_Requests code, const QByteArray &data = QByteArray());
    int last_request() const { return last_request_code; }
    // Forgets a reply cut off half-way (the link was closed).
    void reset_decoder()
    {
        decoder.reset();
        pending.clear();
    }

    // The records of one good reply, by the code it answers.
    static bool decode_lumo_params(const QByteArray &payload, Lumo_Parameters *out);
    static CDeviceInfo decode_device_info(const ReplyFrame &frame);

    Firmware_KM470_Updater_TCP *firmware_updater() { return &fw_updater; }
    // The request codes of the firmware update (1 to 6).
    static bool is_update_request(int code) { return code >= RequestMemoryInfo && code <= RequestReboot; }

public slots:
    void data_from_tcp_km_470_recieved(QByteArray data);
    // The image for the TCP updater.
    void set_update_fw(QString fname_wf);
    void start_update();
    void send_fw_data_to_zul(KM470_TCP_Requests cmd, QByteArray data);

signals:
    void send_to_tcp_km470(QByteArray data);
    void device_info_recieved(tcp_zul1::CDeviceInfo dev_info);
    void sim_settings_recieved(KM470_TCP_Requests sim, QString apn, QString login, QString password,
                               SIM_Authorization_Type auth_type, Mobile_Network_Types_for_4G_2G_Lumo network_type);
    void lumo_params_recieved(Lumo_Parameters lumo_params);
    void zul_module_state_recieved(ZUL_Module_State st);
    void zul_number_recieved(uint32_t zul_number);
    void frequency_range_recieved(FrequencyRangeCountry range);
    // After the records of each complete reply frame, good or failed: the page takes its next
    // step once per reply, not once per chunk.
    void reply_handled(bool good, int result);
    // The TCP updater's signals, passed on.
    void progress_bar_value_changed(int progress);
    void add_text_to_log_update(QString text);
    void firmwaring_complete(bool ok, int error_code);

private:
    void dispatch(const ReplyFrame &frame);
    // Replies to the firmware update steps (codes 1 to 5). They belong to the TCP updater;
    // without one they are dropped.
    void dispatch_update_reply(const ReplyFrame &frame);

    ReplyDecoder decoder;
    QByteArray pending; // chunks that arrived while a handler ran a nested loop
    bool decoding = false;
    int last_request_code = RequestDeviceInfo;
    Firmware_KM470_Updater_TCP fw_updater;
};

} // namespace tcp_zul1
