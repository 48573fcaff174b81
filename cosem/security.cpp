/*
 * Runs AES-128 in ECB mode through OpenSSL and builds on it a zero-padded challenge transform and
 * the RFC 3394 key wrap and unwrap, beside random bytes and a constant-time comparison. One-shot
 * calls pass through Ecb, while wrap and unwrap keep one Aes128 for the many single blocks of
 * their rounds. Results are built in a local vector and handed over at the end, so a failed call
 * leaves the caller's output as it was.
 */
#include "cosem/security.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <memory>

namespace cosem {
namespace security {
namespace {

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

// One AES-128-ECB context for many blocks (no padding: callers give whole blocks).
class Aes128 {
 public:
  // The key must point at 16 bytes; the callers check that first. A failed allocation or setup
  // leaves ok_ false, and the short circuit keeps a null context away from the later calls.
  Aes128(const uint8_t* key, bool encrypt) : ctx_(EVP_CIPHER_CTX_new()) {
    ok_ = ctx_ && EVP_CipherInit_ex(ctx_.get(), EVP_aes_128_ecb(), nullptr, key, nullptr,
                                    encrypt ? 1 : 0) == 1 &&
          EVP_CIPHER_CTX_set_padding(ctx_.get(), 0) == 1;
  }
  bool Ok() const { return ok_; }
  bool Run(const uint8_t* in, size_t n, uint8_t* out) {
    int len = 0;
    // Without padding, whole blocks come out of the update itself, so no final call is needed and
    // the length must match. The wrap loops pass the same buffer as input and output.
    return ok_ && EVP_CipherUpdate(ctx_.get(), out, &len, in, int(n)) == 1 && size_t(len) == n;
  }

 private:
  Ctx ctx_;
  bool ok_ = false;
};

DLMS_ERROR_CODE Ecb(const std::vector<uint8_t>& key, const std::vector<uint8_t>& in,
                    std::vector<uint8_t>& out, bool encrypt) {
  if (key.size() != 16 || in.size() % kAesBlockSize != 0) return DLMS_ERROR_CODE_INVALID_PARAMETER;
  Aes128 aes(key.data(), encrypt);
  std::vector<uint8_t> result(in.size());
  // Empty input skips the cipher and gives an empty result with OK.
  if (!in.empty() && !aes.Run(in.data(), in.size(), result.data()))
    return DLMS_ERROR_CODE_CRYPTO_FAILURE;
  out.swap(result);
  return DLMS_ERROR_CODE_OK;
}

// RFC 3394 2.2.3.1 default initial value.
const uint8_t kWrapIv[8] = {0xA6, 0xA6, 0xA6, 0xA6, 0xA6, 0xA6, 0xA6, 0xA6};

// `keySize` is the length of the bare key, without the 8-byte check value: 16 and 24 pass, 8 is
// too short and 20 is not a multiple of 8.
bool WrapSizesOk(const std::vector<uint8_t>& kek, size_t keySize) {
  return kek.size() == 16 && keySize >= 16 && keySize % 8 == 0;
}

}  // namespace

DLMS_ERROR_CODE Aes128EcbEncrypt(const std::vector<uint8_t>& key, const std::vector<uint8_t>& in,
                                 std::vector<uint8_t>& out) {
  return Ecb(key, in, out, true);
}

DLMS_ERROR_CODE Aes128EcbDecrypt(const std::vector<uint8_t>& key, const std::vector<uint8_t>& in,
                                 std::vector<uint8_t>& out) {
  return Ecb(key, in, out, false);
}

DLMS_ERROR_CODE HlsMechanism2(const std::vector<uint8_t>& secret,
                              const std::vector<uint8_t>& challenge, std::vector<uint8_t>& out) {
  if (secret.empty() || secret.size() > 16) return DLMS_ERROR_CODE_INVALID_PARAMETER;
  std::vector<uint8_t> key(secret);
  key.resize(16, 0);
  std::vector<uint8_t> x(challenge);
  // Rounds up to whole blocks: 17 bytes give (17 + 15) / 16 * 16 = 32, 16 stay 16, and an empty
  // challenge stays empty.
  x.resize((x.size() + kAesBlockSize - 1) / kAesBlockSize * kAesBlockSize, 0);
  DLMS_ERROR_CODE r = Ecb(key, x, out, true);
  // The padded copy of the secret is wiped whether or not the encryption succeeded.
  OPENSSL_cleanse(key.data(), key.size());
  return r;
}

// RFC 3394 2.2.1, index-based form.
DLMS_ERROR_CODE AesKeyWrap(const std::vector<uint8_t>& kek, const std::vector<uint8_t>& key,
                           std::vector<uint8_t>& wrapped) {
  if (!WrapSizesOk(kek, key.size())) return DLMS_ERROR_CODE_INVALID_PARAMETER;
  const size_t n = key.size() / 8;
  // The first 8 bytes are the running check value; the key's 8-byte parts follow, so part `i`,
  // counted from 1, sits at offset 8 * i.
  std::vector<uint8_t> r(8 + key.size());
  std::memcpy(r.data(), kWrapIv, 8);
  std::memcpy(r.data() + 8, key.data(), key.size());
  Aes128 aes(kek.data(), true);
  uint8_t b[16];
  for (size_t j = 0; j < 6; ++j) {
    for (size_t i = 1; i <= n; ++i) {
      std::memcpy(b, r.data(), 8);
      std::memcpy(b + 8, r.data() + 8 * i, 8);
      if (!aes.Run(b, 16, b)) return DLMS_ERROR_CODE_CRYPTO_FAILURE;
      // The step number runs from 1 to 6 * n, so 1 to 12 for a 16-byte key. It is XORed in
      // big-endian order, its lowest byte into b[7].
      uint64_t t = uint64_t(n * j + i);
      for (int k = 7; k >= 0; --k, t >>= 8) b[k] ^= uint8_t(t);
      std::memcpy(r.data(), b, 8);
      std::memcpy(r.data() + 8 * i, b + 8, 8);
    }
  }
  OPENSSL_cleanse(b, sizeof b);
  wrapped.swap(r);
  return DLMS_ERROR_CODE_OK;
}

// RFC 3394 2.2.2.
DLMS_ERROR_CODE AesKeyUnwrap(const std::vector<uint8_t>& kek, const std::vector<uint8_t>& wrapped,
                             std::vector<uint8_t>& key) {
  // The first test keeps the unsigned subtraction from wrapping round. The shortest input accepted
  // is 24 bytes.
  if (wrapped.size() < 8 || !WrapSizesOk(kek, wrapped.size() - 8))
    return DLMS_ERROR_CODE_INVALID_PARAMETER;
  const size_t n = wrapped.size() / 8 - 1;
  std::vector<uint8_t> r(wrapped);
  Aes128 aes(kek.data(), false);
  uint8_t b[16];
  // Undoes the wrap steps in reverse, 12 down to 1 for a 16-byte key. The decrement sits in the
  // test because an unsigned `j` cannot go below 0.
  for (size_t j = 6; j-- > 0;) {
    for (size_t i = n; i >= 1; --i) {
      std::memcpy(b, r.data(), 8);
      uint64_t t = uint64_t(n * j + i);
      // The step number comes off before the decryption, since wrapping put it on after the
      // encryption.
      for (int k = 7; k >= 0; --k, t >>= 8) b[k] ^= uint8_t(t);
      std::memcpy(b + 8, r.data() + 8 * i, 8);
      if (!aes.Run(b, 16, b)) return DLMS_ERROR_CODE_CRYPTO_FAILURE;
      std::memcpy(r.data(), b, 8);
      std::memcpy(r.data() + 8 * i, b + 8, 8);
    }
  }
  OPENSSL_cleanse(b, sizeof b);
  if (CRYPTO_memcmp(r.data(), kWrapIv, 8) != 0) {
    // On a mismatch the unwrapped bytes are wiped and `key` is not touched.
    OPENSSL_cleanse(r.data(), r.size());
    return DLMS_ERROR_CODE_AUTHENTICATION_FAILURE;
  }
  key.assign(r.begin() + 8, r.end());
  OPENSSL_cleanse(r.data(), r.size());
  return DLMS_ERROR_CODE_OK;
}

DLMS_ERROR_CODE RandomBytes(size_t n, std::vector<uint8_t>& out) {
  std::vector<uint8_t> bytes(n);
  if (n && RAND_bytes(bytes.data(), int(n)) != 1) return DLMS_ERROR_CODE_CRYPTO_FAILURE;
  out.swap(bytes);
  return DLMS_ERROR_CODE_OK;
}

bool ConstantTimeEqual(const uint8_t* a, size_t an, const uint8_t* b, size_t bn) {
  if (an != bn) return false;
  // Empty ranges are equal without a look at the pointers, which may be null for an empty vector.
  return an == 0 || CRYPTO_memcmp(a, b, an) == 0;
}

}  // namespace security
}  // namespace cosem
