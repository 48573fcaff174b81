// A-XDR decoder over arbitrary bytes: a decoded value must re-encode to bytes that decode
// to the same encoding again, and text forms and type changes must not fault. The same bytes
// given in two pieces to the decoder of an array cut short: it never takes more than the
// array declares, and of an array that decodes whole it takes the same elements.
#include <cstdlib>
#include <vector>

#include "cosem/axdr.h"

using namespace cosem;

namespace {

void CheckArrayPrefix(const uint8_t* data, size_t size, const Value* whole) {
  ArrayPrefixDecoder d;
  std::vector<Value> items;
  const size_t cut = size / 2;
  // Not an array, or a malformed count: refused once its bytes are there.
  if (d.Take(data, cut, items) != DLMS_ERROR_CODE_OK ||
      d.Take(data, size, items) != DLMS_ERROR_CODE_OK)
    return;
  if (items.size() != d.Taken() || items.size() > d.Declared()) abort();
  // Compared by their encodings: a NaN is not equal to itself.
  if (whole && whole->Type() == DLMS_DATA_TYPE_ARRAY) {
    const ValueItems all = whole->Items();
    if (items.size() != all.size()) abort();
    for (size_t i = 0; i < items.size(); ++i)
      if (EncodeValue(items[i]) != EncodeValue(all[i])) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t pos = 0;
  Value v;
  const bool decoded = DecodeValue(data, size, pos, v) == DLMS_ERROR_CODE_OK;
  CheckArrayPrefix(data, size, decoded ? &v : nullptr);
  if (!decoded) {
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
