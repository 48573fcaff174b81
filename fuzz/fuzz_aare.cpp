// AARE and xDLMS response header parsers over arbitrary bytes: whatever they accept must
// lie inside the input.
#include <cstdlib>

#include "cosem/apdu.h"

using namespace cosem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  apdu::Aare aare;
  if (apdu::DecodeAare(data, size, aare) == DLMS_ERROR_CODE_OK &&
      aare.respondingAuthenticationValue.size() > size)
    abort();
  apdu::Aare initiate;
  (void)apdu::DecodeInitiateResponse(data, size, initiate);
  apdu::Response r;
  if (apdu::DecodeResponse(data, size, r) == DLMS_ERROR_CODE_OK) {
    if (r.dataOffset > size) abort();
    if (r.rawBlock && (r.dataSize > size || r.dataOffset + r.dataSize > size)) abort();
  }
  return 0;
}
