/*
 * Appends grow the back of one byte vector while reads advance an index into it, so both can
 * alternate on the same object. Wider appends are built from narrower ones, which fixes the
 * big-endian order in one place. Reads test the bytes left before touching position or output, so
 * a failed read can be repeated after more bytes are appended. The hex functions ignore the read
 * position.
 */
#include "cosem/bytebuffer.h"

namespace cosem {

bool ByteBuffer::SetPosition(size_t pos) {
  // The end itself is a valid position: it leaves Available() at 0.
  if (pos > data_.size()) return false;
  pos_ = pos;
  return true;
}

void ByteBuffer::Trim() {
  // Unread bytes move to the front, so pointers taken earlier from Data() or Current() become
  // invalid. With 10 bytes and position 4, 6 remain and the old byte 4 becomes byte 0.
  data_.erase(data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(pos_));
  pos_ = 0;
}

void ByteBuffer::SetUInt16(uint16_t v) {
  data_.push_back(uint8_t(v >> 8));
  data_.push_back(uint8_t(v));
}

void ByteBuffer::SetUInt32(uint32_t v) {
  // High half first: 0x01020304 is appended as 01 02 03 04.
  SetUInt16(uint16_t(v >> 16));
  SetUInt16(uint16_t(v));
}

void ByteBuffer::SetUInt64(uint64_t v) {
  SetUInt32(uint32_t(v >> 32));
  SetUInt32(uint32_t(v));
}

bool ByteBuffer::GetUInt8(uint8_t& v) {
  if (Available() < 1) return false;
  v = data_[pos_++];
  return true;
}

bool ByteBuffer::GetUInt16(uint16_t& v) {
  if (Available() < 2) return false;
  v = ReadBe16(Current());
  pos_ += 2;
  return true;
}

bool ByteBuffer::GetUInt32(uint32_t& v) {
  if (Available() < 4) return false;
  v = ReadBe32(Current());
  pos_ += 4;
  return true;
}

bool ByteBuffer::GetUInt64(uint64_t& v) {
  if (Available() < 8) return false;
  v = ReadBe64(Current());
  pos_ += 8;
  return true;
}

bool ByteBuffer::Get(size_t n, std::vector<uint8_t>& out) {
  // Comparing n with the remainder, not pos_ + n with the size, keeps a huge n from wrapping
  // around.
  if (Available() < n) return false;
  out.assign(Current(), Current() + n);
  pos_ += n;
  return true;
}

bool ByteBuffer::Skip(size_t n) {
  if (Available() < n) return false;
  pos_ += n;
  return true;
}

bool ByteBuffer::PeekUInt8(uint8_t& v, size_t offset) const {
  if (Available() <= offset) return false;
  v = data_[pos_ + offset];
  return true;
}

// Dumps bytes already read too; the qualifier is needed because the member name hides the free
// function.
std::string ByteBuffer::ToHex() const { return cosem::ToHex(data_); }

std::string ToHex(const uint8_t* p, size_t n, bool blanks) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(n * 3);
  for (size_t i = 0; i < n; ++i) {
    if (blanks && i) s.push_back(' ');
    s.push_back(digits[p[i] >> 4]);
    s.push_back(digits[p[i] & 15]);
  }
  return s;
}

std::vector<uint8_t> FromHex(const std::string& text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() / 2);
  // -1 means no high digit is waiting. Skipped characters don't reset it, so "1 2" gives the
  // single byte 0x12.
  int high = -1;
  for (char c : text) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(uint8_t((high << 4) | v));
      high = -1;
    }
  }
  return out;
}

}  // namespace cosem
