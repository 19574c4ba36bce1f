// The configurator: wires the platform services into the main window and runs the event loop.

#include "core/workspace/AppState.h"
#include "platform/Pinger.h"
#include "platform/PortProbe.h"
#include "platform/ProcessLauncher.h"
#include "platform/TerminationSignals.h"
#include "platform/UrlOpener.h"
#include "platform/desktop/QtHttpClient.h"
#include "platform/desktop/QtTrash.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SignalClose.h"
#include "ui/shared/Services.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Qt aborts with a toolkit message when it finds no display; say what to do instead.
bool haveDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv) {
    if (!haveDisplay()) {
        std::fprintf(stderr,
                     "No display found: the configurator needs a desktop session.\n"
                     "On a machine without one, run it under a virtual display:\n"
                     "  xvfb-run -a %s\n",
                     argv[0]);
        return 1;
    }
    // From here on SIGTERM and SIGINT wait on the pipe until the window can close.
    const int signalFd = cf::platform::Install_Termination_Pipe();
    QApplication app(argc, argv);
    QApplication::setApplicationName(cf::kSoftwareCode);
    // Watched before the window exists: its start-up may show a message, which a signal ends.
    std::optional<cf::ui::SignalClose> signalClose;
    if (signalFd >= 0) signalClose.emplace(signalFd);

    cf::AppState st;
    cf::platform::XdgUrlOpener urls;
    cf::platform::QtHttpClient http;
    cf::ui::Services services;
    services.urls = &urls;
    services.http = &http;
    cf::platform::PosixProcessLauncher launcher;
    cf::platform::LinuxPortProbe ports;
    cf::platform::IcmpPinger pinger;
    services.launcher = &launcher;
    services.ports = &ports;
    services.pinger = &pinger;
    cf::platform::QtTrash trash;
    services.trash = &trash;

    cf::ui::TFQuillmarcheFirmWare window(st, services,
                                         QCoreApplication::applicationFilePath().toStdString());
    if (signalClose && signalClose->Watch(&window)) {
        window.close(); // signalled during start-up: end as closing the window does
        return 0;
    }
    window.show();
    return app.exec();
}
