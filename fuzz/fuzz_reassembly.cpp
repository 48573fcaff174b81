// Reply gathering of the client over HDLC segments and GET data blocks. The input is a
// list of records [kind][length][payload]; each payload becomes the information field of
// a sound frame from the meter (so the fuzzer gets past the check sequences), or is fed
// raw. The client must never fault, and what it asks for next must build.
#include <cstdlib>

#include "cosem/client.h"

using namespace cosem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Client client;  // client 16, server 1
  const hdlc::Address meter{1, 0, 1};
  const hdlc::Address us = hdlc::Address::Client(16);
  ReplyData reply;
  std::vector<uint8_t> rx;
  uint8_t ns = 0;
  size_t i = 0;
  while (i + 2 <= size) {
    const uint8_t kind = data[i];
    const size_t len = std::min<size_t>(data[i + 1] | (size_t(kind & 0x30) << 4), size - i - 2);
    const uint8_t* payload = data + i + 2;
    i += 2 + len;
    switch (kind & 0x07) {
      case 0:  // raw bytes, as a transport may deliver them
        rx.insert(rx.end(), payload, payload + len);
        break;
      case 1:  // RR acknowledging a segment
        hdlc::EncodeFrame(us, meter, hdlc::MakeRR(ns), nullptr, 0, false, rx);
        break;
      case 2:  // a repeated I-frame
        hdlc::EncodeFrame(us, meter, hdlc::MakeI(uint8_t(ns - 1), 0), payload, len,
                          (kind & 0x08) != 0, rx);
        break;
      default:  // the next I-frame, segmented when bit 3 is set
        hdlc::EncodeFrame(us, meter, hdlc::MakeI(ns++, 0), payload, len, (kind & 0x08) != 0, rx);
        break;
    }
    if (kind & 0x40) continue;  // let several frames arrive in one chunk
    const int rc = client.GetData(rx, reply);
    if (rc == DLMS_ERROR_CODE_FALSE) continue;
    if (rc != DLMS_ERROR_CODE_OK) {
      reply.Clear();
      rx.clear();
      continue;
    }
    if (reply.IsMoreData()) {
      Frame next;
      (void)client.ReceiverReady(reply, next);
      continue;
    }
    Value v;
    (void)Client::GetValue(reply, v);
    (void)reply.GetValue().ToString();
    reply.Clear();
  }
  return 0;
}
