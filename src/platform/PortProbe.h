#pragma once
// Finding the serial (COM) ports present, by probing each one.

#include <string>
#include <vector>

namespace cf::platform {

inline constexpr int kMaxComPort = 256;

class PortProbe {
public:
    virtual ~PortProbe() = default;
    // The numbers of the COM ports present, in increasing order, ports in use included.
    virtual std::vector<int> Enum_Ports() = 0;
};

// COM n is the device the link "comN" of the Wine prefix's dosdevices folder names when that
// folder exists (the name space a Windows updater run through wine sees), and
// <devFolder>/ttyS(n-1) otherwise. A port is present when its device, a character device,
// opens for reading and writing (non-blocking, not as controlling terminal, nothing changed,
// closed at once) or refuses because another program holds it (busy, access denied).
class LinuxPortProbe : public PortProbe {
public:
    // The dosdevices folder of $WINEPREFIX (or ~/.wine) and /dev.
    LinuxPortProbe();
    LinuxPortProbe(std::string dosDevicesFolder, std::string devFolder);

    std::vector<int> Enum_Ports() override;

    // The device probed for COM n (1..256).
    std::string Device_For(int n) const;

    static std::string Default_Dos_Devices();

private:
    std::string dosDevices_;
    std::string dev_;
};

// True when `device` is present by the rule above.
bool Probe_Port(const std::string& device);

} // namespace cf::platform
