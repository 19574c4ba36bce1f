#pragma once
// The ping test of the Ethernet update: does the device answer ICMP echoes?

#include "core/lang/TextTable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace cf {

// Text indices of the test's outcomes.
inline constexpr int kTextDeviceFound = kTxDeviceFound;
inline constexpr int kTextDeviceNotFound = kTxDeviceNotFound;
inline constexpr int kTextCheckIpAddress = kTxCheckIpAddress;
inline constexpr int kTextDeviceNotInNetwork = kTxDeviceNotInNetwork;

inline constexpr int kEchoTimeoutMs = 400;
inline constexpr int kPingTestLimitMs = 10000;
inline constexpr int kPingTestPauseMs = 10;

// The outcome of one echo request.
struct EchoReply {
    bool Sent = false; // false: the request could not be sent at all (name unresolved, ...)
    int Bytes = 0;     // bytes of the reply; 0 when none came within the time-out
    std::string Error; // why it could not be sent
    bool NotPermitted = false; // not sent because this program may not send ICMP echoes
};

// One synchronous ICMP echo: sends `data` to `host` and waits for the reply up to its time-out.
class EchoClient {
public:
    virtual ~EchoClient() = default;
    virtual EchoReply Echo(const std::string& host, const std::string& data) = 0;
};

// Milliseconds since an arbitrary start, and a pause.
class TickClock {
public:
    virtual ~TickClock() = default;
    virtual uint64_t Now_Ms() = 0;
    virtual void Sleep_Ms(int ms) = 0;
};

// The monotonic system clock.
class SteadyClock : public TickClock {
public:
    uint64_t Now_Ms() override;
    void Sleep_Ms(int ms) override;
};

struct PingVerdict {
    bool Found = false;
    int Text = kTextDeviceNotFound; // found, not found, or check the address
    int Echoes = 0;                 // echo requests made
    std::string Error;              // kTextCheckIpAddress: why the echo could not be sent
    bool NotPermitted = false;      // kTextCheckIpAddress: no echo allowed out (not the device)
};

// Echoes the joined address to itself until two are answered or more than 10 s have passed;
// the verdict follows the last echo. `between` runs after every echo (the window processes its
// pending events there).
PingVerdict Ping_Test(const std::array<std::string, 4>& ipFields, EchoClient& echo,
                      TickClock& clock, const std::function<void()>& between = {});

} // namespace cf
