// cf40718 listen: a gateway stand-in on 127.0.0.1 in a thread of the test, the table printed as
// learn prints it, a saved capture reading back to the same table, and sources that give nothing.

#include "core/fs/AtomicFile.h"
#include "core/workspace/RCobDefFile.h"
#include "support/AsUser.h"
#include "support/BusTraffic.h"
#include "support/GatewayStandIn.h"
#include "support/cli/CliFolder.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace cf {
namespace {

using test::CliRun;

using test::GatewayStandIn;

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

// A learn --into that ends while listen --into captures: listen adds its rows to the table as it
// is when the capture ends, so the learned row stays.
TEST_F(CliListen, IntoKeepsTheRowsAnotherWriterAddedDuringTheCapture) {
    std::string text;
    for (int round = 0; round < 4; ++round)
        for (const test::TrafficFrame& f : test::Boat_Round(round))
            text += test::Raw_Line(f) + "\r\n";
    GatewayStandIn gw(text, true);
    const test::CliStarted run =
        test::Start_Cli({"listen", gw.Source(), "--seconds", "2", "--into", conf}, dir + "/run");
    ASSERT_GT(run.pid, 0);
    std::string err;
    for (int i = 0; i < 500 && err.find("listening to") == std::string::npos; ++i) {
        usleep(20000);
        Read_File(run.err, err);
    }
    ASSERT_NE(err.find("listening to"), std::string::npos) << err;

    // PGN 127250 from source 1, a few single frames.
    std::string log;
    for (int i = 0; i < 5; ++i)
        log += "(1765700000." + std::to_string(100000 + i * 100000) +
               ") can0 19F11201#0102030405060708\n";
    ASSERT_FALSE(Write_File_Atomic(dir + "/heading.log", log));
    CliRun learn = Cf({"learn", dir + "/heading.log", "--into", conf});
    EXPECT_EQ(learn.status, 0) << learn.err;
    EXPECT_NE(learn.out.find("1 row added"), std::string::npos) << learn.out;

    CliRun r;
    EXPECT_EQ(test::Wait_Cli(run, &r), 0) << r.out << r.err;
    // The gateway's product information (network management) is listed, not added.
    EXPECT_NE(r.out.find("2 rows added, 3 in all"), std::string::npos) << r.out;
    const ReceiveTableRead table = Read_RCobDef(conf + "/RCobDef.xml");
    ASSERT_FALSE(table.error);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0].PGN, "127250");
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

// A gateway that sends datagrams to 127.0.0.1:port as fast as it can, until it goes (at most
// 60 s).
class UdpFlood {
public:
    UdpFlood() {
        // A free port: bound once to learn it, then left to the listener.
        const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(probe, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
            ::getsockname(probe, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            ADD_FAILURE() << "no datagram socket";
        port_ = ntohs(a.sin_port);
        ::close(probe);
        std::string text;
        for (const test::TrafficFrame& f : test::Boat_Round(0))
            text += test::Raw_Line(f) + "\n";
        thread_ = std::thread([this, text, a] {
            const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!stop_ && std::chrono::steady_clock::now() < end)
                (void)!::sendto(fd, text.data(), text.size(), 0,
                                reinterpret_cast<const sockaddr*>(&a), sizeof a);
            ::close(fd);
        });
    }
    ~UdpFlood() {
        stop_ = true;
        thread_.join();
    }
    std::string Source() const { return "udp:127.0.0.1:" + std::to_string(port_); }
    bool Running() const { return !stop_; }

private:
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The descriptors of `pid` that are unnamed files in the temporary folder (a capture's spool).
std::vector<std::string> Temporary_Files_Open(pid_t pid) {
    std::vector<std::string> found;
    const std::string tmp = std::filesystem::temp_directory_path().string();
    std::error_code ec;
    for (const auto& e :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const std::string to = std::filesystem::read_symlink(e.path(), ec).string();
        // An unnamed temporary file shows as removed.
        if (!ec && to.rfind(tmp + "/", 0) == 0 && to.find(" (deleted)") != std::string::npos)
            found.push_back(to);
    }
    return found;
}

// Under a flood of datagrams the time limit and Ctrl+C still end the listening on time, and
// without --save nothing but the summary is kept (no spool file grows).
TEST_F(CliListen, AFloodOfDatagramsStopsOnTime) {
    struct Case {
        const char* what;
        const char* seconds;
        bool interrupt;
    } cases[] = {{"time limit", "2", false}, {"Ctrl+C", "600", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UdpFlood flood;
        const std::string src = flood.Source();
        const auto start = std::chrono::steady_clock::now();
        const test::CliStarted run =
            test::Start_Cli({"listen", src, "--seconds", c.seconds}, dir + "/run");
        ASSERT_GT(run.pid, 0);
        std::string err;
        for (int i = 0; i < 500 && err.find("listening to") == std::string::npos; ++i) {
            usleep(20000);
            Read_File(run.err, err);
        }
        usleep(1000000);
        EXPECT_EQ(Temporary_Files_Open(run.pid), std::vector<std::string>{});
        if (c.interrupt) ::kill(run.pid, SIGINT);
        // Ended long before the flood would stop by itself.
        int ws = 0;
        bool ended = false;
        while (!ended && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
            ended = ::waitpid(run.pid, &ws, WNOHANG) == run.pid;
            if (!ended) usleep(50000);
        }
        if (!ended) {
            ::kill(run.pid, SIGKILL);
            ::waitpid(run.pid, &ws, 0);
        }
        EXPECT_TRUE(ended) << "still listening 20 s after the start under the flood";
        EXPECT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0) << ws;
        CliRun r;
        Read_File(run.out, r.out);
        EXPECT_NE(r.out.find(src + ": "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("129029"), std::string::npos) << r.out;
    }
}

// The file to save to is checked before listening: nothing is heard when it cannot be written.
TEST_F(CliListen, ASaveTargetThatCannotBeWrittenIsRefusedBeforeListening) {
    namespace fs = std::filesystem;
    fs::create_symlink(dir + "/missing/x.log", dir + "/dangling.log");
    fs::create_symlink("/dev/null", dir + "/null.log");
    fs::create_directory(dir + "/sub");
    struct Case {
        std::string target;
        std::string error;
    } cases[] = {
        {dir + "/dangling.log",
         dir + "/dangling.log: is a symbolic link to a file that does not exist; not replaced"},
        {dir + "/null.log", dir + "/null.log: is a symbolic link to a character device"},
        {dir + "/none/x.log", dir + "/none/x.log: cannot create the file: "},
        {dir + "/sub", dir + "/sub: a folder, not a file to save to"},
    };
    for (const Case& c : cases) {
        // Nobody listens on port 1 of the loopback: a check after listening would say so first.
        CliRun r = Cf({"listen", "tcp:127.0.0.1:1", "--save", c.target});
        EXPECT_EQ(r.status, 1) << c.target;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("cannot be opened"), std::string::npos) << r.err;
    }

    // Read-only file and folder, as the unprivileged user (root may write them).
    fs::permissions(dir, fs::perms(0755));
    fs::create_directory(dir + "/ro");
    fs::create_directory(dir + "/rw");
    fs::permissions(dir + "/rw", fs::perms::all);
    const std::string roFile = dir + "/rw/file.log"; // the folder would take a new file
    { std::ofstream(roFile) << "old"; }
    fs::permissions(roFile, fs::perms(0444));
    fs::permissions(dir + "/ro", fs::perms(0555));
    const std::string scratch = dir + "/scratch";
    fs::create_directory(scratch);
    fs::permissions(scratch, fs::perms::all);
    std::string failure;
    const std::string report = test::Run_Unprivileged(
        [&] {
            std::string out;
            for (const std::string& target : {roFile, dir + "/ro/new.log"}) {
                CliRun r = test::Run_Cli({"listen", "tcp:127.0.0.1:1", "--save", target}, scratch);
                out += std::to_string(r.status) + " " + r.err;
            }
            return out;
        },
        failure);
    ASSERT_EQ(failure, "");
    EXPECT_NE(report.find("1 cf40718 listen: " + roFile + ": cannot write the file: "),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("1 cf40718 listen: " + dir + "/ro/new.log: cannot create the file: "),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("cannot be opened"), std::string::npos) << report;
}

// A target that breaks while listening (here: a folder put in its place) costs no capture: it is
// kept in a temporary file whose name is printed.
TEST_F(CliListen, ASaveThatFailsAtTheEndKeepsTheCaptureElsewhere) {
    std::string text;
    for (const test::TrafficFrame& f : test::Boat_Round(0))
        text += test::Raw_Line(f) + "\r\n";
    GatewayStandIn gw(text, true);
    const std::string log = dir + "/capture.log";
    const test::CliStarted run =
        test::Start_Cli({"listen", gw.Source(), "--seconds", "2", "--save", log}, dir + "/run");
    ASSERT_GT(run.pid, 0);
    std::string err;
    for (int i = 0; i < 500 && err.find("listening to") == std::string::npos; ++i) {
        usleep(20000);
        Read_File(run.err, err);
    }
    std::filesystem::create_directory(log);
    CliRun r;
    ASSERT_EQ(test::Wait_Cli(run, &r), 1) << r.out << r.err;
    EXPECT_NE(r.err.find(log + ": is a folder, not a file; not replaced\n"), std::string::npos)
        << r.err;
    const std::string mark = "the capture is kept in ";
    const size_t at = r.err.find(mark);
    ASSERT_NE(at, std::string::npos) << r.err;
    const std::string kept =
        r.err.substr(at + mark.size(), r.err.find('\n', at) - at - mark.size());
    CliRun back = Cf({"learn", kept});
    std::filesystem::remove(kept);
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(Table_Of(back.out), Table_Of(r.out));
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
