#pragma once
// A device behind the maker's tunnel object, scripted in C++: a firmware loader, a plug-in
// module, a remote display. Add one to a CosemServer (addTunnelDevice); it sees every tunnel
// command before the fixture's tunnel rules and takes the ones it knows. It may change what
// the meter holds (CosemServer::setAttribute), as a finished firmware update changes the
// version. A new device is a new class in tests/support/, not a change of the server.
#include "tests/support/meter_sim/fixture.h"

namespace meter_sim {

class CosemServer;

class TunnelDevice {
 public:
  virtual ~TunnelDevice() = default;
  // True when the device takes `command`; `reply` then says what the tunnel answers
  // (data, a success without data, a result code, or nothing at all).
  virtual bool command(const Bytes& command, TunnelReply& reply, CosemServer& meter) = 0;
};

// The maker's password commands (fixture lines `tunnel-password HEAD LN`): the head alone
// reads the secret of the association LN (16 bytes, filled with zeros), the head and up to
// 16 bytes writes it (the bytes up to the first zero); both answer the head and the secret.
class PasswordTunnel : public TunnelDevice {
 public:
  PasswordTunnel(Bytes head, const Obis& association)
      : head_(std::move(head)), association_(association) {}
  bool command(const Bytes& command, TunnelReply& reply, CosemServer& meter) override;

 private:
  Bytes head_;
  Obis association_;
};

// An archive of the maker's protocol with `entries` records (fixture lines
// `tunnel-archive ARCHIVE ENTRIES`): EF 0F ARCHIVE answers the archive info (records 0 to
// entries-1, the ring not wrapped), EF 10 ARCHIVE and an index answers that record: half an
// hour apart from 2024-01-01 00:00 UTC, with two registers that grow with the index.
class ArchiveTunnel : public TunnelDevice {
 public:
  ArchiveTunnel(uint8_t archive, int entries) : archive_(archive), entries_(entries) {}
  bool command(const Bytes& command, TunnelReply& reply, CosemServer& meter) override;

 private:
  uint8_t archive_;
  int entries_;
};

}  // namespace meter_sim
