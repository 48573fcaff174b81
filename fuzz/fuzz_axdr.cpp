// A-XDR decoder over arbitrary bytes: a decoded value must re-encode to bytes that decode
// to the same encoding again, and text forms and type changes must not fault.
#include <cstdlib>

#include "cosem/axdr.h"

using namespace cosem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t pos = 0;
  Value v;
  if (DecodeValue(data, size, pos, v) != DLMS_ERROR_CODE_OK) {
    if (pos != 0) abort();  // a refusal consumes nothing
    return 0;
  }
  if (pos == 0 || pos > size) abort();
  const std::vector<uint8_t> once = EncodeValue(v);
  size_t p = 0;
  Value w;
  if (DecodeValue(once.data(), once.size(), p, w) != DLMS_ERROR_CODE_OK || p != once.size())
    abort();
  if (EncodeValue(w) != once) abort();
  (void)v.ToString();
  DateTime dt;
  int64_t t;
  if (v.GetDateTime(dt)) (void)dt.ToUnixUtc(t);
  if (size > pos) {
    Value c = v;
    c.ChangeType(DLMS_DATA_TYPE(data[pos]));
    (void)EncodeValue(c);
  }
  return 0;
}
