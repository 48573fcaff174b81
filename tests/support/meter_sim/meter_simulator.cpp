#include "tests/support/meter_sim/meter_simulator.h"

#include <algorithm>
#include <utility>

namespace meter_sim {

namespace hdlc = cosem::hdlc;

namespace {

struct FaultName {
  const char* name;
  Fault fault;
};
constexpr FaultName kFaultNames[] = {
    {"drop", Fault::DropReply}, {"lose", Fault::LoseRequest},  {"dm", Fault::Dm},
    {"frmr", Fault::Frmr},      {"rej", Fault::Rej},           {"rnr", Fault::Rnr},
    {"bad-fcs", Fault::BadFcs}, {"oversize", Fault::Oversize}, {"garbage", Fault::Garbage},
    {"delay", Fault::Delay},    {"hold", Fault::Hold},
};

// REJ: RRR P 1001 (IEC 62056-46, 6.4.3); the codec builds only what a client sends.
uint8_t makeRej(uint8_t nr) { return uint8_t(((nr & 7) << 5) | 0x10 | 0x09); }

// FRMR reason bits (ISO/IEC 13239, 5.5.3.4.2): W invalid control, Y information too long.
constexpr uint8_t kFrmrInvalidControl = 0x01, kFrmrTooLong = 0x04;

constexpr size_t kMaxJoinedApdu = 0x10000;  // a client sending endless segments is cut off

}  // namespace

bool parseFault(const std::string& name, Fault& out) {
  for (const auto& f : kFaultNames)
    if (name == f.name) {
      out = f.fault;
      return true;
    }
  return false;
}

MeterSimulator::MeterSimulator(Fixture fixture)
    : server_(std::make_shared<CosemServer>(std::move(fixture))) {}

// The server may have served another link before, so it is released here just as after a
// disconnect.
MeterSimulator::MeterSimulator(std::shared_ptr<CosemServer> server) : server_(std::move(server)) {
  server_->release();
}

// Half a received frame and the held replies are lost with the line, and the client has to send
// SNRM again. Faults still waiting in pending_ stay planned.
void MeterSimulator::dropLine() {
  rx_.clear();
  holding_ = false;
  held_.clear();
  nrm_ = false;
  resetLink();
  server_->release();
}

// Faults wait in a queue, and `skip` counts down only for the one in front. With skip 1 and then
// skip 0 queued, the first frame passes, the second meets the first fault and the third the
// second. A negative skip counts as 0.
void MeterSimulator::inject(Fault fault, int skip, int argument) {
  pending_.push_back({fault, std::max(0, skip), argument});
}

std::vector<Chunk> MeterSimulator::release() {
  holding_ = false;
  return std::exchange(held_, {});
}

bool MeterSimulator::addressedToUs(const hdlc::Frame& f) const {
  const Fixture& fx = server_->fixture();
  const auto& d = f.destination;
  const bool allUpper = d.upper == 0x7F || d.upper == 0x3FFF;
  const bool allLower = d.lower == 0x7F || d.lower == 0x3FFF;
  // Lower address 0: the client gave no physical address (or the one-octet form).
  const bool lowerOk = d.lower == fx.physicalAddress || d.lower == 0 || allLower;
  return (d.upper == fx.logicalAddress || allUpper) && lowerOk && f.source.size == 1 &&
         !f.source.IsBroadcastOrNone();
}

// Both sequence numbers return to 0, and the kept answers go too, so that a frame on the new link
// cannot fetch an answer from the old one. nrm_ and link_ are left to the callers.
void MeterSimulator::resetLink() {
  vs_ = vr_ = 0;
  apdu_.clear();
  segments_.clear();
  lastSent_.clear();
  lastIFrame_.clear();
  lastSilent_ = false;
  oversizeNext_ = false;
}

// Uses the addresses taken from the client's frame, not those of the fixture, so the client sees
// the reply come from the address it called.
Bytes MeterSimulator::frame(uint8_t control, const Bytes& info, bool segmented) {
  Bytes out;
  hdlc::EncodeFrame(client_, self_, control, info.data(), info.size(), segmented, out);
  return out;
}

Bytes MeterSimulator::frmr(uint8_t rejectedControl, uint8_t reason) {
  ++counters_.frmrOut;
  // The second byte carries vr_ in the top three bits and vs_ from bit 1 up: vr_ 3 and vs_ 2 give
  // 0x64.
  return frame(hdlc::kControlFrmr, {rejectedControl, uint8_t((vr_ << 5) | (vs_ << 1)), reason});
}

// segments_ must not be empty. startReply() meets this because the LLC header alone fills a
// segment, and handleRR() tests it. The frame is built with the current vs_ before the number
// moves on modulo 8.
Bytes MeterSimulator::nextSegment() {
  Bytes info = std::move(segments_.front());
  segments_.pop_front();
  const bool more = !segments_.empty();
  if (more) ++counters_.segmentsOut;
  Bytes out = frame(hdlc::MakeI(vs_, vr_), info, more);
  vs_ = (vs_ + 1) & 7;
  lastIFrame_ = out;
  return out;
}

Bytes MeterSimulator::startReply(const Bytes& apdu, bool oversize) {
  // The LLC header stands once before the whole answer and counts towards the first segment. With
  // a limit of 128, an APDU of 300 bytes makes 303 and goes out as 128, 128 and 47. The lower
  // bound of 1 keeps the loop moving; an oversize reply ignores the limit and is one frame.
  Bytes all(std::begin(hdlc::kLlcResponse), std::end(hdlc::kLlcResponse));
  all.insert(all.end(), apdu.begin(), apdu.end());
  segments_.clear();
  const size_t max = oversize ? all.size() : std::max<size_t>(link_.maxInfoTx, 1);
  for (size_t pos = 0; pos < all.size(); pos += max)
    segments_.emplace_back(all.begin() + long(pos), all.begin() + long(std::min(all.size(), pos + max)));
  return nextSegment();
}

std::vector<Bytes> MeterSimulator::handleI(const hdlc::Frame& f) {
  const uint8_t ns = hdlc::SendSequence(f.control);
  // vr_ is the number expected next, so one less modulo 8 marks a repeat: with vr_ 0 that is 7. A
  // request met with silence gets silence again, which lastSilent_ tells apart from having nothing
  // to repeat. Other numbers get FRMR.
  if (ns != vr_) {
    // The client repeats a frame whose answer it missed: the same answer again.
    if (ns == ((vr_ + 7) & 7) && (!lastSent_.empty() || lastSilent_)) {
      ++counters_.repeatsServed;
      return lastSent_;
    }
    return {frmr(f.control, kFrmrInvalidControl)};
  }
  vr_ = (vr_ + 1) & 7;
  segments_.clear();  // a new request ends an answer the client stopped reading
  size_t skip = 0;
  // An empty apdu_ marks the first segment, the only one with an LLC header. Later segments that
  // happen to begin with the same bytes keep them.
  if (apdu_.empty() && f.info.size() >= 3 &&
      std::equal(std::begin(hdlc::kLlcRequest), std::end(hdlc::kLlcRequest), f.info.begin()))
    skip = 3;
  apdu_.insert(apdu_.end(), f.info.begin() + long(skip), f.info.end());
  if (apdu_.size() > kMaxJoinedApdu) {
    apdu_.clear();
    lastSent_ = {frmr(f.control, kFrmrTooLong)};
    return lastSent_;
  }
  if (f.segmented) {
    ++counters_.segmentsIn;
    ++counters_.rrOut;
    // The RR is remembered too, so a repeated segment is acknowledged again and not joined twice.
    lastSent_ = {frame(hdlc::MakeRR(vr_))};
    return lastSent_;
  }
  const Bytes request = std::move(apdu_);
  // A moved-from vector has no promised content, and the test for the first segment relies on
  // apdu_ being empty.
  apdu_.clear();
  const Bytes response = server_->handle(request, uint8_t(client_.upper));
  // An empty response has two meanings: a planned silence, where nothing is sent, or no answer to
  // give, where a plain RR still acknowledges the frame.
  lastSilent_ = response.empty() && server_->takeSilence();
  if (lastSilent_)
    lastSent_.clear();
  else if (response.empty())
    lastSent_ = {frame(hdlc::MakeRR(vr_))};
  else lastSent_ = {startReply(response, oversizeNext_)};
  oversizeNext_ = false;
  return lastSent_;
}

std::vector<Bytes> MeterSimulator::handleRR(const hdlc::Frame& f) {
  ++counters_.rrIn;
  const uint8_t nr = hdlc::ReceiveSequence(f.control);
  // After sending number 2, vs_ is 3. An RR with 3 confirms it and fetches the next segment; one
  // with 2 asks for the same frame again, which is sent byte for byte.
  if (!segments_.empty() && nr == vs_) return {nextSegment()};
  if (!lastIFrame_.empty() && nr == ((vs_ + 7) & 7)) {  // our last I frame was lost
    ++counters_.repeatsServed;
    return {lastIFrame_};
  }
  return {frame(hdlc::MakeRR(vr_))};
}

std::vector<Bytes> MeterSimulator::handle(const hdlc::Frame& f) {
  // While connected the addresses stay as the SNRM set them; before that each frame brings its
  // own, so that even a DM can be addressed.
  if (!nrm_) {
    client_ = f.source;
    self_ = f.destination;
  }
  switch (f.Kind()) {
    case hdlc::FrameKind::SNRM: {
      client_ = f.source;
      self_ = f.destination;
      hdlc::LinkParameters peer;
      // Tested before the link is touched, so an SNRM with unreadable parameters leaves the
      // sequence numbers and limits as they were. A good one restarts a link that is already open.
      if (hdlc::ParseParameters(f.info.data(), f.info.size(), peer) != cosem::DLMS_ERROR_CODE_OK)
        return {frmr(f.control, kFrmrInvalidControl)};
      const Fixture& fx = server_->fixture();
      hdlc::LinkParameters own;
      own.maxInfoTx = fx.maxInfoTx;
      own.maxInfoRx = fx.maxInfoRx;
      link_ = hdlc::Negotiate(peer, own);
      resetLink();
      server_->release();
      nrm_ = true;
      Bytes info;
      hdlc::EncodeParameters(link_, info);
      return {frame(hdlc::kControlUa, info)};
    }
    case hdlc::FrameKind::DISC:
      if (!nrm_) return {frame(hdlc::kControlDm)};
      resetLink();
      server_->release();
      nrm_ = false;
      return {frame(hdlc::kControlUa)};
    case hdlc::FrameKind::I:
      return nrm_ ? handleI(f) : std::vector<Bytes>{frame(hdlc::kControlDm)};
    case hdlc::FrameKind::RR:
      return nrm_ ? handleRR(f) : std::vector<Bytes>{frame(hdlc::kControlDm)};
    case hdlc::FrameKind::RNR:  // the client is busy: wait for its RR
    case hdlc::FrameKind::UI:
      return {};
    default:
      return nrm_ ? std::vector<Bytes>{frmr(f.control, kFrmrInvalidControl)}
                  : std::vector<Bytes>{frame(hdlc::kControlDm)};
  }
}

std::vector<Chunk> MeterSimulator::receive(const uint8_t* data, size_t size) {
  std::vector<Chunk> out;
  // The echo goes out at once, ahead of the replies, even while replies are held.
  if (faults_.echo && size) out.push_back({Bytes(data, data + size), 0});
  rx_.insert(rx_.end(), data, data + size);

  size_t pos = 0;
  for (;;) {
    hdlc::Frame f;
    size_t dropped = 0;
    // Decoded whatever its length field allows (up to 2035 information bytes, above the
    // 2030 of HDLC), so that every frame above our limit still tells whom to answer with FRMR.
    const auto decoded = hdlc::DecodeFrame(rx_.data(), rx_.size(), pos, f, SIZE_MAX, &dropped);
    counters_.droppedIn += int(dropped);
    if (decoded == cosem::DLMS_ERROR_CODE_FRAME_TOO_LONG) continue;
    if (decoded != cosem::DLMS_ERROR_CODE_OK) break;
    if (!addressedToUs(f)) continue;
    // Before a connection nothing has been negotiated, so the fixture's own limit counts.
    const size_t maxInfo = nrm_ ? link_.maxInfoRx : server_->fixture().maxInfoRx;
    const bool tooLong = f.info.size() > maxInfo;
    ++counters_.framesIn;

    // A fault waiting for this frame?
    bool faulty = false;
    Pending fault{Fault::Delay, 0, 0};
    if (!pending_.empty()) {
      if (pending_.front().skip > 0) {
        --pending_.front().skip;
      } else {
        fault = pending_.front();
        pending_.erase(pending_.begin());
        faulty = true;
      }
    }
    auto is = [&](Fault k) { return faulty && fault.fault == k; };

    std::vector<Bytes> replies;
    // The frame vanishes before handle(), so vr_ does not move and the client's repeat is treated
    // as new. DropReply further down acts after handle(), so there the repeat is served from
    // lastSent_.
    if (is(Fault::LoseRequest)) continue;
    if (tooLong) {
      if (!nrm_) {
        client_ = f.source;
        self_ = f.destination;
      }
      // Length goes before the planned faults below, yet a fault due on this frame has already
      // left the queue. The branches from Dm to Rnr answer in place of handle(), so the request is
      // not carried out.
      replies = {frmr(f.control, kFrmrTooLong)};
    } else if (is(Fault::Dm)) {
      replies = {frame(hdlc::kControlDm)};
    } else if (is(Fault::Frmr)) {
      replies = {frmr(f.control, kFrmrInvalidControl)};
    } else if (is(Fault::Rej)) {
      replies = {frame(makeRej(vr_))};
    } else if (is(Fault::Rnr)) {
      replies = {frame(hdlc::MakeRNR(vr_))};
    } else {
      oversizeNext_ = is(Fault::Oversize);
      replies = handle(f);
    }
    // Set before the target is chosen below, so the reply to this very frame is held as well, and
    // later ones until release().
    if (is(Fault::Hold)) holding_ = true;
    if (replies.empty() || faults_.mute || is(Fault::DropReply)) continue;

    Bytes line;
    if (is(Fault::Garbage)) line = faults_.garbage;
    for (size_t i = 0; i < replies.size(); ++i) {
      // Works on a copy, so lastSent_ keeps the intact frame and a repeat brings a correct one.
      Bytes r = replies[i];
      if (i == 0 && is(Fault::BadFcs) && r.size() >= 3) r[r.size() - 2] ^= 0xFF;  // FCS high byte
      line.insert(line.end(), r.begin(), r.end());
    }
    const int firstDelay = faults_.delayMs + (is(Fault::Delay) ? fault.argument : 0);
    // A chunkSize of 0 sends the line in one piece. With 128, a line of 300 bytes leaves as 128,
    // 128 and 44; the first chunk carries the reply delay, the others chunkDelayMs.
    const size_t step = faults_.chunkSize ? faults_.chunkSize : line.size();
    std::vector<Chunk>& to = holding_ ? held_ : out;
    for (size_t p = 0; p < line.size(); p += step) {
      Bytes part(line.begin() + long(p), line.begin() + long(std::min(line.size(), p + step)));
      to.push_back({std::move(part), p == 0 ? firstDelay : faults_.chunkDelayMs});
    }
  }
  // Erased after the loop, because pos indexes into rx_ while it runs. What remains is the start
  // of an unfinished frame, kept for the next call.
  rx_.erase(rx_.begin(), rx_.begin() + long(std::min(pos, rx_.size())));
  return out;
}

}  // namespace meter_sim
