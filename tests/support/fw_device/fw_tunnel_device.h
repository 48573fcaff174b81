#pragma once
// The scripted firmware device behind the simulated meter's tunnel: it takes the update and
// restart commands and answers them as the device does.
#include <memory>

#include "tests/support/fw_device/fw_device.h"
#include "tests/support/meter_sim/tunnel_device.h"

namespace fw_device {

class FwTunnelDevice : public meter_sim::TunnelDevice {
 public:
  explicit FwTunnelDevice(std::shared_ptr<FirmwareDevice> device) : device_(std::move(device)) {}
  bool command(const meter_sim::Bytes& command, meter_sim::TunnelReply& reply,
               meter_sim::CosemServer& meter) override;

 private:
  std::shared_ptr<FirmwareDevice> device_;
};

}  // namespace fw_device
