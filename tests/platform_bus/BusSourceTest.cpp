// The live bus sources with real parts: Qt Serial Bus's virtualcan plugin on a server of the
// test's own, TCP and UDP on 127.0.0.1, and a pseudo-terminal for the serial port. Whatever the
// source, the listener sends nothing.

#include "platform/bus/BusSource.h"
#include "core/buslog/LearnTexts.h"
#include "support/BusTraffic.h"
#include "support/VirtualCan.h"

#include <QCanBus>
#include <QCanBusDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <pty.h>
#include <stdexcept>
#include <unistd.h>

namespace cf::platform {
namespace {

using test::Boat_Round;
using test::Free_Port;
using test::Raw_Line;
using test::Wait_For;

// Qt's sockets and events need an application object. It keeps references to argc and argv, so
// these are static, and the object is never deleted, so that it serves every test in the process.
void Ensure_App() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_platform_bus";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

// Each entry reads "pgn/source shape". Sorting as text makes the result independent of the order
// in which the summary lists them.
std::vector<std::string> Shapes(const BusLogSummary& s) {
    std::vector<std::string> out;
    for (const BusPgnSeen& p : s.pgns)
        out.push_back(std::to_string(p.pgn) + "/" + std::to_string(p.source) + " " +
                      Bus_Shape_Text(p));
    std::sort(out.begin(), out.end());
    return out;
}

// Must stay in the text order that Shapes produces, since the two lists are compared element by
// element.
const std::vector<std::string> kBoatShapes = {"126996/5 ISO transport, 134 bytes",
                                              "129025/3 single frame, 8 bytes",
                                              "129029/3 fast packet, 43 bytes"};

// A source with what it reported.
struct Listener {
    // Declared before the source that fills it, so it is destroyed after the source and outlives
    // it.
    BusCapture capture;
    std::unique_ptr<BusSource> source;
    bool opened = false;
    QString failed, lost;

    explicit Listener(const std::string& text) {
        const BusSourceParse p = Parse_Bus_Source(text);
        EXPECT_TRUE(p.source) << p.error;
        // An ASSERT cannot be used in a constructor, so an exception stops the test before the
        // empty source is used.
        if (!p.source) throw std::runtime_error("no source: " + p.error); // ends the test
        source = Make_Bus_Source(*p.source, capture);
        // Connected before Open, because a source may report while Open is still running: the UDP
        // and serial tests read `opened` right after construction. The lambdas hold `this`, so a
        // Listener must stay where it was built.
        QObject::connect(source.get(), &BusSource::Opened, [this] { opened = true; });
        QObject::connect(source.get(), &BusSource::Failed,
                         [this](const QString& w) { failed = w; });
        QObject::connect(source.get(), &BusSource::Lost, [this](const QString& w) { lost = w; });
        source->Open();
    }
    // True for a failure to open as well as for a later loss. Waiting for this along with `opened`
    // ends a wait at once when the source fails.
    bool Ended() const { return !failed.isEmpty() || !lost.isEmpty(); }
};

class BusSourceTest : public ::testing::Test {
protected:
    void SetUp() override { Ensure_App(); }
};

TEST_F(BusSourceTest, VirtualCanAdapterLearnsEveryFramingAndSendsNothing) {
    const QString iface = test::Own_Virtual_Can();
    const std::unique_ptr<QCanBusDevice> sender = test::Connect_Virtual_Can(iface);
    ASSERT_NE(sender, nullptr);

    Listener l("can:virtualcan:" + iface.toStdString());
    ASSERT_TRUE(Wait_For([&] { return l.opened || l.Ended(); })) << l.failed.toStdString();
    ASSERT_TRUE(l.opened) << l.failed.toStdString();

    // The bus's server may take the listener in a moment after the listener sees itself
    // connected: 11-bit frames go first until one arrives.
    QCanBusFrame standard(0x123, QByteArray("\x01\x02", 2)); // 11-bit: counted, not learned
    // Each try sends another frame, so the number of 11-bit frames that arrive is not known
    // beforehand; the checks below are written to hold for any number from one up.
    ASSERT_TRUE(Wait_For([&] {
        sender->writeFrame(standard);
        return l.capture.Lines() > 0;
    }));
    int sent = 0;
    for (int round = 0; round < 3; ++round)
        for (const test::TrafficFrame& f : Boat_Round(round)) {
            ASSERT_TRUE(sender->writeFrame(test::Can_Frame(f)));
            ++sent;
        }
    // Only the 29-bit frames count as Frames, so the 11-bit ones sent earlier do not disturb this
    // comparison.
    ASSERT_TRUE(Wait_For([&] { return l.capture.Frames() == uint64_t(sent); }))
        << l.capture.Frames() << " of " << sent;
    l.source->Close();
    const BusLogSummary s = l.capture.Summary();
    EXPECT_EQ(Shapes(s), kBoatShapes);
    EXPECT_EQ(s.frames, uint64_t(sent));
    // Every line that was not learned must be one of the 11-bit frames, so nothing was skipped for
    // another reason.
    EXPECT_EQ(s.skipped[size_t(LogSkip::StandardId)].count, s.lines - s.frames);
    EXPECT_GE(s.skipped[size_t(LogSkip::StandardId)].count, 1u);
    // Nothing came back to the sender: the listener wrote no frame.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(sender->framesAvailable(), 0);
    sender->disconnectDevice();
}

TEST_F(BusSourceTest, CanPluginOrInterfaceThatCannotOpenFails) {
    Listener noPlugin("can:no-such-plugin:can0");
    // Failure may be reported through the event loop, so it is awaited rather than read straight
    // after construction.
    ASSERT_TRUE(Wait_For([&] { return noPlugin.Ended(); }));
    EXPECT_FALSE(noPlugin.failed.isEmpty());
    EXPECT_FALSE(noPlugin.opened);
}

// A TCP gateway on 127.0.0.1 that sends `text` to the first client and then closes, or stays
// silent; it records whatever the client sends.
struct TcpGateway {
    QTcpServer server;
    // Owned by the server, which deletes it along with itself.
    QTcpSocket* client = nullptr;
    QByteArray received;

    // Port 0 lets the system choose a free port, which Source() then reads back from the server.
    TcpGateway() { server.listen(QHostAddress::LocalHost, 0); }
    std::string Source() const { return "tcp:127.0.0.1:" + std::to_string(server.serverPort()); }
    // False when no client connects in time. Must have succeeded before a test uses `client`,
    // which is null until then.
    bool Accept() {
        if (!Wait_For([&] { return server.hasPendingConnections(); })) return false;
        client = server.nextPendingConnection();
        QObject::connect(client, &QTcpSocket::readyRead, [this] { received += client->readAll(); });
        return true;
    }
};

TEST_F(BusSourceTest, TcpGatewayClosingMidwayEndsTheCaptureWithWhatCame) {
    TcpGateway gw;
    Listener l(gw.Source());
    ASSERT_TRUE(gw.Accept());
    ASSERT_TRUE(Wait_For([&] { return l.opened; }));
    // A line that is no frame must be counted as skipped and must not keep the lines after it from
    // being read.
    QByteArray text = "junk from the gateway\n";
    for (int round = 0; round < 3; ++round)
        for (const test::TrafficFrame& f : Boat_Round(round))
            text += QByteArray::fromStdString(Raw_Line(f) + "\r\n");
    // This line is whole but lacks its line end, so the source has to hand over the rest of its
    // buffer when the connection closes.
    text += QByteArray::fromStdString(Raw_Line(Boat_Round(3)[0])); // cut short by the close
    gw.client->write(text);
    gw.client->flush();
    // Closes only after the pending bytes are written, so the listener can still get the whole
    // text.
    gw.client->disconnectFromHost();
    ASSERT_TRUE(Wait_For([&] { return l.Ended(); }));
    // The connection had been opened, so its end is reported as Lost and not as Failed.
    EXPECT_TRUE(l.failed.isEmpty());
    EXPECT_EQ(l.lost.toStdString(), "the gateway closed the connection");
    EXPECT_EQ(Shapes(l.capture.Summary()), kBoatShapes);
    // Three full rounds plus the last line without a line end.
    EXPECT_EQ(l.capture.Frames(), 3u * test::kBoatRoundFrames + 1);
    EXPECT_EQ(l.capture.Summary().skipped[size_t(LogSkip::NotAFrame)].count, 1u);
    EXPECT_TRUE(gw.received.isEmpty());
}

TEST_F(BusSourceTest, TcpConnectionRefusedFails) {
    Listener l("tcp:127.0.0.1:" + std::to_string(Free_Port()));
    ASSERT_TRUE(Wait_For([&] { return l.Ended(); }));
    EXPECT_FALSE(l.opened);
    EXPECT_TRUE(l.failed.contains(QStringLiteral("refused"), Qt::CaseInsensitive))
        << l.failed.toStdString();
}

TEST_F(BusSourceTest, SilentTcpGatewayStaysOpenUntilClosed) {
    TcpGateway gw;
    Listener l(gw.Source());
    ASSERT_TRUE(gw.Accept());
    ASSERT_TRUE(Wait_For([&] { return l.opened; }));
    // Handles events for up to 200 ms, so that a source that wrote something or gave up on the
    // silent gateway could show it.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    l.source->Close();
    EXPECT_FALSE(l.Ended()); // closing by the listener is no loss
    EXPECT_EQ(l.capture.Lines(), 0u);
    EXPECT_TRUE(gw.received.isEmpty());
}

TEST_F(BusSourceTest, UdpDatagramsOfLinesAndJunk) {
    // Bound only to learn a free port number, then closed so that the listener can take that port.
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    const quint16 port = probe.localPort();
    probe.close();
    Listener l("udp:127.0.0.1:" + std::to_string(port));
    // UDP has no connection to wait for, so the source must already be open when the constructor
    // returns.
    ASSERT_TRUE(l.opened) << l.failed.toStdString();

    QUdpSocket sender;
    int datagrams = 0;
    for (int round = 0; round < 3; ++round) {
        QByteArray batch; // a gateway may put several lines into one datagram
        for (const test::TrafficFrame& f : Boat_Round(round))
            batch += QByteArray::fromStdString(Raw_Line(f) + "\n");
        sender.writeDatagram(batch, QHostAddress::LocalHost, port);
        // Has no newline: the end of a datagram ends its line too. Were it joined to the next
        // batch instead, the first frame of that batch would be spoilt.
        sender.writeDatagram(QByteArray("not a frame"), QHostAddress::LocalHost, port);
        datagrams += 2;
    }
    // Each round brings its frames and one junk line, which makes three extra lines over the three
    // rounds.
    ASSERT_TRUE(Wait_For([&] { return l.capture.Lines() == 3u * test::kBoatRoundFrames + 3; }));
    l.source->Close();
    EXPECT_EQ(Shapes(l.capture.Summary()), kBoatShapes);
    EXPECT_EQ(l.capture.Summary().skipped[size_t(LogSkip::NotAFrame)].count, 3u);

    // A port already taken cannot be opened.
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::LocalHost, 0));
    Listener taken("udp:127.0.0.1:" + std::to_string(holder.localPort()));
    EXPECT_FALSE(taken.opened);
    EXPECT_FALSE(taken.failed.isEmpty());
}

TEST_F(BusSourceTest, SerialGatewayThroughAPseudoTerminal) {
    int master = -1, slave = -1;
    char name[128] = {};
    // The test plays the gateway on the master end, while the listener opens the slave by its name
    // as it would a serial port.
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    Listener l(std::string("serial:") + name + ":38400");
    ASSERT_TRUE(l.opened) << l.failed.toStdString();
    ::close(slave); // the listener holds its own descriptor

    std::string text = "boot message of the gateway\r\n";
    for (int round = 0; round < 2; ++round)
        for (const test::TrafficFrame& f : Boat_Round(round))
            text += Raw_Line(f) + "\r\n";
    ASSERT_EQ(::write(master, text.data(), text.size()), ssize_t(text.size()));
    // Two rounds of frames and the boot message, which counts as a line though it is no frame.
    ASSERT_TRUE(Wait_For([&] { return l.capture.Lines() == 2u * test::kBoatRoundFrames + 1; }));
    l.source->Close();
    EXPECT_EQ(Shapes(l.capture.Summary()), kBoatShapes);

    // Nothing was written to the gateway: the master end has nothing to read.
    const int flags = ::fcntl(master, F_GETFL);
    ::fcntl(master, F_SETFL, flags | O_NONBLOCK);
    char buf[64];
    // Non-blocking mode makes an empty read return at once with -1 instead of waiting. A terminal
    // left with echo on would be caught here as well, since the master would read back its own
    // text.
    EXPECT_LE(::read(master, buf, sizeof buf), 0);
    ::close(master);

    // The path does not exist, so opening fails inside the constructor and the result can be read
    // without waiting.
    Listener missing("serial:/nonexistent/ttyNONE");
    EXPECT_FALSE(missing.opened);
    EXPECT_FALSE(missing.failed.isEmpty());
}

} // namespace
} // namespace cf::platform
