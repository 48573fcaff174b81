#include "tests/support/fw_device/fw_tunnel_device.h"

namespace fw_device {

namespace {

bool is_update_command(const Bytes& c) {
  if (c.empty()) return false;
  switch (c[0]) {
    case 0xEF:
      return c.size() >= 2 && (c[1] == 0x30 || c[1] == 0x31 || c[1] == 0x32 || c[1] == 0x82);
    case 0xD4:
    case 0xD5:
    case 0xD6:
    case 0xD8:
    case 0xDA:
    case 0xDB:
    case 0xDC:
    case 0xDE:
    case 0xB4:
    case 0xB5:
    case 0xB6:
    case 0xB8: return true;
    default: return false;
  }
}

}  // namespace

bool FwTunnelDevice::command(const meter_sim::Bytes& command, meter_sim::TunnelReply& reply,
                             meter_sim::CosemServer&) {
  if (!is_update_command(command)) return false;
  const Reply r = device_->answer(command);
  switch (r.kind) {
    case ReplyKind::Answer: reply = {meter_sim::TunnelReply::Data, r.bytes, 0}; break;
    case ReplyKind::Empty:
    case ReplyKind::Delivered: reply = {meter_sim::TunnelReply::Data, {}, 0}; break;
    case ReplyKind::Silence: reply = {meter_sim::TunnelReply::Silent, {}, 0}; break;
  }
  return true;
}

}  // namespace fw_device
