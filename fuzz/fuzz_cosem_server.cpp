// The simulator's request handling (CosemServer) over arbitrary APDUs: nothing it is sent
// may crash it, and every answer stays within what a meter could send.
// Input: one byte choosing the association made first (0 none, 1 public, 2 LOW, 3 HIGH,
// which leaves pass 3 to the input), then APDUs, each after a two-byte length.
#include <cstdlib>
#include <string>

#include "tests/support/meter_sim/cosem_server.h"

using namespace meter_sim;

namespace {

const Fixture& fixture() {
  static const Fixture fx = [] {
    Fixture f;
    std::string error;
    if (!Fixture::load(METER_SIM_FIXTURE_DIR "/maker-7.8.fixture", f, error)) abort();
    return f;
  }();
  return fx;
}

// AARQ for logical names with the given mechanism and calling authentication value.
Bytes aarq(uint8_t mechanism, const std::string& secret) {
  Bytes body{0xA1, 0x09, 0x06, 0x07, 0x60, 0x85, 0x74, 0x05, 0x08, 0x01, 0x01};
  if (mechanism) {
    body.insert(body.end(), {0x8A, 0x02, 0x07, 0x80, 0x8B, 0x07, 0x60, 0x85, 0x74, 0x05, 0x08, 0x02,
                             mechanism});
    body.insert(body.end(), {0xAC, uint8_t(secret.size() + 2), 0x80, uint8_t(secret.size())});
    body.insert(body.end(), secret.begin(), secret.end());
  }
  body.insert(body.end(), {0xBE, 0x10, 0x04, 0x0E, 0x01, 0x00, 0x00, 0x00, 0x06, 0x5F, 0x1F, 0x04,
                           0x00, 0x00, 0x38, 0x1D, 0xFF, 0xFF});
  Bytes out{0x60, uint8_t(body.size())};
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  CosemServer server(fixture());
  const uint8_t level = data[0] & 3;
  static const uint8_t kClients[] = {16, 16, 32, 48};
  const uint8_t client = kClients[level];
  if (level == 1) server.handle(aarq(0, ""), client);
  if (level == 2) server.handle(aarq(1, "12345678"), client);
  if (level == 3) server.handle(aarq(2, "ABCDEFGH"), client);
  size_t pos = 1;
  while (pos + 2 <= size) {
    const size_t n = std::min(size - pos - 2, size_t(data[pos]) << 8 | data[pos + 1]);
    pos += 2;
    const Bytes apdu(data + pos, data + pos + n);
    pos += n;
    const Bytes answer = server.handle(apdu, client);
    // A GET answer or block (an object list too) stays within the PDU size; a tunnel
    // answer is at most 2048 bytes behind its SET result.
    if (answer.size() > std::max<size_t>(fixture().pduSize, Fixture::kMaxTunnelAnswer + 8)) abort();
  }
  return 0;
}
