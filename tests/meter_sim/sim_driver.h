#pragma once
// Drives a cosem::Client against a meter the way the DLMS link does: each frame of a
// request goes out after the answer to the previous one, more data is asked for with
// ReceiverReady, and an unanswered frame is repeated twice. The meter is the simulator
// in-process (reply chunks reach the client one by one, delays are not waited for) or
// any QIODevice (a socket or serial port to meter-sim).
#include <QIODevice>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "cosem/client.h"
#include "tests/support/meter_sim/meter_simulator.h"

namespace meter_sim {

class SimDriver {
 public:
  static constexpr int kNoAnswer = -100;  // the meter stayed silent through the repeats

  // In-process, against `sim`.
  explicit SimDriver(MeterSimulator& sim, int clientAddress = 16, const std::string& password = {});
  // Over a device to a meter with this server address; a wait for an answer gives up
  // after `timeoutMs`.
  SimDriver(QIODevice& device, int timeoutMs, int clientAddress, const std::string& password, int physicalAddress);

  cosem::Client& client() { return client_; }

  // Sends the frames in turn and gathers the reply to the last; the GetData result.
  int transact(const cosem::Frames& frames, cosem::ReplyData& reply);
  // SNRM/UA, AARQ/AARE and for HIGH the passes 3 and 4; 0 or the first error.
  int associate();
  // GET of one attribute; the value in `out`.
  int read(cosem::Object& object, int attribute, cosem::Value& out);
  // GET of one attribute, stored into the object (UpdateValue).
  int update(cosem::Object& object, int attribute);
  int write(cosem::Object& object, int attribute, const cosem::Value& value, cosem::ReplyData& reply);
  // ACTION; the result code (0 success).
  int call(cosem::Object& object, int method, const cosem::Value& parameter);
  // A command through the maker's tunnel (Data 0.0.96.1.254.255 attribute 2); the answer
  // that follows the SET result (empty for none) or the result code.
  int tunnel(const Bytes& command, Bytes& answer);
  // Rows by entry into the profile's buffer (ReadRowsByEntry, the GET, UpdateValue).
  int readRows(cosem::ProfileGeneric& profile, uint32_t index, uint32_t count);
  int disconnect();

  // Every byte string sent to the meter and every chunk received, in order.
  std::vector<Bytes> sent;
  std::vector<Bytes> received;
  int repeats = 0;  // frames sent again after no answer

 private:
  void setUp(int clientAddress, const std::string& password, int logical, int physical);
  void send(const Bytes& frame);
  // The next chunk from the meter; false when none comes.
  bool next(Bytes& chunk);

  MeterSimulator* sim_ = nullptr;
  QIODevice* device_ = nullptr;
  int timeoutMs_ = 0;
  std::deque<Bytes> pending_;  // in-process chunks not yet taken
  cosem::Client client_;
  std::vector<uint8_t> rx_;
};

// The object of a class and logical name, made by the client's factory.
std::unique_ptr<cosem::Object> makeObject(int classId, const std::string& ln);
// What the meter holds in an attribute now (null-data when it holds nothing).
cosem::Value stored(const MeterSimulator& sim, int classId, const std::string& ln, int index);

}  // namespace meter_sim
