#include "core/update/PingTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace cf {
namespace {

class FakeClock : public TickClock {
public:
    uint64_t Now_Ms() override { return now; }
    void Sleep_Ms(int ms) override { now += static_cast<uint64_t>(ms); }
    uint64_t now = 1000; // any start will do
};

// An echo whose outcome a script decides from the time since the test began. A silent echo
// takes the whole time-out; an answer takes `latency` ms.
class ScriptedEcho : public EchoClient {
public:
    struct Outcome {
        bool answered;
        uint64_t latency = 1;
    };
    ScriptedEcho(FakeClock& clock, std::function<Outcome(uint64_t elapsed, int index)> script)
        : clock_(clock), start_(clock.now), script_(std::move(script)) {}

    EchoReply Echo(const std::string& host, const std::string& data) override {
        hosts.push_back(host);
        datas.push_back(data);
        Outcome o = script_(clock_.now - start_, static_cast<int>(hosts.size()) - 1);
        clock_.now += o.answered ? o.latency : kEchoTimeoutMs;
        return {true, o.answered ? 64 : 0, {}};
    }
    std::vector<std::string> hosts, datas;

private:
    FakeClock& clock_;
    uint64_t start_;
    std::function<Outcome(uint64_t, int)> script_;
};

const std::array<std::string, 4> kAddress{"192", "168", "2", "205"};

TEST(PingTest, AnswersAtOnceFoundAfterTwoEchoes) {
    FakeClock clock;
    ScriptedEcho echo(clock, [](uint64_t, int) { return ScriptedEcho::Outcome{true}; });
    int between = 0;
    PingVerdict v = Ping_Test(kAddress, echo, clock, [&] { ++between; });
    EXPECT_TRUE(v.Found);
    EXPECT_EQ(v.Text, kTextDeviceFound);
    EXPECT_EQ(v.Echoes, 2);
    EXPECT_EQ(between, 2); // the window gets its turn after every echo
    EXPECT_EQ(echo.hosts, (std::vector<std::string>{"192.168.2.205", "192.168.2.205"}));
    EXPECT_EQ(echo.datas, echo.hosts); // the address is also the echo's data
}

TEST(PingTest, AnswersOnceThenSilentIsNotFound) {
    FakeClock clock;
    const uint64_t t0 = clock.now;
    ScriptedEcho echo(clock, [](uint64_t, int i) { return ScriptedEcho::Outcome{i == 0}; });
    PingVerdict v = Ping_Test(kAddress, echo, clock);
    EXPECT_FALSE(v.Found);
    EXPECT_EQ(v.Text, kTextDeviceNotFound);
    // Tried for a little more than 10 s: about two dozen echoes.
    EXPECT_GT(clock.now - t0, static_cast<uint64_t>(kPingTestLimitMs));
    EXPECT_LT(clock.now - t0, static_cast<uint64_t>(kPingTestLimitMs + kEchoTimeoutMs + 20));
    EXPECT_GE(v.Echoes, 20);
    EXPECT_LE(v.Echoes, 30);
}

TEST(PingTest, SilentAlmostTenSecondsThenOneAnswerIsFound) {
    FakeClock clock;
    // Silent until 9.8 s; the echo sent then is answered late, after the 10 s have run out.
    ScriptedEcho echo(clock, [](uint64_t elapsed, int) {
        return elapsed < 9800 ? ScriptedEcho::Outcome{false} : ScriptedEcho::Outcome{true, 250};
    });
    PingVerdict v = Ping_Test(kAddress, echo, clock);
    EXPECT_TRUE(v.Found); // one answer only, but it was the last echo
    EXPECT_EQ(v.Text, kTextDeviceFound);
}

TEST(PingTest, TwoAnswersNeedNotFollowEachOther) {
    // Answers every third echo: never two in a row.
    FakeClock clock;
    ScriptedEcho echo(clock, [](uint64_t elapsed, int i) {
        return ScriptedEcho::Outcome{i % 3 == 0 && elapsed < 9000};
    });
    PingVerdict v = Ping_Test(kAddress, echo, clock);
    EXPECT_TRUE(v.Found);
    EXPECT_EQ(v.Echoes, 4);
}

TEST(PingTest, EchoThatCannotBeSentGivesCheckTheAddress) {
    struct Unsendable : EchoClient {
        EchoReply Echo(const std::string&, const std::string&) override {
            ++calls;
            return {false, 0, "name not resolved"};
        }
        int calls = 0;
    } echo;
    FakeClock clock;
    PingVerdict v = Ping_Test({"no", "such", "host", "x"}, echo, clock);
    EXPECT_FALSE(v.Found);
    EXPECT_EQ(v.Text, kTextCheckIpAddress);
    EXPECT_EQ(v.Error, "name not resolved");
    EXPECT_FALSE(v.NotPermitted);
    EXPECT_EQ(echo.calls, 1);
}

TEST(PingTest, EchoTheSystemRefusesIsSaidToBeNoFaultOfTheDevice) {
    struct Refused : EchoClient {
        EchoReply Echo(const std::string&, const std::string&) override {
            EchoReply r{false, 0, "ICMP not permitted"};
            r.NotPermitted = true;
            return r;
        }
    } echo;
    FakeClock clock;
    PingVerdict v = Ping_Test({"10", "0", "0", "7"}, echo, clock);
    EXPECT_FALSE(v.Found);
    EXPECT_TRUE(v.NotPermitted);
    EXPECT_EQ(v.Error, "ICMP not permitted");
}

} // namespace
} // namespace cf
