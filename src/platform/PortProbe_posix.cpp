#include "platform/PortProbe.h"

#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cf::platform {

namespace {
// The same file: a link and the device it leads to, or two links to one device.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// "ttyACM3" before "ttyUSB0", and "ttyUSB2" before "ttyUSB10".
bool adapterOrder(const std::string& a, const std::string& b) {
    const std::string sa = a.substr(0, 6), sb = b.substr(0, 6);
    if (sa != sb) return sa < sb;
    return std::strtoul(a.c_str() + 6, nullptr, 10) < std::strtoul(b.c_str() + 6, nullptr, 10);
}

std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
} // namespace

bool Probe_Port(const std::string& device) {
    struct stat sb;
    if (::stat(device.c_str(), &sb) != 0 || !S_ISCHR(sb.st_mode)) return false;
    int fd = ::open(device.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno == EBUSY || errno == EACCES;
}

bool Port_Denied(const std::string& device) {
    struct stat sb;
    if (::stat(device.c_str(), &sb) != 0 || !S_ISCHR(sb.st_mode)) return false;
    int fd = ::open(device.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == EACCES || errno == EPERM;
}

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

std::vector<std::string> LinuxPortProbe::Usb_Adapters() const {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dev_.c_str())) {
        while (dirent* e = ::readdir(d))
            if (Is_Usb_Serial_Name(e->d_name)) names.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end(), adapterOrder);
    std::vector<std::string> adapters;
    for (const std::string& name : names) {
        std::string device = Join_Path(dev_, name);
        if (Probe_Port(device)) adapters.push_back(device);
    }
    return adapters;
}

std::vector<SerialPort> LinuxPortProbe::List_Ports() {
    std::vector<std::string> adapters = Usb_Adapters();
    std::vector<bool> named(adapters.size(), false);
    const bool prefix = !dosDevices_.empty() && Folder_Exists(dosDevices_);
    std::vector<SerialPort> out;
    for (int n : Enum_Ports()) {
        SerialPort port{n, {}, false};
        for (size_t i = 0; prefix && i < adapters.size(); ++i) {
            if (named[i] || !sameFile(Device_For(n), adapters[i])) continue;
            port.device = adapters[i];
            named[i] = true;
            break;
        }
        port.denied = Port_Denied(Device_For(n));
        out.push_back(port);
    }
    for (size_t i = 0; i < adapters.size(); ++i)
        if (!named[i]) out.push_back({0, adapters[i], Port_Denied(adapters[i])});
    return out;
}

ComLink LinuxPortProbe::Name_Adapter(const std::string& device) {
    ComLink r;
    r.prefix = parentOf(dosDevices_);
    if (dosDevices_.empty() || !Folder_Exists(dosDevices_)) {
        r.outcome = ComLink::Outcome::NoPrefix;
        return r;
    }
    for (int n = 1; n <= kMaxComPort; ++n) {
        std::string link = Join_Path(dosDevices_, "com" + std::to_string(n));
        // Creating the link is the test for a free number, so two configurators cannot take
        // the same one.
        if (::symlink(device.c_str(), link.c_str()) == 0) {
            r.outcome = ComLink::Outcome::Made;
            r.com = n;
            r.link = link;
            return r;
        }
        if (errno != EEXIST) {
            r.error = std::strerror(errno);
            return r;
        }
    }
    r.error = "every COM number from 1 to 256 is taken";
    return r;
}

} // namespace cf::platform
