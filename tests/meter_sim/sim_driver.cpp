/*
 * Turns each client operation into frames, exchanges them with a meter and hands the decoded reply
 * back. The request methods share one path: the client builds the frames, transact sends them and
 * pulls in chunks until the client reports a complete reply, and a nonzero code ends the operation
 * at once. Only send and next know whether the meter is the in-process simulator or a device, so
 * the rest behaves alike for both. Bytes gathered for an unfinished reply stay in a member buffer
 * between chunks.
 */
#include "tests/meter_sim/sim_driver.h"

namespace meter_sim {

// Both server addresses come from the simulator's own fixture, so the client addresses the meter
// being simulated.
SimDriver::SimDriver(MeterSimulator& sim, int clientAddress, const std::string& password) : sim_(&sim) {
  const Fixture& fx = sim.server().fixture();
  setUp(clientAddress, password, fx.logicalAddress, fx.physicalAddress);
}

SimDriver::SimDriver(QIODevice& device, int timeoutMs, int clientAddress, const std::string& password,
                     int physicalAddress)
    : device_(&device), timeoutMs_(timeoutMs) {
  setUp(clientAddress, password, 1, physicalAddress);
}

void SimDriver::setUp(int clientAddress, const std::string& password, int logical, int physical) {
  client_.SetClientAddress(clientAddress);
  // The client address alone picks the authentication level: 32 gives LOW, 48 gives HIGH, and
  // others, such as the default 16, give NONE. The password is set in all cases.
  client_.SetAuthentication(clientAddress == 32   ? cosem::DLMS_AUTHENTICATION_LOW
                            : clientAddress == 48 ? cosem::DLMS_AUTHENTICATION_HIGH
                                                  : cosem::DLMS_AUTHENTICATION_NONE);
  client_.SetPassword(Bytes(password.begin(), password.end()));
  client_.SetServerAddress(cosem::Client::GetServerAddress(logical, physical));
}

void SimDriver::send(const Bytes& frame) {
  sent.push_back(frame);
  if (sim_) {
    // The simulator answers within this call, so its chunks are queued for next; an empty result
    // later counts as silence.
    for (Chunk& c : sim_->receive(frame)) pending_.push_back(std::move(c.bytes));
    return;
  }
  device_->write(reinterpret_cast<const char*>(frame.data()), qint64(frame.size()));
  // Waits until the write buffer is empty or a wait fails; no error is returned from here.
  while (device_->bytesToWrite() > 0 && device_->waitForBytesWritten(timeoutMs_)) {
  }
}

bool SimDriver::next(Bytes& chunk) {
  if (sim_) {
    if (pending_.empty()) return false;
    chunk = std::move(pending_.front());
    pending_.pop_front();
  } else {
    // Buffered bytes are checked first because waitForReadyRead waits for new data and could time
    // out with an answer already there.
    if (device_->bytesAvailable() == 0 && !device_->waitForReadyRead(timeoutMs_)) return false;
    const QByteArray b = device_->readAll();
    chunk.assign(b.begin(), b.end());
  }
  received.push_back(chunk);
  return true;
}

int SimDriver::transact(const cosem::Frames& frames, cosem::ReplyData& reply) {
  reply.Clear();
  for (size_t i = 0; i < frames.size(); ++i) {
    // Drops the previous frame's reply, so the caller gets only the last one.
    if (i) reply.Clear();
    Bytes out = frames[i];
    int rc = cosem::DLMS_ERROR_CODE_FALSE;
    for (int attempt = 0;; ++attempt) {
      send(out);
      rc = cosem::DLMS_ERROR_CODE_FALSE;
      Bytes chunk;
      // DLMS_ERROR_CODE_FALSE means the reply is still incomplete, so chunks are added to rx_ and
      // the whole buffer is parsed again.
      while (rc == cosem::DLMS_ERROR_CODE_FALSE && next(chunk)) {
        rx_.insert(rx_.end(), chunk.begin(), chunk.end());
        rc = client_.GetData(rx_, reply);
        if (rc != cosem::DLMS_ERROR_CODE_OK && rc != cosem::DLMS_ERROR_CODE_FALSE) {
          // Leftovers of a failed exchange must not be parsed as the answer to the next request.
          rx_.clear();
          pending_.clear();
          return rc;
        }
      }
      if (rc == cosem::DLMS_ERROR_CODE_FALSE) {
        // Attempts 0, 1 and 2 make three sends; the third silence returns before repeats is
        // raised, so a dead meter adds 2 to it.
        if (attempt == 2) return kNoAnswer;
        ++repeats;
        continue;  // the answer timer ran out: the same bytes again
      }
      if (!reply.IsMoreData()) break;
      cosem::Frame follow;
      if (const int r = client_.ReceiverReady(reply, follow)) return r;
      out = follow;
      // The loop's increment turns this into 0, giving each follow-up frame its own three tries.
      attempt = -1;
    }
  }
  return cosem::DLMS_ERROR_CODE_OK;
}

int SimDriver::associate() {
  cosem::Frames frames;
  cosem::ReplyData reply;
  if (int rc = client_.SNRMRequest(frames)) return rc;
  if (int rc = transact(frames, reply)) return rc;
  if (int rc = client_.ParseUAResponse(reply)) return rc;
  // As the link does after the UA.
  client_.SetMaxInfoTX(110);
  client_.SetMaxInfoRX(110);
  frames.clear();
  if (int rc = client_.AARQRequest(frames)) return rc;
  if (int rc = transact(frames, reply)) return rc;
  if (int rc = client_.ParseAAREResponse(reply)) return rc;
  // NONE and LOW are finished after the AARE; HIGH needs one more exchange.
  if (client_.GetAuthentication() != cosem::DLMS_AUTHENTICATION_HIGH) return 0;
  frames.clear();
  if (int rc = client_.GetApplicationAssociationRequest(frames)) return rc;
  if (int rc = transact(frames, reply)) return rc;
  return client_.ParseApplicationAssociationResponse(reply);
}

int SimDriver::read(cosem::Object& object, int attribute, cosem::Value& out) {
  cosem::Frames frames;
  cosem::ReplyData reply;
  if (int rc = client_.Read(object, attribute, frames)) return rc;
  if (int rc = transact(frames, reply)) return rc;
  out = reply.GetValue();
  return 0;
}

int SimDriver::update(cosem::Object& object, int attribute) {
  cosem::Value v;
  if (int rc = read(object, attribute, v)) return rc;
  return cosem::Client::UpdateValue(object, attribute, v);
}

int SimDriver::write(cosem::Object& object, int attribute, const cosem::Value& value, cosem::ReplyData& reply) {
  cosem::Frames frames;
  if (int rc = client_.Write(object, attribute, value, frames)) return rc;
  return transact(frames, reply);
}

int SimDriver::call(cosem::Object& object, int method, const cosem::Value& parameter) {
  cosem::Frames frames;
  cosem::ReplyData reply;
  if (int rc = client_.Method(object, method, parameter, frames)) return rc;
  return transact(frames, reply);
}

int SimDriver::tunnel(const Bytes& command, Bytes& answer) {
  auto object = makeObject(1, "0.0.96.1.254.255");
  cosem::ReplyData reply;
  answer.clear();
  if (int rc = write(*object, 2, cosem::Value::OctetString(command), reply)) return rc;
  // C5 01 invoke-id result 09 length answer
  const Bytes& apdu = reply.GetData().Bytes();
  size_t pos = 5, length = 0;
  // For C5 01 C1 00 09 02 AA BB, decoding the length moves pos from 5 to 6 and gives 2; 6 + 2
  // equals the size of 8, so the answer is AA BB. Any mismatch leaves the answer empty, still with
  // result 0.
  if (apdu.size() > pos && apdu[4] == 0x09 &&
      cosem::DecodeLength(apdu.data(), apdu.size(), pos, length) && pos + length == apdu.size())
    answer.assign(apdu.begin() + long(pos), apdu.end());
  return 0;
}

int SimDriver::readRows(cosem::ProfileGeneric& profile, uint32_t index, uint32_t count) {
  cosem::Frames frames;
  cosem::ReplyData reply;
  if (int rc = client_.ReadRowsByEntry(profile, index, count, frames)) return rc;
  if (int rc = transact(frames, reply)) return rc;
  return cosem::Client::UpdateValue(profile, 2, reply.GetValue());
}

int SimDriver::disconnect() {
  cosem::Frames frames;
  cosem::ReplyData reply;
  if (int rc = client_.DisconnectRequest(frames)) return rc;
  return transact(frames, reply);
}

std::unique_ptr<cosem::Object> makeObject(int classId, const std::string& ln) {
  return cosem::ObjectFactory::CreateObject(classId, ln);
}

cosem::Value stored(const MeterSimulator& sim, int classId, const std::string& ln, int index) {
  Obis obis{};
  cosem::Value v;
  // Reads the server directly, with no frames exchanged; a name that does not parse yields the
  // default value.
  if (parseObis(ln, obis)) sim.server().attribute(uint16_t(classId), obis, index, v);
  return v;
}

}  // namespace meter_sim
