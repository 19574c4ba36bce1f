#include "platform/Pinger.h"

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace cf::platform {
namespace {

bool notPermitted(const EchoReply& r) {
    return !r.Sent && r.Error.rfind("ICMP not permitted", 0) == 0;
}

TEST(Pinger, LoopbackAnswers) {
    IcmpPinger pinger;
    EchoReply r = pinger.Echo("127.0.0.1", "127.0.0.1");
    if (notPermitted(r)) GTEST_SKIP() << r.Error;
    ASSERT_TRUE(r.Sent) << r.Error;
    EXPECT_EQ(r.Bytes, 8 + 9); // header and the data echoed back

    // Each echo is matched to its own reply, again and again.
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(pinger.Echo("127.0.0.2", "x").Bytes, 0);
}

TEST(Pinger, PingTestFindsLoopback) {
    IcmpPinger pinger;
    if (notPermitted(pinger.Echo("127.0.0.1", ""))) GTEST_SKIP();
    SteadyClock clock;
    PingVerdict v = Ping_Test({"127", "0", "0", "1"}, pinger, clock);
    EXPECT_TRUE(v.Found);
    EXPECT_EQ(v.Text, kTextDeviceFound);
    EXPECT_EQ(v.Echoes, 2);
}

TEST(Pinger, UnresolvableAddressIsNotSent) {
    IcmpPinger pinger;
    for (const char* host : {"", "192.168.2.", " 192.168.2.205"}) {
        EchoReply r = pinger.Echo(host, host);
        EXPECT_FALSE(r.Sent) << '"' << host << '"';
        EXPECT_FALSE(r.Error.empty());
        EXPECT_FALSE(r.NotPermitted); // the address's fault, not the system's
    }
}

// Runs `body` on a thread of its own inside a fresh network namespace with the loopback up and
// the given ICMP settings of that namespace; false when this machine does not allow it.
bool inOwnNetwork(const std::vector<std::pair<const char*, const char*>>& sysctls,
                  const std::function<void()>& body) {
    bool ok = false;
    std::thread([&] {
        if (::unshare(CLONE_NEWNET) != 0) return;
        int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq ifr{};
        std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
        ifr.ifr_flags = IFF_UP | IFF_LOOPBACK | IFF_RUNNING;
        bool up = s >= 0 && ::ioctl(s, SIOCSIFFLAGS, &ifr) == 0;
        if (s >= 0) ::close(s);
        if (!up) return;
        for (auto [name, value] : sysctls) {
            int fd =
                ::open((std::string("/proc/sys/net/ipv4/") + name).c_str(), O_WRONLY | O_CLOEXEC);
            bool written = fd >= 0 && ::write(fd, value, std::strlen(value)) ==
                                          static_cast<ssize_t>(std::strlen(value));
            if (fd >= 0) ::close(fd);
            if (!written) return;
        }
        ok = true;
        body();
    }).join();
    return ok;
}

// Where nothing answers echoes, the echo goes out and no reply comes within the time-out.
TEST(Pinger, SilentAddressGivesNoBytes) {
    EchoReply r;
    if (!inOwnNetwork({{"icmp_echo_ignore_all", "1"}},
                      [&] { r = IcmpPinger(150).Echo("127.0.0.1", "anyone?"); }))
        GTEST_SKIP() << "no network namespace of our own";
    if (notPermitted(r)) GTEST_SKIP() << r.Error;
    EXPECT_TRUE(r.Sent) << r.Error;
    EXPECT_EQ(r.Bytes, 0);
}

// Both kinds of socket, each on its own, get their answer: the unprivileged datagram socket
// (which the namespace admits every group to) and the raw one.
TEST(Pinger, EachSocketKindWorks) {
    EchoReply dgram, raw;
    if (!inOwnNetwork({{"ping_group_range", "0 2147483647"}}, [&] {
            dgram = IcmpPinger(400, {true, false}).Echo("127.0.0.1", "via datagram");
            raw = IcmpPinger(400, {false, true}).Echo("127.0.0.1", "via raw");
        }))
        GTEST_SKIP() << "no network namespace of our own";
    EXPECT_TRUE(dgram.Sent) << dgram.Error;
    EXPECT_EQ(dgram.Bytes, 8 + 12);
    if (notPermitted(raw)) GTEST_SKIP() << raw.Error;
    EXPECT_EQ(raw.Bytes, 8 + 7);

    EchoReply none = IcmpPinger(400, {false, false}).Echo("127.0.0.1", "");
    EXPECT_TRUE(notPermitted(none)) << none.Error;
    EXPECT_TRUE(none.NotPermitted);
}

} // namespace
} // namespace cf::platform
