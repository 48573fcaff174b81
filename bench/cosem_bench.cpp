// HDLC encode/decode and decoding a 10,000-row load profile buffer into typed values, beside
// a plain walk of the same bytes that allocates nothing, and the peak memory of one decode.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <new>

#include "cosem/axdr.h"
#include "cosem/hdlc.h"

// Every allocation of the program counted, to give the peak heap of one decode.
namespace {
size_t liveBytes = 0;
size_t peakBytes = 0;
}  // namespace

void* operator new(size_t n) {
  void* p = std::malloc(n + 16);
  if (!p) throw std::bad_alloc();
  *static_cast<size_t*>(p) = n;
  liveBytes += n;
  if (liveBytes > peakBytes) peakBytes = liveBytes;
  return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  char* base = static_cast<char*>(p) - 16;
  liveBytes -= *reinterpret_cast<size_t*>(base);
  std::free(base);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

using namespace cosem;

namespace {

const hdlc::Address kMeter{1, 0x11, 2};
const hdlc::Address kClient = hdlc::Address::Client(0x10);

// 10,000 rows of {date-time as octet-string(12), uint32, uint16, int16, uint32, uint8}:
// 34 bytes a row, about 340 kB, as a meter sends a half-hour profile.
std::vector<uint8_t> ProfileBuffer(size_t rows) {
  std::vector<uint8_t> w = {0x01, 0x82, uint8_t(rows >> 8), uint8_t(rows)};
  w.reserve(4 + rows * 34);
  for (size_t r = 0; r < rows; ++r) {
    const DateTime t = DateTime::FromUnixUtc(int64_t(1700000000 + r * 1800));
    w.insert(w.end(), {0x02, 0x06, 0x09, 0x0C});
    w.insert(w.end(), t.Bytes().begin(), t.Bytes().end());
    const uint32_t e = uint32_t(r * 37);
    w.insert(w.end(), {0x06, uint8_t(e >> 24), uint8_t(e >> 16), uint8_t(e >> 8), uint8_t(e)});
    w.insert(w.end(), {0x12, uint8_t(r >> 8), uint8_t(r)});
    w.insert(w.end(), {0x10, 0xFF, uint8_t(r)});
    w.insert(w.end(), {0x06, 0, 0, uint8_t(r >> 8), uint8_t(r)});
    w.insert(w.end(), {0x11, uint8_t(r)});
  }
  return w;
}

// The bytes of one tagged value walked over, nothing kept: the floor a decoder can reach.
bool Walk(const uint8_t* d, size_t size, size_t& p) {
  if (p >= size) return false;
  const uint8_t tag = d[p++];
  size_t n = 0;
  switch (tag) {
    case 0x00: return true;
    case 0x01:
    case 0x02: {
      size_t count;
      if (!DecodeLength(d, size, p, count)) return false;
      for (size_t i = 0; i < count; ++i)
        if (!Walk(d, size, p)) return false;
      return true;
    }
    case 0x09:
    case 0x0A:
    case 0x0C:
      if (!DecodeLength(d, size, p, n)) return false;
      break;
    case 0x03: case 0x0F: case 0x11: case 0x16: n = 1; break;
    case 0x10: case 0x12: n = 2; break;
    case 0x05: case 0x06: case 0x17: n = 4; break;
    case 0x14: case 0x15: case 0x18: n = 8; break;
    case 0x19: n = 12; break;
    default: return false;
  }
  if (size - p < n) return false;
  p += n;
  return true;
}

// The time zone of the running system, set for one benchmark: decoding must not consult it.
const char* const kZones[] = {"UTC0", "Europe/Moscow", "America/New_York", "Asia/Kathmandu"};
void SetZone(int which) {
  setenv("TZ", kZones[which], 1);
  tzset();
}

void BM_ProfileWalk(benchmark::State& state) {
  const std::vector<uint8_t> wire = ProfileBuffer(10000);
  for (auto _ : state) {
    size_t pos = 0;
    if (!Walk(wire.data(), wire.size(), pos)) state.SkipWithError("walk");
    benchmark::DoNotOptimize(pos);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(wire.size()));
}
BENCHMARK(BM_ProfileWalk)->Unit(benchmark::kMillisecond);

// The decode alone: each result is released outside the timed part.
void BM_ProfileDecode(benchmark::State& state) {
  SetZone(int(state.range(0)));
  const std::vector<uint8_t> wire = ProfileBuffer(10000);
  for (auto _ : state) {
    size_t pos = 0;
    Value v;
    if (DecodeValue(wire.data(), wire.size(), pos, v) != DLMS_ERROR_CODE_OK) state.SkipWithError("decode");
    benchmark::DoNotOptimize(v);
    state.PauseTiming();
    v = Value();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(wire.size()));
  state.SetLabel(kZones[state.range(0)]);
}
BENCHMARK(BM_ProfileDecode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Decode and free with nothing else alive, as the link does (it clears the profile and
// the reply before a new read); the peak heap of one decode against the wire bytes.
void BM_ProfileDecodeFree(benchmark::State& state) {
  SetZone(int(state.range(0)));
  const std::vector<uint8_t> wire = ProfileBuffer(10000);
  for (auto _ : state) {
    size_t pos = 0;
    Value v;
    if (DecodeValue(wire.data(), wire.size(), pos, v) != DLMS_ERROR_CODE_OK) state.SkipWithError("decode");
    benchmark::DoNotOptimize(v);
  }
  const size_t before = liveBytes;
  peakBytes = liveBytes;
  {
    size_t pos = 0;
    Value v;
    DecodeValue(wire.data(), wire.size(), pos, v);
    benchmark::DoNotOptimize(v);
  }
  state.counters["wire_bytes"] = double(wire.size());
  state.counters["peak_heap"] = double(peakBytes - before);
  state.counters["peak_per_wire"] = double(peakBytes - before) / double(wire.size());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(wire.size()));
  state.SetLabel(kZones[state.range(0)]);
}
BENCHMARK(BM_ProfileDecodeFree)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_ProfileEncode(benchmark::State& state) {
  const std::vector<uint8_t> wire = ProfileBuffer(10000);
  size_t pos = 0;
  Value v;
  DecodeValue(wire.data(), wire.size(), pos, v);
  std::vector<uint8_t> out;
  for (auto _ : state) {
    out.clear();
    EncodeValue(v, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(wire.size()));
}
BENCHMARK(BM_ProfileEncode)->Unit(benchmark::kMillisecond);

void BM_HdlcEncode(benchmark::State& state) {
  const std::vector<uint8_t> info(size_t(state.range(0)), 0x5A);
  std::vector<uint8_t> out;
  for (auto _ : state) {
    out.clear();
    hdlc::EncodeFrame(kClient, kMeter, hdlc::MakeI(1, 2), info.data(), info.size(), false, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}
BENCHMARK(BM_HdlcEncode)->Arg(128)->Arg(2030);

// A receive buffer of 256 back-to-back frames, deframed one by one.
void BM_HdlcDecode(benchmark::State& state) {
  const std::vector<uint8_t> info(size_t(state.range(0)), 0x7E);
  std::vector<uint8_t> rx;
  for (int i = 0; i < 256; ++i)
    hdlc::EncodeFrame(kClient, kMeter, hdlc::MakeI(uint8_t(i), 2), info.data(), info.size(), true, rx);
  hdlc::Frame f;
  for (auto _ : state) {
    size_t pos = 0;
    while (hdlc::DecodeFrame(rx.data(), rx.size(), pos, f) == DLMS_ERROR_CODE_OK) {
    }
    benchmark::DoNotOptimize(f.info.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rx.size()));
}
BENCHMARK(BM_HdlcDecode)->Arg(128)->Arg(2030);

}  // namespace
