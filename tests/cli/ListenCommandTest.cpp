// cf40718 listen: a gateway stand-in on 127.0.0.1 in a thread of the test, the table printed as
// learn prints it, a saved capture reading back to the same table, and sources that give nothing.

#include "cli/CliFolder.h"
#include "support/BusTraffic.h"

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace cf {
namespace {

using test::CliRun;

// A TCP gateway on 127.0.0.1: sends `text` to its first client, then closes the connection or,
// when `hold`, keeps it open until the test ends. Records what the client sends.
class GatewayStandIn {
public:
    GatewayStandIn(std::string text, bool hold) : text_(std::move(text)), hold_(hold) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd_, 1) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            ADD_FAILURE() << "no server socket";
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~GatewayStandIn() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::string Source() const { return "tcp:127.0.0.1:" + std::to_string(port_); }
    size_t Received() const { return received_; }

private:
    bool Wait(int fd) {
        for (int i = 0; i < 500 && !stop_; ++i) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }
    void Serve() {
        if (!Wait(fd_)) return;
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        (void)!::write(c, text_.data(), text_.size());
        while (hold_ && !stop_) {
            pollfd p{c, POLLIN, 0};
            char buf[256];
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) break;
            received_ += size_t(n);
        }
        ::close(c);
    }

    std::string text_;
    bool hold_;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<size_t> received_{0};
    std::thread thread_;
};

using CliListen = test::CliFolder;

// The table of proposals: from its heading to the line before `end` (or the end).
std::string Table_Of(const std::string& out, const std::string& end = {}) {
    const size_t from = out.find("\nPGN ");
    if (from == std::string::npos) return {};
    const size_t to = end.empty() ? std::string::npos : out.find(end, from);
    return out.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

TEST_F(CliListen, GatewayClosingMidwayPrintsTheLearnTableSavesAndAddsRows) {
    std::string text = "gateway banner\r\n";
    for (int round = 0; round < 4; ++round)
        for (const test::TrafficFrame& f : test::Boat_Round(round))
            text += test::Raw_Line(f) + "\r\n";
    GatewayStandIn gw(text, false);
    const std::string log = dir + "/capture.log";
    CliRun r = Cf({"listen", gw.Source(), "--seconds", "20", "--save", log, "--into", conf});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(gw.Source() + ": the gateway closed the connection; the capture ends "
                                       "with what was received\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(log + ": 116 frames saved\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(gw.Source() + ": 117 lines, 116 frames of 29-bit identifiers, 3 PGN "
                                       "and source pairs\n1 line skipped:\n  not a CAN frame line: "
                                       "1 (line 1)\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("added in row 1: PGN "), std::string::npos) << r.out;
    // Product information is network management: listed, not added.
    EXPECT_NE(r.out.find("not added: PGN 126996 source 5: network management (--all adds it)\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("2 rows added"), std::string::npos) << r.out;
    EXPECT_EQ(gw.Received(), 0u);

    CliRun back = Cf({"learn", log});
    EXPECT_EQ(back.status, 0) << back.err;
    const std::string table = Table_Of(r.out, "\nadded in row");
    EXPECT_NE(table.find("129029  3"), std::string::npos) << r.out;
    EXPECT_EQ(Table_Of(back.out), table);
}

struct NothingCase {
    const char* name;
    bool silentGateway; // else nobody listens on the port
    int status;
    const char* out; // in standard output
    const char* err; // in standard error
};

class CliListenNothing : public CliListen, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(CliListenNothing, SaysWhatToCheck) {
    const NothingCase& c = GetParam();
    std::unique_ptr<GatewayStandIn> gw;
    std::string source = "tcp:127.0.0.1:1";
    if (c.silentGateway) {
        gw = std::make_unique<GatewayStandIn>("", true);
        source = gw->Source();
    }
    CliRun r = Cf({"listen", source, "--seconds", "1"});
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    if (gw) {
        EXPECT_EQ(gw->Received(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliListenNothing,
    ::testing::Values(
        NothingCase{"Refused", false, 1, "", "cf40718 listen: tcp:127.0.0.1:1: cannot be opened: "},
        NothingCase{"SilentGateway", true, 1,
                    "No frame of a 29-bit identifier received: nothing to learn. Check the "
                    "gateway's address and port",
                    "listening to tcp:127.0.0.1:"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliListen, CtrlCStopsEarlyAndStillPrints) {
    GatewayStandIn gw("", true);
    const std::string src = gw.Source();
    const test::CliStarted run = test::Start_Cli({"listen", src, "--seconds", "600"}, dir + "/run");
    ASSERT_GT(run.pid, 0);
    std::string err;
    for (int i = 0; i < 500 && err.find("listening to") == std::string::npos; ++i) {
        usleep(20000);
        Read_File(run.err, err);
    }
    EXPECT_NE(err.find("listening to " + src + " for 600 s"), std::string::npos) << err;
    ::kill(run.pid, SIGINT);
    CliRun r;
    const int status = test::Wait_Cli(run, &r);
    ASSERT_NE(status, -2);
    ASSERT_NE(status, -1) << "ended by a signal";
    EXPECT_EQ(status, 1); // nothing came
    EXPECT_NE(r.out.find(src + ": 0 lines, 0 frames of 29-bit identifiers"), std::string::npos)
        << r.out;
}

TEST_F(CliListen, UsageErrors) {
    for (std::vector<std::string> args : {std::vector<std::string>{"listen"},
                                          {"listen", "file:boat.log"},
                                          {"listen", "udp:2000", "--seconds", "0"},
                                          {"listen", "udp:2000", "--seconds"},
                                          {"listen", "udp:2000", "udp:2001"}}) {
        CliRun r = Cf(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_NE(r.err.find("usage: cf40718 listen SOURCE"), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace cf
