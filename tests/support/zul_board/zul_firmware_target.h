#pragma once

// What the modem board does with a firmware update, over TCP (request codes 1 to 6) and over
// serial (Talmirfix text commands: DA, D5, D4.., D6.., D8). It keeps the header it is sent,
// assembles what the blocks or packets write, and its check recomputes the header's CRCs and
// addresses over what it received. Applying installs the version its fixture gives for that
// image. Faults on demand: a forced check status, silence. No timers: a request in, at most
// one answer out. It shares no code with the program, so the CRCs are its own.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace zul_board {

// Check statuses the board reports.
enum Check_Status : int {
    check_ok = 0,
    check_header_crc = 2, // UPDATE_CRC_STRUCT_ERROR
    check_same_image = 3, // UPDATE_APP_IS_ACTUAL
    check_image_crc = 4, // UPDATE_CRC_ERROR
    check_end_address = 5, // UPDATE_END_ADDR_ERROR
};

class FirmwareTarget
{
public:
    explicit FirmwareTarget(uint32_t start_address = 0x08004000u) : start(start_address) { }

    // Fixture -----------------------------------------------------------------------------
    // The version text the board reports once this image is applied.
    void add_image(const QByteArray &image, const QString &version) { images.append({image, version}); }
    void set_installed_version(const QString &version) { installed = version; }
    // Every check answers this status (-1: the real check).
    void set_check_status(int status) { forced_status = status; }
    // The check answer without its status byte (serial) or empty (TCP).
    void set_check_answer_short(bool on) { short_check = on; }
    // The next `count` requests get no answer.
    void silence(int count) { silent += count; }
    // Every request from now on gets no answer.
    void go_silent(bool on) { always_silent = on; }

    // Requests ----------------------------------------------------------------------------
    // The payload of the TCP reply to request `code`; nothing when the board stays silent.
    std::optional<QByteArray> tcp_request(int code, const QByteArray &data);
    // The value of the serial answer to one Talmirfix command (hexadecimal text, the part
    // after "AT+USER.10="); nothing when the board stays silent.
    std::optional<QByteArray> serial_command(const QByteArray &text);

    // State -------------------------------------------------------------------------------
    QString installed_version() const { return installed; }
    int applied_count() const { return applies; }
    int requests() const { return request_count; }
    // The image bytes the header describes, as received.
    QByteArray received_image() const;
    int last_check_status() const { return last_status; }

private:
    bool stays_silent();
    int check();
    void apply();
    void write(int offset, const QByteArray &bytes);
    std::optional<QByteArray> d4_command(const QByteArray &bytes);

    uint32_t start;
    QList<QPair<QByteArray, QString>> images;
    QString installed;
    int forced_status = -1;
    bool short_check = false;
    int silent = 0;
    bool always_silent = false;

    QByteArray header;
    QByteArray stored_header = QByteArray(20, char(0xFF)); // at the header-read address
    QByteArray buffer;
    int written_end = 0; // one past the highest byte written
    uint16_t last_sequence = 0;
    int applies = 0;
    int request_count = 0;
    int last_status = -1;
    bool check_passed = false;
};

} // namespace zul_board
