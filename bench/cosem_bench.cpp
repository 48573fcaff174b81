// HDLC encode/decode and decoding a 10,000-row load profile buffer into typed values.
#include <benchmark/benchmark.h>

#include "cosem/axdr.h"
#include "cosem/hdlc.h"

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

// Steady state of a program that keeps the last result until the next one is decoded:
// each iteration decodes one buffer and frees the previous result. The decoded tree is
// about 2.4 MB; with glibc's default trim threshold the freed tree at the heap top goes
// back to the system (brk) and the next decode faults those pages in again, which is most
// of the gap to the decode itself: GLIBC_TUNABLES=glibc.malloc.trim_threshold=67108864
// shows the decode and free alone.
void BM_ProfileDecode(benchmark::State& state) {
  const std::vector<uint8_t> wire = ProfileBuffer(size_t(state.range(0)));
  Value kept;
  for (auto _ : state) {
    size_t pos = 0;
    Value v;
    if (DecodeValue(wire.data(), wire.size(), pos, v) != DLMS_ERROR_CODE_OK) state.SkipWithError("decode");
    kept = std::move(v);
    benchmark::DoNotOptimize(kept);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(wire.size()));
  state.counters["bytes"] = double(wire.size());
}
BENCHMARK(BM_ProfileDecode)->Arg(10000)->Unit(benchmark::kMillisecond);

// Decode and free with nothing else alive, as the link does (it clears the profile and
// the reply before a new read). Whether glibc trims the heap between iterations depends
// on its dynamic thresholds, so this swings between the pure decode and the trimmed case.
void BM_ProfileDecodeFreshHeap(benchmark::State& state) {
  const std::vector<uint8_t> wire = ProfileBuffer(size_t(state.range(0)));
  for (auto _ : state) {
    size_t pos = 0;
    Value v;
    if (DecodeValue(wire.data(), wire.size(), pos, v) != DLMS_ERROR_CODE_OK) state.SkipWithError("decode");
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(wire.size()));
}
BENCHMARK(BM_ProfileDecodeFreshHeap)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ProfileEncode(benchmark::State& state) {
  const std::vector<uint8_t> wire = ProfileBuffer(size_t(state.range(0)));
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
BENCHMARK(BM_ProfileEncode)->Arg(10000)->Unit(benchmark::kMillisecond);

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
