#pragma once
// The meter's application layer: one xDLMS APDU in, one APDU out. Association
// (AARQ/AARE, LOW password, HLS mechanism 2 passes 3 and 4), GET normal/with blocks/next
// with selective access on profiles, SET normal and with data blocks, ACTION, release,
// exception responses and error results from the fixture or set on demand.
// IEC 62056-5-3 (xDLMS services, ACSE), IEC 62056-6-2 (interface classes).
//
// What it holds (values, secrets, calendars) lives as long as the object: a MeterSimulator
// made with a shared server keeps it across connections (meter-sim --keep-state).
// Methods that act: Association LN 1 and 2, Security setup 2 (global key transfer),
// Activity calendar 1 (passive to active), Disconnect control 1 and 2 (the state machine of
// IEC 62056-6-2 4.5.8); methods declared by `method` lines are accepted and only recorded;
// any other method is refused with read-write-denied.
// Association LN attribute 2 lists every object with its access rights (object_list).
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/meter_sim/fixture.h"
#include "tests/support/meter_sim/tunnel_device.h"

namespace meter_sim {

class CosemServer {
 public:
  enum class State { Idle, AwaitingHls, Associated };

  explicit CosemServer(Fixture fixture);

  // Handles one APDU (LLC header already removed) from the client with the given SAP.
  // An empty result means no answer.
  Bytes handle(const Bytes& apdu, uint8_t clientSap);
  // The link was reset (SNRM, DISC): the association ends.
  void release();
  // True once after handle() returned nothing because the meter stays silent (a tunnel
  // rule "silent"), not because the request went without an answer.
  bool takeSilence() {
    const bool s = silent_;
    silent_ = false;
    return s;
  }

  State state() const { return state_; }
  const Fixture& fixture() const { return fx_; }
  Fixture& fixture() { return fx_; }

  // Error result for one attribute or method, overriding the fixture; result 0 removes it.
  void setError(Service service, const Obis& ln, int index, int result);
  // Changes a value as the meter itself would (a control command, a tunnel device); the
  // attribute is created when missing. Association LN attribute 7 sets that association's
  // secret.
  void setAttribute(uint16_t classId, const Obis& ln, int index, const cosem::Value& value);
  // The time a running clock counts from (tests give their own).
  using ClockSource = std::function<std::chrono::steady_clock::time_point()>;
  void setClockSource(ClockSource source) {
    now_ = std::move(source);
    clockSetAt_ = now_();
  }
  // A scripted device behind the tunnel; devices are asked in the order they were added.
  void addTunnelDevice(std::shared_ptr<TunnelDevice> device) {
    devices_.push_back(std::move(device));
  }

  // One line per request the meter took and what it answered. Secrets (authentication
  // values, Association LN secrets, key transfer, the tunnel's password commands and
  // answers) are shown as "**" per byte, as in the program's own logs.
  struct TraceEntry {
    std::string service;  // AARQ, RLRQ, GET, GET-NEXT, SET, SET-BLOCK, ACTION, REFUSED
    uint16_t classId = 0;
    Obis ln{};
    int index = 0;       // attribute, method; the client SAP for AARQ; the block number
    std::string detail;  // value written, method parameter, tunnel command and answer
    int result = 0;      // Data-Access/Action-Result, AARE diagnostic; -1 an exception
    // "GET 3 1.0.1.8.0.255 2 -> 0", "SET 1 0.0.96.1.254.255 2 tunnel EF 22 ** answer EF 22 ** -> 0"
    std::string line() const;
  };
  const std::vector<TraceEntry>& trace() const { return trace_; }
  void clearTrace() { trace_.clear(); }
  // Called with every new entry (meter-sim --trace writes them to a file).
  void setTraceSink(std::function<void(const TraceEntry&)> sink) { traceSink_ = std::move(sink); }

  // Attribute value as a GET would read it (not for generated profile buffers); false
  // when the meter has no such attribute.
  bool attribute(uint16_t classId, const Obis& ln, int index, cosem::Value& out) const;
  // Keys received by global key transfer, by key type.
  const std::map<int, Bytes>& transferredKeys() const { return keys_; }
  // Every method invoked (other than the association's own), in order.
  struct Invocation {
    uint16_t classId;
    Obis ln;
    int method;
    cosem::Value parameter;
  };
  const std::vector<Invocation>& invocations() const { return invocations_; }

  // Counters for tests.
  struct Counters {
    int getBlocksSent = 0;
    int setBlocksReceived = 0;
    int exceptions = 0;
  };
  const Counters& counters() const { return counters_; }

 private:
  struct Descriptor {
    uint16_t classId = 0;
    Obis ln{};
    int index = 0;
  };

  Bytes aarq(const Bytes& apdu, uint8_t clientSap);
  Bytes get(const Bytes& apdu);
  Bytes set(const Bytes& apdu);
  Bytes action(const Bytes& apdu);
  Bytes exception(uint8_t state, uint8_t service);

  Bytes getResponse(uint8_t invoke, uint8_t result, const Bytes& data);
  Bytes nextGetBlock(uint8_t invoke);
  int read(const Descriptor& d, uint8_t selector, const cosem::Value* params, Bytes& encoded);
  int readProfile(const ProfileDef& p, int index, uint8_t selector, const cosem::Value* params, Bytes& encoded);
  int write(const Descriptor& d, const Bytes& raw, TunnelReply& tunnel, bool& isTunnel);
  int callMethod(const Descriptor& d, const cosem::Value* param, Bytes& returned, bool& hasReturn);
  int keyTransfer(const cosem::Value* param);
  int errorFor(Service service, const Descriptor& d) const;
  // 0 when (class, ln) exists, else 4 (undefined) or 9 (another class has that name).
  int objectCheck(const Descriptor& d) const;
  const ProfileDef* profile(const Obis& ln) const;
  AssociationDef* associationByLn(const Obis& ln);
  TunnelReply tunnelAnswer(const Bytes& command);
  int disconnectControl(const Descriptor& d);
  Bytes objectList(const AssociationDef& a) const;
  bool methodDeclared(const Descriptor& d) const;
  void record(TraceEntry e);
  std::string maskedTunnel(const Bytes& bytes) const;

  Fixture fx_;
  ClockSource now_ = [] { return std::chrono::steady_clock::now(); };
  std::chrono::steady_clock::time_point clockSetAt_ = now_();  // the clock's value holds then
  bool runningClock(const Descriptor& d) const;
  State state_ = State::Idle;
  AssociationDef* current_ = nullptr;  // association of the link, once accepted
  Bytes ctos_, stoc_;
  uint32_t conformance_ = 0;
  uint16_t clientMaxPdu_ = 0xFFFF;

  // GET with blocks in progress.
  Bytes getData_;
  size_t getOffset_ = 0;
  uint32_t getBlock_ = 0;
  Bytes lastGetBlock_;

  // SET with blocks in progress.
  bool setActive_ = false;
  Descriptor setTarget_;
  Bytes setData_;
  uint32_t setBlock_ = 0;

  std::vector<std::shared_ptr<TunnelDevice>> devices_;
  std::vector<TraceEntry> trace_;
  bool silent_ = false;
  std::function<void(const TraceEntry&)> traceSink_;
  std::map<AttributeKey, int> errorOverrides_;  // key index: service * 256 + index
  std::map<int, Bytes> keys_;
  std::vector<Invocation> invocations_;
  Counters counters_;
};

}  // namespace meter_sim
