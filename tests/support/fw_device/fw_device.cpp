#include "tests/support/fw_device/fw_device.h"

#include "cosem/hdlc.h"

namespace fw_device {

namespace {

constexpr size_t header_size = 20;

uint16_t be16(const Bytes& b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }
uint16_t le16(const Bytes& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
uint32_t le32(const Bytes& b, size_t at) {
  return uint32_t(le16(b, at)) | uint32_t(le16(b, at + 2)) << 16;
}

bool starts_with(const Bytes& p, std::initializer_list<uint8_t> prefix) {
  if (p.size() < prefix.size()) return false;
  size_t i = 0;
  for (uint8_t b : prefix)
    if (p[i++] != b) return false;
  return true;
}

bool is_write(uint8_t c) { return c == 0xD4 || c == 0xDA || c == 0xB4; }
bool is_reset(uint8_t c) { return c == 0xD5 || c == 0xDB || c == 0xB5; }
bool is_read(uint8_t c) { return c == 0xD6 || c == 0xDC || c == 0xB6; }
bool is_apply(uint8_t c) { return c == 0xD8 || c == 0xDE || c == 0xB8; }

// 0 when `image` is what `header` announces: size from its addresses, image CRC and check
// word; 5 for a wrong size, 4 for a wrong image CRC, 2 for a broken header.
int header_check(const Bytes& header, const Bytes& image, uint16_t check_xor) {
  if (header.size() != header_size) return 1;
  if ((crc16_xmodem(header.data(), 18) ^ check_xor) != le16(header, 18)) return 2;
  const uint32_t start = le32(header, 4);
  const uint32_t end = le32(header, 8);
  if (end < start || image.size() != size_t(end - start) + 1) return 5;
  if (crc16_xmodem(image.data(), image.size() - 1) != le16(header, 12)) return 4;
  return 0;
}

}  // namespace

uint16_t crc16_xmodem(const uint8_t* data, size_t size) {
  uint16_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    crc ^= uint16_t(data[i] << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x8000) ? uint16_t(crc << 1 ^ 0x1021) : uint16_t(crc << 1);
  }
  return crc;
}

void FirmwareDevice::set_plain_block_status(int index, uint8_t status, int times) {
  plain_status_[index] = {status, times};
}

int FirmwareDevice::check_code() const {
  if (header_.size() != header_size) return 1;
  const uint32_t start = le32(header_, 4);
  const uint32_t end = le32(header_, 8);
  if (end < start) return 5;
  Bytes image = area_;
  image.resize(size_t(end - start) + 1, 0xFF);
  return header_check(header_, image, start == 0x08000000u ? bootloader_constant_ : 0);
}

Reply FirmwareDevice::answer(const Bytes& packet) {
  received_.push_back(packet);
  if (silent_ > 0) {
    --silent_;
    return {};
  }
  if (packet.empty()) return {};
  const uint8_t code = packet[0];
  if (module_absent_) return reply({code, 8, 8, 8, 8, 8, 8});

  if (starts_with(packet, {0xDA, 0x16, 0xF9, 0xB2}) ||
      starts_with(packet, {0xEF, 0x82, 0xAA, 0x55})) {
    ++restarts_;
    return {};
  }
  if (code == 0xEF) return plain(packet);
  if (is_reset(code) && packet.size() == 1) {
    area_.clear();
    header_.clear();
    last_sequence_ = 0;
    return reply({code, 0x00});
  }
  if (is_read(code) && packet.size() == 5 && packet[1] == 0x14) {
    const uint32_t address = uint32_t(packet[2]) << 16 | uint32_t(packet[3]) << 8 | packet[4];
    Bytes out{code, 0x14};
    auto it = stored_.find(address);
    const Bytes header = it != stored_.end() ? it->second : Bytes(header_size, 0xFF);
    out.insert(out.end(), header.begin(), header.end());
    return reply(out);
  }
  if (is_apply(code) && packet.size() == 1) {
    applied_ = true;
    if (apply_empty_) return {ReplyKind::Empty, {}};
    return reply({code, 0x00});
  }
  if (is_write(code) && packet.size() >= 4) return d_write(code, packet);
  return {};
}

Reply FirmwareDevice::d_write(uint8_t code, const Bytes& p) {
  const int sequence = be16(p, 1);
  const uint8_t kind = p[3];
  if (sequence == 0xFFFF && kind == 0x80) {
    if (forced_last_sequence_ >= 0) last_sequence_ = forced_last_sequence_;
    const int last = last_sequence_;
    return reply({code, 0x80, 0x80, uint8_t(last >> 8), uint8_t(last & 0xFF)});
  }
  const bool in_order = sequence == last_sequence_ + 1;
  if (in_order) last_sequence_ = sequence;

  switch (kind & 0xE0) {
    case 0x20:  // clear the update area; a differential update starts from the running image
      area_ = installed_;
      return reply({code, 0x20, 0x00});
    case 0x40: header_.assign(p.begin() + 4, p.end()); return reply({code, 0x40, 0x00});
    case 0x80: {  // compare: the CRC of the running image
      const uint16_t crc =
          installed_.empty() ? 0 : crc16_xmodem(installed_.data(), installed_.size() - 1);
      return reply({code, 0x80, uint8_t(crc >> 8), uint8_t(crc & 0xFF)});
    }
    case 0x60: {
      if (p.size() < 7) return {};
      const uint32_t offset = uint32_t(kind & 0x1F) << 16 | uint32_t(p[4]) << 8 | p[5];
      Bytes data(p.begin() + 6, p.end());
      const bool end_packet =
          data.size() == 1 && data[0] == 0xFF && header_.size() == header_size &&
          offset == le32(header_, 8) - le32(header_, 4) && area_.size() >= offset + 1;
      if (!end_packet) {
        auto refused = refused_.find(sequence);
        if (refused != refused_.end() && refused->second.second > 0) {
          --refused->second.second;
          return reply({code, 0x60, refused->second.first});
        }
        if (missed_.count(sequence)) {
          missed_.erase(sequence);
          last_sequence_ = sequence - 1;
          return reply(
              {code, 0x60, 0x80, uint8_t((sequence - 1) >> 8), uint8_t((sequence - 1) & 0xFF)});
        }
        // The last packet again (its answer was lost) is answered again; others out of order
        // get nothing.
        if (!in_order && sequence != last_sequence_) return {};
        if (area_.size() < offset + data.size()) area_.resize(offset + data.size(), 0xFF);
        std::copy(data.begin(), data.end(), area_.begin() + offset);
      }
      if (radio_) return {ReplyKind::Delivered, {}};
      return {ReplyKind::Empty, {}};
    }
    case 0xA0:
    case 0xC0: {
      const bool restart = (kind & 0xE0) == 0xC0;
      const int result = check_result_ >= 0 ? check_result_ : check_code();
      if (!restart && check_empty_) return {ReplyKind::Empty, {}};
      return reply({code, uint8_t(kind & 0xE0), uint8_t(result)});
    }
    default: return {};
  }
}

int FirmwareDevice::plain_check_code() const {
  if (plain_.size() < header_size + 1) return 5;
  const Bytes header(plain_.begin(), plain_.begin() + header_size);
  const Bytes image(plain_.begin() + header_size, plain_.end());
  return header_check(header, image, 0);
}

Reply FirmwareDevice::plain(const Bytes& p) {
  if (p.size() == 2 && p[1] == 0x30) {
    plain_.clear();
    plain_next_ = 0;
    return reply({0xEF, 0x30, 0x00});
  }
  if (p.size() == 2 && p[1] == 0x32) {
    const int code = plain_verify_ >= 0 ? plain_verify_ : plain_check_code();
    return reply({0xEF, 0x32, uint8_t(code)});
  }
  if (p.size() >= 7 && p[1] == 0x31 && p[2] == 0xFF) {
    const int index = le16(p, 3);
    const Bytes block(p.begin() + 7, p.end());
    auto it = plain_status_.find(index);
    if (it != plain_status_.end() && it->second.second > 0) {
      --it->second.second;
      return reply({0xEF, 0x31, it->second.first});
    }
    if (cosem::hdlc::Crc16(block.data(), block.size()) != le16(p, 5))
      return reply({0xEF, 0x31, 0x01});
    if (block.size() > 80) return reply({0xEF, 0x31, 0x03});
    if (index == plain_next_) {
      plain_.insert(plain_.end(), block.begin(), block.end());
      ++plain_next_;
    }
    return reply({0xEF, 0x31, 0x00});
  }
  return {};
}

}  // namespace fw_device
