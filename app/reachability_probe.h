#pragma once

// Whether the cloud's host answers at all, within a bound, before the automatic login at
// start-up. Behind an interface so that tests decide the answer.

#include "common/seam.h"

#include <QString>

class ReachabilityProbe
{
public:
    virtual ~ReachabilityProbe();
    // Blocks until the host is reached or timeout_ms pass.
    virtual bool reachable(const QString &host, int timeout_ms) = 0;
};

// A TCP connection to the HTTPS port, name lookup included in the bound.
class TcpReachabilityProbe : public ReachabilityProbe
{
public:
    bool reachable(const QString &host, int timeout_ms) override;
};

using ReachabilityProbeSeam = Seam<ReachabilityProbe, TcpReachabilityProbe>;
