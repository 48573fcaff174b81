// HDLC deframer over arbitrary receive buffers: every frame found must survive an
// encode/decode round trip, and the position must always move forward or stop.
#include <cstdlib>

#include "cosem/hdlc.h"

using namespace cosem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t maxInfo = size_t(data[0]) * 8;  // vary the receive limit with the input
  ++data;
  --size;
  size_t pos = 0;
  while (pos < size) {
    const size_t before = pos;
    hdlc::Frame f;
    const DLMS_ERROR_CODE r = hdlc::DecodeFrame(data, size, pos, f, maxInfo);
    if (pos > size) abort();
    if (r == DLMS_ERROR_CODE_FALSE) break;
    if (pos <= before) abort();  // a decoded or refused frame is always consumed
    if (r != DLMS_ERROR_CODE_OK) continue;
    if (f.info.size() > maxInfo) abort();
    std::vector<uint8_t> again;
    if (hdlc::EncodeFrame(f, again) != DLMS_ERROR_CODE_OK) abort();
    size_t p = 0;
    hdlc::Frame g;
    if (hdlc::DecodeFrame(again.data(), again.size(), p, g, maxInfo) != DLMS_ERROR_CODE_OK ||
        p != again.size() || g.info != f.info || g.control != f.control ||
        g.segmented != f.segmented || g.destination != f.destination || g.source != f.source)
      abort();
    hdlc::LinkParameters lp;
    hdlc::ParseParameters(f.info.data(), f.info.size(), lp);
    if (lp.maxInfoTx > hdlc::kMaxInfoLength || lp.windowRx > hdlc::kMaxWindowSize) abort();
  }
  return 0;
}
