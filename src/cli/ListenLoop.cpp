// Listening to a live source for a while, for cf40718 listen and cf40718 devices SOURCE.

#include "cli/ListenLoop.h"

#include "cli/Command.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <csignal>

namespace cf::cli {

namespace {

constexpr int kPollMs = 100;

volatile std::sig_atomic_t interrupted = 0;

void On_Interrupt(int) {
    interrupted = 1;
}

} // namespace

Listened Listen(const Command& cmd, platform::BusSource& source, const BusCapture& capture,
                int seconds) {
    interrupted = 0;
#ifdef _WIN32
    auto before = std::signal(SIGINT, On_Interrupt); // Ctrl+C in the console
#else
    struct sigaction on {
    }, before{};
    on.sa_handler = On_Interrupt;
    sigemptyset(&on.sa_mask);
    sigaction(SIGINT, &on, &before);
#endif
    Listened out;
    QEventLoop loop;
    QObject::connect(&source, &platform::BusSource::Failed, &loop, [&](const QString& why) {
        out.failed = true;
        out.reason = why;
        loop.quit();
    });
    QObject::connect(&source, &platform::BusSource::Lost, &loop, [&](const QString& why) {
        out.reason = why;
        loop.quit();
    });
    QElapsedTimer clock;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (interrupted || (source.Is_Open() && clock.elapsed() >= int64_t{seconds} * 1000))
            loop.quit();
        if (capture.Full()) {
            out.reason = QStringLiteral("the capture reached its limit of %1 MB")
                             .arg(kMaxCaptureBytes >> 20);
            loop.quit();
        }
    });
    // The time runs from the moment the source is open (a TCP connection may take a while).
    QObject::connect(&source, &platform::BusSource::Opened, &loop, [&] {
        clock.start();
        Error_Line(cmd, "listening to " + source.Name().toStdString() + " for " +
                            std::to_string(seconds) + " s (Ctrl+C stops)");
    });
    clock.start();
    poll.start(kPollMs);
    source.Open();
    if (!out.failed) loop.exec();
    source.Close();
#ifdef _WIN32
    std::signal(SIGINT, before);
#else
    sigaction(SIGINT, &before, nullptr);
#endif
    return out;
}

} // namespace cf::cli
