#pragma once
// One ICMP echo to an IPv4 address, for the ping test of the Ethernet update.

#include "core/update/PingTest.h"

#include <string>

namespace cf::platform {

// EchoClient::Echo: resolves `host` (IPv4 only), sends one echo request carrying `data` and waits
// for the matching reply up to the time-out. Sent is false, with the reason, when the name does
// not resolve or the request cannot be sent.
class Pinger : public cf::EchoClient {};

// The kinds of ICMP socket a pinger may open, tried in this order.
struct IcmpSockets {
    bool datagram = true; // unprivileged, where net.ipv4.ping_group_range admits us
    bool raw = true;      // needs CAP_NET_RAW
};

// An unprivileged ICMP datagram socket where the system allows it, a raw socket otherwise.
// Replies are matched on identifier and sequence number.
class IcmpPinger : public Pinger {
public:
    explicit IcmpPinger(int timeoutMs = cf::kEchoTimeoutMs, IcmpSockets allowed = {});
    cf::EchoReply Echo(const std::string& host, const std::string& data) override;

private:
    int timeoutMs_;
    IcmpSockets allowed_;
};

// Windows: IcmpSendEcho of iphlpapi, which needs no privilege; the system matches the reply.
class WindowsPinger : public Pinger {
public:
    explicit WindowsPinger(int timeoutMs = cf::kEchoTimeoutMs);
    cf::EchoReply Echo(const std::string& host, const std::string& data) override;

private:
    int timeoutMs_;
};

} // namespace cf::platform
