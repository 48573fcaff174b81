#pragma once
// A device that takes firmware the way the meter's controllers, its measuring chip, the
// external module and the radio module do: the plain family (EF30/EF31/EF32), the D family
// of any of the three code sets (D4.., DA.., B4..) and the restart commands. It keeps the
// headers it stores at its read addresses, assembles what the data packets write, checks
// the result against the header, and answers like the device would; faults on demand.
// No Qt, no timers: a packet in, one reply out.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace fw_device {

using Bytes = std::vector<uint8_t>;

enum class ReplyKind {
  Answer,     // answer bytes
  Empty,      // an answer without payload
  Delivered,  // only the network server's delivery notice of the packet (radio module)
  Silence,    // nothing at all
};

struct Reply {
  ReplyKind kind = ReplyKind::Silence;
  Bytes bytes;
};

class FirmwareDevice {
 public:
  // The radio module confirms data and end packets only by delivery notices.
  explicit FirmwareDevice(bool radio_module = false) : radio_(radio_module) {}

  Reply answer(const Bytes& packet);

  // Script ------------------------------------------------------------------------------
  // A header kept at a read address (others read as 20 × 0xFF).
  void store_header(uint32_t address, const Bytes& header) { stored_[address] = header; }
  // The firmware now running: a differential update starts from it.
  void set_installed_image(const Bytes& image) { installed_ = image; }
  // Answer to the needed-index request: the last sequence number the device has; -1 (the
  // default) answers with the last one it received in order.
  void set_last_sequence(int sequence) { forced_last_sequence_ = sequence; }
  // Every answer is the module-absent answer (the code, then six 0x08).
  void set_module_absent(bool on) { module_absent_ = on; }
  // The data packet of this sequence number is reported missed (radio module status 0x80).
  void miss_block(int sequence) { missed_.insert(sequence); }
  // The data packet of this sequence number is refused with `status` (D4 60 status) its next
  // `times` receptions.
  void refuse_block(int sequence, uint8_t status, int times) { refused_[sequence] = {status, times}; }
  // Result code of the checks, whatever the written image; -1 checks it for real.
  void set_check_result(int code) { check_result_ = code; }
  // The check without restart is answered by an empty answer instead of its status.
  void set_check_answered_empty(bool on) { check_empty_ = on; }
  // Apply bootloader answered by an empty answer instead of its echo.
  void set_apply_answered_empty(bool on) { apply_empty_ = on; }
  // The constant the bootloader header's check word is mixed with.
  void set_bootloader_constant(uint16_t constant) { bootloader_constant_ = constant; }
  // The next `count` packets get no answer.
  void silence(int count) { silent_ += count; }
  // Plain family: the status of block `index` for its next `times` receptions.
  void set_plain_block_status(int index, uint8_t status, int times = 1);
  // Plain family: the verification code, whatever the image; -1 checks it for real.
  void set_plain_verify_code(int code) { plain_verify_ = code; }

  // What happened ------------------------------------------------------------------------
  const std::vector<Bytes>& received() const { return received_; }
  const Bytes& written_image() const { return area_; }
  const Bytes& written_header() const { return header_; }
  const Bytes& plain_image() const { return plain_; }
  int restarts() const { return restarts_; }  // restart commands received
  bool bootloader_applied() const { return applied_; }
  int check_code() const;  // 0 when the written image matches the written header

 private:
  Reply d_write(uint8_t code, const Bytes& p);
  Reply plain(const Bytes& p);
  Reply reply(Bytes b) { return {ReplyKind::Answer, std::move(b)}; }
  int plain_check_code() const;

  bool radio_;
  std::map<uint32_t, Bytes> stored_;
  Bytes installed_;
  int forced_last_sequence_ = -1;
  bool module_absent_ = false;
  std::set<int> missed_;
  std::map<int, std::pair<uint8_t, int>> refused_;
  int check_result_ = -1;
  bool check_empty_ = false;
  bool apply_empty_ = false;
  int silent_ = 0;
  uint16_t bootloader_constant_ = 0;
  std::map<int, std::pair<uint8_t, int>> plain_status_;
  int plain_verify_ = -1;

  std::vector<Bytes> received_;
  Bytes area_;
  Bytes header_;
  int last_sequence_ = 0;
  Bytes plain_;
  int plain_next_ = 0;
  int restarts_ = 0;
  bool applied_ = false;
};

// CRC-16/XMODEM, as the device checks images and headers.
uint16_t crc16_xmodem(const uint8_t* data, size_t size);

}  // namespace fw_device
