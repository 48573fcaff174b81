#pragma once
// A byte buffer with a read position. Every read checks the bytes left first and
// leaves the position unchanged when they do not suffice: replies are outside input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cosem {

class ByteBuffer {
 public:
  ByteBuffer() = default;
  explicit ByteBuffer(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}
  ByteBuffer(const uint8_t* data, size_t size) : data_(data, data + size) {}

  const std::vector<uint8_t>& Bytes() const { return data_; }
  std::vector<uint8_t>& Bytes() { return data_; }
  const uint8_t* Data() const { return data_.data(); }
  size_t Size() const { return data_.size(); }
  bool Empty() const { return data_.empty(); }

  size_t Position() const { return pos_; }
  // Moves the read position; false (and no move) past the end.
  bool SetPosition(size_t pos);
  size_t Available() const { return data_.size() - pos_; }
  const uint8_t* Current() const { return data_.data() + pos_; }

  void Clear() { data_.clear(); pos_ = 0; }
  // Drops the bytes before the read position.
  void Trim();

  // Appending (big-endian, as A-XDR and HDLC want it).
  void SetUInt8(uint8_t v) { data_.push_back(v); }
  void SetUInt16(uint16_t v);
  void SetUInt32(uint32_t v);
  void SetUInt64(uint64_t v);
  void Set(const uint8_t* p, size_t n) { data_.insert(data_.end(), p, p + n); }
  void Set(const std::vector<uint8_t>& v) { Set(v.data(), v.size()); }

  // Reading at the position; false when too few bytes are left.
  bool GetUInt8(uint8_t& v);
  bool GetUInt16(uint16_t& v);
  bool GetUInt32(uint32_t& v);
  bool GetUInt64(uint64_t& v);
  bool Get(size_t n, std::vector<uint8_t>& out);
  bool Skip(size_t n);
  // Looks at a byte without moving; false past the end.
  bool PeekUInt8(uint8_t& v, size_t offset = 0) const;

  // Upper-case hex pairs separated by single blanks ("01 02 0A").
  std::string ToHex() const;

 private:
  std::vector<uint8_t> data_;
  size_t pos_ = 0;
};

// "01 02 0A" form of any bytes.
std::string ToHex(const uint8_t* p, size_t n, bool blanks = true);
inline std::string ToHex(const std::vector<uint8_t>& v, bool blanks = true) {
  return ToHex(v.data(), v.size(), blanks);
}
// Hex digits of either case to bytes; other characters are skipped; a lone last digit is dropped.
std::vector<uint8_t> FromHex(const std::string& text);

// Big-endian readers over raw memory, for callers that checked the length.
inline uint16_t ReadBe16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t ReadBe32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline uint64_t ReadBe64(const uint8_t* p) {
  return (uint64_t(ReadBe32(p)) << 32) | ReadBe32(p + 4);
}

}  // namespace cosem
