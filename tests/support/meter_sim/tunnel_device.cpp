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
  reply.data.resize(head_.size() + std::max(kPasswordSize, a->secret.size()), 0);
  return true;
}

}  // namespace meter_sim
