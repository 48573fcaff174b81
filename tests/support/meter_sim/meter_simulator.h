#pragma once
// A simulated DLMS/COSEM meter behind an HDLC link (IEC 62056-46): bytes from the client
// in, chunks of reply bytes out, each with the delay to wait before it goes on the line.
// No threads, no timers, no Qt: the caller (SimPipe, the meter-sim program) plays the line.
//
// The link: SNRM/UA with parameter negotiation, DISC/UA, DM when disconnected, I frames
// with N(S)/N(R), received segments acknowledged by RR, long replies sent in segments
// (one per RR), a repeated frame answered with the same bytes again, FRMR for a frame
// above the negotiated length (and for any frame above the 2030 bytes HDLC allows that the
// length field can still carry). Faults on demand: delays, lost frames, split chunks, DM,
// FRMR, REJ, RNR, a bad FCS, an oversized frame, garbage, echoes.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "cosem/hdlc.h"
#include "tests/support/meter_sim/cosem_server.h"
#include "tests/support/meter_sim/fixture.h"

namespace meter_sim {

struct Chunk {
  Bytes bytes;
  int delayMs = 0;  // wait this long after the previous chunk (or the request) before sending
};

enum class Fault {
  DropReply,    // the frame is handled, its reply lost on the line
  LoseRequest,  // the frame is lost before the meter
  Dm,           // answer DM instead
  Frmr,         // answer FRMR instead
  Rej,          // answer REJ instead
  Rnr,          // answer RNR instead
  BadFcs,       // the reply's first frame has a broken FCS
  Oversize,     // the reply goes in one frame, above the negotiated length
  Garbage,      // noise in front of the reply
  Delay,        // the reply waits `argument` ms
  Hold,         // the reply and every later one are kept back, in order, until release()
};

// Parses "drop", "lose", "dm", "frmr", "rej", "rnr", "bad-fcs", "oversize", "garbage", "delay",
// "hold".
bool parseFault(const std::string& name, Fault& out);

// Faults that hold for every reply.
struct LineFaults {
  int delayMs = 0;          // before every reply
  size_t chunkSize = 0;     // a reply is cut into chunks of this many bytes (0: whole)
  int chunkDelayMs = 0;     // between those chunks
  bool echo = false;        // every received chunk comes back first, as from an optical head
  bool mute = false;        // no answers at all
  Bytes garbage{0x00, 0x55, 0x7E, 0xA0, 0x7E};  // the noise of Fault::Garbage
};

class MeterSimulator {
 public:
  explicit MeterSimulator(Fixture fixture);
  // A new line to a meter that keeps what it holds: values written, calendars activated,
  // passwords changed, the trace (the --keep-state switch). The association ends.
  explicit MeterSimulator(std::shared_ptr<CosemServer> server);

  // Bytes from the client; returns what the meter sends back.
  std::vector<Chunk> receive(const uint8_t* data, size_t size);
  std::vector<Chunk> receive(const Bytes& data) { return receive(data.data(), data.size()); }

  LineFaults& faults() { return faults_; }
  // A fault for the reply to a later frame: the next one that gets an answer after
  // `skip` others did.
  void inject(Fault fault, int skip = 0, int argument = 0);
  // Ends a Fault::Hold: the replies kept back, in the order they were made (a late answer,
  // and the answers to the client's repeats of it), then every reply goes out again as made.
  std::vector<Chunk> release();

  CosemServer& server() { return *server_; }
  const CosemServer& server() const { return *server_; }
  // What the meter took and answered, one entry per request (CosemServer::trace).
  const std::vector<CosemServer::TraceEntry>& trace() const { return server_->trace(); }
  // The meter behind this line, for another MeterSimulator to share.
  std::shared_ptr<CosemServer> sharedServer() const { return server_; }
  // The line drops (a cable pulled, a modem hanging up): the link and the association end,
  // what the meter holds stays.
  void dropLine();

  bool connected() const { return nrm_; }
  // Negotiated limits in the meter's view (valid once connected).
  const cosem::hdlc::LinkParameters& link() const { return link_; }

  struct Counters {
    int framesIn = 0;       // sound frames addressed to us
    int segmentsIn = 0;     // I frames with the segmentation bit
    int rrIn = 0;
    int rrOut = 0;          // RRs that acknowledged a received segment
    int segmentsOut = 0;    // I frames sent with the segmentation bit
    int repeatsServed = 0;  // repeated frames answered with the previous reply
    int frmrOut = 0;
    int droppedIn = 0;      // frames with a bad HCS/FCS or a broken format
  };
  const Counters& counters() const { return counters_; }

 private:
  struct Pending {
    Fault fault;
    int skip;
    int argument;
  };

  // Frames answering one received frame (before faults).
  std::vector<Bytes> handle(const cosem::hdlc::Frame& f);
  std::vector<Bytes> handleI(const cosem::hdlc::Frame& f);
  std::vector<Bytes> handleRR(const cosem::hdlc::Frame& f);
  Bytes frame(uint8_t control, const Bytes& info = {}, bool segmented = false);
  Bytes frmr(uint8_t rejectedControl, uint8_t reason);
  // Queues the APDU's segments and returns the first.
  Bytes startReply(const Bytes& apdu, bool oversize);
  Bytes nextSegment();
  bool addressedToUs(const cosem::hdlc::Frame& f) const;
  void resetLink();

  std::shared_ptr<CosemServer> server_;
  LineFaults faults_;
  std::vector<Pending> pending_;
  Counters counters_;

  Bytes rx_;            // bytes not yet making a frame
  bool nrm_ = false;    // normal response mode (connected)
  cosem::hdlc::LinkParameters link_;
  uint8_t vs_ = 0, vr_ = 0;
  cosem::hdlc::Address client_, self_;  // reply addresses, as the client wrote them
  Bytes apdu_;                          // segments received so far
  std::deque<Bytes> segments_;          // information fields still to send
  std::vector<Bytes> lastSent_;         // the previous reply, for a repeated frame
  Bytes lastIFrame_;                    // the previous I frame, for a repeated RR
  bool oversizeNext_ = false;
  bool lastSilent_ = false;  // the previous request got no answer on purpose
  bool holding_ = false;
  std::vector<Chunk> held_;
};

}  // namespace meter_sim
