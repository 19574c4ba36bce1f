// The configurator: wires the platform services into the main window and runs the event loop.

#include "core/workspace/AppState.h"
#include "platform/Native.h"
#include "platform/TerminationSignals.h"
#include "platform/desktop/QtHttpClient.h"
#include "platform/desktop/QtTrash.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SignalClose.h"
#include "ui/shared/Services.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// Qt aborts with a toolkit message when it finds no display; say what to do instead. Windows
// always has its desktop.
bool haveDisplay() {
#ifdef _WIN32
    return true;
#endif
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

// What --help prints, also the program's manual page (made from it by help2man).
constexpr char kHelp[] =
    "Usage: Quillmarch_NMEA2000_Ethernet [--help | --version]\n"
    "\n"
    "The configurator keeps named configurations of the GW40718 converter and leads, in four\n"
    "steps, from a configuration to the device: create or open a configuration, edit its\n"
    "communication settings, edit its table of received PGNs (by hand, from the PGN catalog,\n"
    "from a bus log or by listening to the bus), and update the device: it writes the two\n"
    "device images and starts the maker's updater program over a serial port or Ethernet.\n"
    "The menu entry is \"CF40718 Configurator\".\n"
    "\n"
    "Files:\n"
    "  ~/.local/share/cf40718/  the workspace of the installed program (under $XDG_DATA_HOME\n"
    "                           when that is set): Quillmarch.xml (the settings), MASTER/\n"
    "                           (device data files), PROJECTS/ (one folder per configuration)\n"
    "                           and LANGUAGE/ (language files). Put the maker's updaters\n"
    "                           Ser_40718_Update.exe and TCP_40718_Update.exe here.\n"
    "  /usr/share/doc/cf40718/guide/index.html\n"
    "                           the user guide, also opened from the About box.\n"
    "\n"
    "See also cf40718(1), the same work from the command line.\n";

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kHelp, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Quillmarch_NMEA2000_Ethernet %s\n", cf::kSoftwareVersion);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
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
    auto urls = cf::platform::Native_Url_Opener();
    cf::platform::QtHttpClient http;
    cf::ui::Services services;
    services.urls = urls.get();
    services.http = &http;
    auto launcher = cf::platform::Native_Process_Launcher();
    auto ports = cf::platform::Native_Port_Probe();
    auto pinger = cf::platform::Native_Pinger();
    services.launcher = launcher.get();
    services.ports = ports.get();
    services.pinger = pinger.get();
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
