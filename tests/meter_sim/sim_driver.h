#pragma once
// Drives a cosem::Client against the simulated meter in-process, the way the DLMS link
// does: each frame of a request goes out after the answer to the previous one, more
// data is asked for with ReceiverReady, and an unanswered frame is repeated twice.
// Reply chunks reach the client one by one (short reads), delays are not waited for.
#include <memory>
#include <string>
#include <vector>

#include "cosem/client.h"
#include "tests/support/meter_sim/meter_simulator.h"

namespace meter_sim {

class SimDriver {
 public:
  static constexpr int kNoAnswer = -100;  // the meter stayed silent through the repeats

  explicit SimDriver(MeterSimulator& sim, int clientAddress = 16, const std::string& password = {});

  cosem::Client& client() { return client_; }
  MeterSimulator& sim() { return sim_; }

  // Sends the frames in turn and gathers the reply to the last; the GetData result.
  int transact(const cosem::Frames& frames, cosem::ReplyData& reply);
  // SNRM/UA, AARQ/AARE and for HIGH the passes 3 and 4; 0 or the first error.
  int associate();
  // GET of one attribute; the value in `out`.
  int read(cosem::Object& object, int attribute, cosem::Value& out);
  int write(cosem::Object& object, int attribute, const cosem::Value& value, cosem::ReplyData& reply);
  int disconnect();

  // Every byte string sent to the meter and every chunk received, in order.
  std::vector<Bytes> sent;
  std::vector<Bytes> received;
  // Also what each transact() saw as bytes of the final reply frame(s).
  int repeats = 0;

 private:
  MeterSimulator& sim_;
  cosem::Client client_;
  std::vector<uint8_t> rx_;
};

// The object of a class and logical name, made by the client's factory.
std::unique_ptr<cosem::Object> makeObject(int classId, const std::string& ln);

}  // namespace meter_sim
