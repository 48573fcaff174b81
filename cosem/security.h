#pragma once
// Cryptographic pieces of the association and of key transfer, all on OpenSSL.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cosem/enums.h"

namespace cosem {
namespace security {

constexpr size_t kAesBlockSize = 16;
constexpr size_t kChallengeSize = 16;  // our CtoS (IEC 62056-5-3 allows 8..64)

// AES-128-ECB over whole blocks. Invalid parameter for a key that is not 16 bytes or
// input that is not a multiple of 16; crypto failure when OpenSSL fails.
DLMS_ERROR_CODE Aes128EcbEncrypt(const std::vector<uint8_t>& key, const std::vector<uint8_t>& in,
                                 std::vector<uint8_t>& out);
DLMS_ERROR_CODE Aes128EcbDecrypt(const std::vector<uint8_t>& key, const std::vector<uint8_t>& in,
                                 std::vector<uint8_t>& out);

// HLS mechanism 2 f(x) (IEC 62056-5-3, 5.2.2.2; the algorithm of mechanism 2 is left to the
// maker): AES-128-ECB of x zero-padded to a multiple of 16, keyed by the secret
// zero-padded to 16 bytes. Invalid parameter for an empty secret or one above 16 bytes.
DLMS_ERROR_CODE HlsMechanism2(const std::vector<uint8_t>& secret,
                              const std::vector<uint8_t>& challenge, std::vector<uint8_t>& out);

// RFC 3394 AES key wrap with a 16-byte KEK; the key is a multiple of 8 bytes, at least
// 16. The result is 8 bytes longer. Invalid parameter otherwise.
DLMS_ERROR_CODE AesKeyWrap(const std::vector<uint8_t>& kek, const std::vector<uint8_t>& key,
                           std::vector<uint8_t>& wrapped);
// The reverse; authentication failure when the integrity check value does not match.
DLMS_ERROR_CODE AesKeyUnwrap(const std::vector<uint8_t>& kek, const std::vector<uint8_t>& wrapped,
                             std::vector<uint8_t>& key);

// `n` bytes from the operating system's random source (through RAND_bytes).
DLMS_ERROR_CODE RandomBytes(size_t n, std::vector<uint8_t>& out);
// A fresh 16-byte challenge.
inline DLMS_ERROR_CODE MakeChallenge(std::vector<uint8_t>& out) {
  return RandomBytes(kChallengeSize, out);
}

// Equality that takes the same time wherever the first difference is (sizes are not secret).
bool ConstantTimeEqual(const uint8_t* a, size_t an, const uint8_t* b, size_t bn);
inline bool ConstantTimeEqual(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  return ConstantTimeEqual(a.data(), a.size(), b.data(), b.size());
}

}  // namespace security
}  // namespace cosem
