#include "core/update/PingTest.h"

#include "core/update/IpAddress.h"

#include <chrono>
#include <thread>

namespace cf {

uint64_t SteadyClock::Now_Ms() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SteadyClock::Sleep_Ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

PingVerdict Ping_Test(const std::array<std::string, 4>& ipFields, EchoClient& echo,
                      TickClock& clock, const std::function<void()>& between) {
    PingVerdict v;
    const uint64_t testStart = clock.Now_Ms();
    int lastOutcome = 0; // 0 none yet, 1 a reply with data, 2 no reply or one without data
    const std::string host = Join_Ip(ipFields);
    int successes = 0;
    for (;;) {
        EchoReply r = echo.Echo(host, host);
        ++v.Echoes;
        if (!r.Sent) {
            v.Found = false;
            v.Text = kTextCheckIpAddress;
            v.Error = r.Error;
            v.NotPermitted = r.NotPermitted;
            return v;
        }
        lastOutcome = r.Bytes > 0 ? 1 : 2;
        // The wait for the reply: the echo is synchronous, so its outcome is in already and
        // one short pause lets the window catch up.
        clock.Sleep_Ms(kPingTestPauseMs);
        if (between) between();
        if (lastOutcome == 1) ++successes;
        if (successes >= 2) break;
        if (clock.Now_Ms() - testStart > kPingTestLimitMs) break;
    }
    v.Found = lastOutcome == 1;
    v.Text = v.Found ? kTextDeviceFound : kTextDeviceNotFound;
    return v;
}

} // namespace cf
