#include "tests/meter_sim/sim_driver.h"

namespace meter_sim {

SimDriver::SimDriver(MeterSimulator& sim, int clientAddress, const std::string& password)
    : sim_(sim) {
  client_.SetClientAddress(clientAddress);
  client_.SetAuthentication(clientAddress == 32   ? cosem::DLMS_AUTHENTICATION_LOW
                            : clientAddress == 48 ? cosem::DLMS_AUTHENTICATION_HIGH
                                                  : cosem::DLMS_AUTHENTICATION_NONE);
  client_.SetPassword(Bytes(password.begin(), password.end()));
  const Fixture& fx = sim.server().fixture();
  client_.SetServerAddress(cosem::Client::GetServerAddress(fx.logicalAddress, fx.physicalAddress));
}

int SimDriver::transact(const cosem::Frames& frames, cosem::ReplyData& reply) {
  reply.Clear();
  for (size_t i = 0; i < frames.size(); ++i) {
    if (i) reply.Clear();
    Bytes out = frames[i];
    int rc = cosem::DLMS_ERROR_CODE_FALSE;
    for (int attempt = 0;; ++attempt) {
      sent.push_back(out);
      rc = cosem::DLMS_ERROR_CODE_FALSE;
      for (const Chunk& c : sim_.receive(out)) {
        received.push_back(c.bytes);
        rx_.insert(rx_.end(), c.bytes.begin(), c.bytes.end());
        // Every complete frame of the chunk, as the link hands the whole buffer each time.
        for (;;) {
          const int r = client_.GetData(rx_, reply);
          if (r == cosem::DLMS_ERROR_CODE_FALSE) break;
          rc = r;
          if (r != cosem::DLMS_ERROR_CODE_OK) {
            rx_.clear();
            return r;
          }
          if (rx_.empty()) break;
        }
      }
      if (rc == cosem::DLMS_ERROR_CODE_FALSE) {
        if (attempt == 2) return kNoAnswer;
        ++repeats;
        continue;  // the answer timer ran out: the same bytes again
      }
      if (!reply.IsMoreData()) break;
      cosem::Frame next;
      if (const int r = client_.ReceiverReady(reply, next)) return r;
      out = next;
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

int SimDriver::write(cosem::Object& object, int attribute, const cosem::Value& value, cosem::ReplyData& reply) {
  cosem::Frames frames;
  if (int rc = client_.Write(object, attribute, value, frames)) return rc;
  return transact(frames, reply);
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

}  // namespace meter_sim
