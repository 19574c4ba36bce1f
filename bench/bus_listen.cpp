// Listening to the bus: 100 thousand frames through each live path - a virtual CAN adapter
// (Qt Serial Bus virtualcan), a gateway's TCP connection, its UDP datagrams and a serial line (a
// pseudo-terminal) - sent as fast as the sender can go from another thread. Printed per path:
// frames a second (the target is 20 times a saturated NMEA 2000 bus, 38,000 a second), frames
// lost (none allowed), the listening thread's CPU time per frame, and how far resident memory
// grew from the 10 thousandth to the last frame (the capture must not grow with its length).

#include "platform/bus/BusSource.h"
#include "support/BusTraffic.h"

#include <QCanBus>
#include <QCanBusDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

constexpr uint64_t kFrames = 100000;
constexpr uint64_t kMemoryMark = 10000;

// The boat's traffic, repeated: the frames and their RAW lines.
const std::vector<cf::test::TrafficFrame>& Frames() {
    static const std::vector<cf::test::TrafficFrame> all = [] {
        std::vector<cf::test::TrafficFrame> v;
        for (int round = 0; v.size() < kFrames; ++round)
            for (const auto& f : cf::test::Boat_Round(round))
                if (v.size() < kFrames) v.push_back(f);
        return v;
    }();
    return all;
}
const std::vector<std::string>& Lines() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v;
        for (const auto& f : Frames())
            v.push_back(cf::test::Raw_Line(f) + "\r\n");
        return v;
    }();
    return all;
}

void Ensure_App() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "bench_bus_listen";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

double Thread_Cpu_Us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

long Rss_Kib() {
    std::ifstream in("/proc/self/status");
    std::string key;
    long v = 0;
    while (in >> key)
        if (key == "VmRSS:" && in >> v) return v;
    return 0;
}

quint16 Free_Port() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

struct Result {
    uint64_t received = 0;
    double seconds = 0, cpuUs = 0, growthMB = 0;
    bool opened = false;
};

// Listens to `source` until every frame came (or nothing came for 5 s); `start` begins sending
// once the source is open.
Result Listen(const std::string& source, const std::function<void(const cf::BusCapture&)>& start) {
    Result r;
    cf::BusCapture capture;
    std::unique_ptr<cf::platform::BusSource> s =
        cf::platform::Make_Bus_Source(*cf::Parse_Bus_Source(source).source, capture);
    bool failed = false;
    QObject::connect(s.get(), &cf::platform::BusSource::Opened, [&] { r.opened = true; });
    QObject::connect(s.get(), &cf::platform::BusSource::Failed,
                     [&](const QString&) { failed = true; });
    s->Open();
    QElapsedTimer wait;
    wait.start();
    while (!r.opened && !failed && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!r.opened) return r;
    const double cpu0 = Thread_Cpu_Us();
    start(capture);
    QElapsedTimer clock;
    clock.start();
    long rssMark = 0;
    uint64_t last = 0;
    qint64 lastChange = 0;
    double cpuAtLast = cpu0;
    // Sleeps until something happens; a timer wakes the loop to see whether the sender stopped.
    QTimer wake;
    wake.start(20);
    while (capture.Frames() < kFrames && clock.elapsed() - lastChange < 5000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (capture.Lines() != last) {
            last = capture.Lines();
            lastChange = clock.elapsed();
            cpuAtLast = Thread_Cpu_Us();
        }
        if (!rssMark && capture.Frames() >= kMemoryMark) rssMark = Rss_Kib();
    }
    r.seconds =
        double(capture.Frames() >= kFrames ? clock.nsecsElapsed() : lastChange * 1000000) / 1e9;
    r.cpuUs = cpuAtLast - cpu0;
    r.received = capture.Frames();
    r.growthMB = double(Rss_Kib() - rssMark) / 1024.0;
    s->Close();
    return r;
}

void Report(benchmark::State& state, const Result& r) {
    if (!r.opened) {
        state.SkipWithError("the source could not be opened");
        return;
    }
    state.SetIterationTime(r.seconds);
    state.counters["frames"] = double(r.received);
    state.counters["lost"] = double(kFrames - std::min(kFrames, r.received));
    state.counters["frames_per_s"] = r.seconds > 0 ? double(r.received) / r.seconds : 0;
    state.counters["cpu_us_per_frame"] = r.received ? r.cpuUs / double(r.received) : 0;
    state.counters["growth_MB"] = r.growthMB;
}

// A virtualcan client in a thread of its own, writing every frame as fast as it can.
class CanSender : public QThread {
public:
    explicit CanSender(QString iface) : iface_(std::move(iface)) {}
    std::atomic<bool> probe{false}, go{false}, connected{false}, stop{false};
    std::atomic<int> refused{0};

protected:
    void run() override {
        std::unique_ptr<QCanBusDevice> d(
            QCanBus::instance()->createDevice(QStringLiteral("virtualcan"), iface_));
        if (!d || !d->connectDevice()) return;
        while (!stop && d->state() != QCanBusDevice::ConnectedState)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        connected = true;
        // 11-bit frames, which teach nothing, until the listener is seen to get them: the bus's
        // server takes a new client in a moment after the client sees itself connected.
        const QCanBusFrame standard(0x123, QByteArray("\x01", 1));
        while (!stop && !go) {
            if (probe) d->writeFrame(standard);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        size_t i = 0;
        for (const auto& f : Frames()) {
            QCanBusFrame q(f.id, QByteArray(reinterpret_cast<const char*>(f.data.data()),
                                            qsizetype(f.data.size())));
            if (!d->writeFrame(q)) ++refused;
            if (++i % 256 == 0) QCoreApplication::processEvents();
        }
        while (!stop)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        d->disconnectDevice();
    }

private:
    QString iface_;
};

void BM_Listen_VirtualCan(benchmark::State& state) {
    Ensure_App();
    for (auto _ : state) {
        const QString iface = QStringLiteral("tcp://127.0.0.1:%1/can0").arg(Free_Port());
        CanSender sender(iface); // creates the bus's server, so it runs in the sender's thread
        sender.start();
        QElapsedTimer t;
        t.start();
        while (!sender.connected && t.elapsed() < 5000)
            QThread::msleep(5);
        const Result r =
            Listen("can:virtualcan:" + iface.toStdString(), [&](const cf::BusCapture& c) {
                sender.probe = true;
                QElapsedTimer settle;
                settle.start();
                while (c.Lines() == 0 && settle.elapsed() < 5000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                sender.go = true;
            });
        sender.stop = true;
        sender.wait();
        Report(state, r);
        state.counters["refused_by_sender"] = double(sender.refused.load());
    }
}

void BM_Listen_Tcp(benchmark::State& state) {
    Ensure_App();
    for (auto _ : state) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), len);
        ::listen(fd, 1);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        std::atomic<bool> go{false};
        std::thread gateway([&] {
            const int c = ::accept(fd, nullptr, nullptr);
            while (!go)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::string batch;
            for (const std::string& l : Lines()) {
                batch += l;
                if (batch.size() > 16384) {
                    (void)!::write(c, batch.data(), batch.size());
                    batch.clear();
                }
            }
            (void)!::write(c, batch.data(), batch.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::close(c);
        });
        const Result r = Listen("tcp:127.0.0.1:" + std::to_string(ntohs(a.sin_port)),
                                [&](const cf::BusCapture&) { go = true; });
        gateway.join();
        ::close(fd);
        Report(state, r);
    }
}

void BM_Listen_Udp(benchmark::State& state) {
    Ensure_App();
    for (auto _ : state) {
        const quint16 port = Free_Port(); // free for TCP; UDP's own bind tells if taken
        std::atomic<bool> go{false};
        std::thread gateway([&] {
            const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(port);
            while (!go)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Whole lines packed into datagrams of up to 1400 bytes, as gateways send them.
            std::string batch;
            auto flush = [&] {
                ::sendto(s, batch.data(), batch.size(), 0, reinterpret_cast<sockaddr*>(&a),
                         sizeof a);
                batch.clear();
            };
            for (const std::string& l : Lines()) {
                if (batch.size() + l.size() > 1400) flush();
                batch += l;
            }
            flush();
            ::close(s);
        });
        const Result r = Listen("udp:127.0.0.1:" + std::to_string(port),
                                [&](const cf::BusCapture&) { go = true; });
        gateway.join();
        Report(state, r);
    }
}

void BM_Listen_Serial(benchmark::State& state) {
    Ensure_App();
    for (auto _ : state) {
        int master = -1, slave = -1;
        char name[128] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        std::atomic<bool> go{false};
        std::thread gateway([&] {
            while (!go)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            for (const std::string& l : Lines()) {
                size_t at = 0;
                while (at < l.size()) {
                    const ssize_t n = ::write(master, l.data() + at, l.size() - at);
                    if (n <= 0) return;
                    at += size_t(n);
                }
            }
        });
        const Result r =
            Listen(std::string("serial:") + name, [&](const cf::BusCapture&) { go = true; });
        gateway.join();
        ::close(slave);
        ::close(master);
        Report(state, r);
    }
}

BENCHMARK(BM_Listen_VirtualCan)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Listen_Tcp)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Listen_Udp)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Listen_Serial)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
