#include "platform/PortProbe.h"

#include "core/workspace/FileIo.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cf::platform {

bool Probe_Port(const std::string& device) {
    struct stat sb;
    // Tested before opening, so that ordinary files and other non-character devices are never
    // opened.
    if (::stat(device.c_str(), &sb) != 0 || !S_ISCHR(sb.st_mode)) return false;
    // Non-blocking, as opening a serial line may otherwise wait for the carrier signal.
    int fd = ::open(device.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno == EBUSY || errno == EACCES;
}

// An empty variable counts as unset. An empty result makes Device_For use the ttyS names.
std::string LinuxPortProbe::Default_Dos_Devices() {
    const char* prefix = ::getenv("WINEPREFIX");
    if (prefix && *prefix) return Join_Path(prefix, "dosdevices");
    const char* home = ::getenv("HOME");
    if (home && *home) return Join_Path(Join_Path(home, ".wine"), "dosdevices");
    return {};
}

LinuxPortProbe::LinuxPortProbe() : LinuxPortProbe(Default_Dos_Devices(), "/dev") {}

LinuxPortProbe::LinuxPortProbe(std::string dosDevicesFolder, std::string devFolder)
    : dosDevices_(std::move(dosDevicesFolder)), dev_(std::move(devFolder)) {}

// COM 1 is ttyS0, hence n - 1. Once the dosdevices folder exists, a missing comN link means no
// such port; there is no fallback to ttyS.
std::string LinuxPortProbe::Device_For(int n) const {
    if (!dosDevices_.empty() && Folder_Exists(dosDevices_))
        return Join_Path(dosDevices_, "com" + std::to_string(n));
    return Join_Path(dev_, "ttyS" + std::to_string(n - 1));
}

std::vector<int> LinuxPortProbe::Enum_Ports() {
    std::vector<int> ports;
    for (int n = 1; n <= kMaxComPort; ++n)
        if (Probe_Port(Device_For(n))) ports.push_back(n);
    return ports;
}

} // namespace cf::platform
