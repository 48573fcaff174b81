/*
 * Two scripted answers to tunnel commands: one reads or rewrites the secret of an association in
 * the meter's fixture, the other invents archive records from their index. Each returns false for
 * a command it does not know and otherwise fills `reply` whole. The password tunnel changes the
 * meter itself, while the archive computes everything anew and keeps no state.
 */
#include "tests/support/meter_sim/tunnel_device.h"

#include <algorithm>

#include "tests/support/meter_sim/cosem_server.h"

namespace meter_sim {

bool PasswordTunnel::command(const Bytes& command, TunnelReply& reply, CosemServer& meter) {
  constexpr size_t kPasswordSize = 16;
  if (command.size() < head_.size() || !std::equal(head_.begin(), head_.end(), command.begin()))
    return false;
  AssociationDef* a = nullptr;
  for (auto& as : meter.fixture().associations)
    if (as.ln == association_) a = &as;
  if (!a) return false;
  if (command.size() > head_.size()) {
    Bytes secret(command.begin() + long(head_.size()), command.end());
    secret.erase(std::find(secret.begin(), secret.end(), uint8_t(0)), secret.end());
    if (secret.empty() || secret.size() > kPasswordSize) {
      reply = {TunnelReply::Error, {}, 250};  // other-reason: the meter keeps its password
      return true;
    }
    a->secret = secret;
  }
  reply = {TunnelReply::Data, head_, 0};
  reply.data.insert(reply.data.end(), a->secret.begin(), a->secret.end());
  // A short secret is zero-filled to 16 bytes after the head; one already longer in the fixture
  // goes out uncut.
  reply.data.resize(head_.size() + std::max(kPasswordSize, a->secret.size()), 0);
  return true;
}

namespace {

void putBe(Bytes& out, uint32_t v, int n) {
  for (int i = n - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

bool ArchiveTunnel::command(const Bytes& command, TunnelReply& reply, CosemServer&) {
  if (command.size() < 3 || command[0] != 0xEF || command[2] != archive_) return false;
  if (command[1] == 0x0F && command.size() == 3) {
    reply = {TunnelReply::Data, {0xEF, 0x0F, archive_, 0x1E}, 0};
    for (const int v : {entries_, 0, entries_, 0, 0, 0}) putBe(reply.data, uint32_t(v), 2);
    return true;
  }
  if (command[1] != 0x10 || command.size() != 5) return false;
  // The index is 12 bits, left-aligned in two bytes: 01 20 gives 0x12, record 18, and the reply
  // packs it back the same way.
  const int index = (command[3] << 4) | (command[4] >> 4);
  if (index >= entries_) return false;
  constexpr uint32_t kFirst = 1704067200;  // 2024-01-01 00:00 UTC
  reply = {TunnelReply::Data, {0x42, uint8_t(index >> 4), uint8_t((index & 0x0F) << 4)}, 0};
  putBe(reply.data, kFirst + uint32_t(index) * 1800, 4);
  for (const uint32_t code : {0x8189u, 0x8168u}) {
    putBe(reply.data, code, 2);
    // The value is the index times the code's low byte: record 2 of 0x8189 holds 2 * 137 = 274.
    putBe(reply.data, uint32_t(index) * (code & 0xFF), 4);
  }
  return true;
}

}  // namespace meter_sim
