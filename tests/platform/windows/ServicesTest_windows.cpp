// The other Windows services: COM ports, the ICMP echo, the shell's open.
#include "platform/Pinger.h"
#include "platform/PortProbe.h"
#include "platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace cf::platform {
namespace {

TEST(WindowsPortProbeTest, ListsComPortsInOrderWithinRange) {
    WindowsPortProbe probe;
    const std::vector<int> ports = probe.Enum_Ports();
    EXPECT_TRUE(std::is_sorted(ports.begin(), ports.end()));
    // Sorted alone would let a duplicate through: 1, 3, 3 passes the check above but fails here.
    EXPECT_EQ(std::adjacent_find(ports.begin(), ports.end()), ports.end());
    for (int n : ports) {
        EXPECT_GE(n, 1);
        EXPECT_LE(n, kMaxComPort);
    }
    const auto listed = probe.List_Ports();
    // One entry per port number, so List_Ports adds and drops nothing here.
    EXPECT_EQ(listed.size(), ports.size());
}

TEST(WindowsPingerTest, LoopbackAnswersWithTheDataSent) {
    WindowsPinger pinger(2000);
    const std::string data(32, 'a');
    cf::EchoReply r = pinger.Echo("127.0.0.1", data);
    ASSERT_TRUE(r.Sent) << r.Error;
    // The count includes the 8-byte ICMP header: 8 + 32 = 40.
    EXPECT_EQ(r.Bytes, 8 + static_cast<int>(data.size()));
}

TEST(WindowsPingerTest, UnresolvableNameIsNotSent) {
    WindowsPinger pinger(500);
    // The top-level name "invalid" is reserved and never resolves; the error must name the host
    // that failed.
    cf::EchoReply r = pinger.Echo("no-such-host.invalid", "x");
    EXPECT_FALSE(r.Sent);
    EXPECT_NE(r.Error.find("no-such-host.invalid"), std::string::npos);
}

// Only web addresses and local pages reach the shell: a program or a command never does.
TEST(ShellUrlOpenerTest, RefusesWhatIsNoWebAddress) {
    ShellUrlOpener opener;
    // A program path, a file address that is no page, a command line, and a web address spoilt by
    // a blank.
    for (const char* url : {"C:\\Windows\\System32\\calc.exe", "file:///C:/x/setup.exe",
                            "cmd /c echo", "https://a b"}) {
        // Fresh for each address, so an earlier reason cannot satisfy the check; the callback must
        // have run by the time Open returns.
        std::string why;
        EXPECT_FALSE(opener.Open(url, [&](const std::string& r) { why = r; })) << url;
        EXPECT_FALSE(why.empty()) << url;
    }
}

} // namespace
} // namespace cf::platform
