/*
 * Supplies the Linux and POSIX classes behind the service interfaces; each call builds a new
 * object, which the caller owns through the returned pointer.
 */
#include "platform/Native.h"

namespace cf::platform {

std::unique_ptr<ProcessLauncher> Native_Process_Launcher() {
    return std::make_unique<PosixProcessLauncher>();
}

std::unique_ptr<PortProbe> Native_Port_Probe() {
    return std::make_unique<LinuxPortProbe>();
}

std::unique_ptr<Pinger> Native_Pinger() {
    return std::make_unique<IcmpPinger>();
}

std::unique_ptr<UrlOpener> Native_Url_Opener() {
    return std::make_unique<XdgUrlOpener>();
}

} // namespace cf::platform
