#pragma once
// Finding the serial (COM) ports present, by probing each one, and the USB serial adapters that
// a Windows updater run through wine reaches by a COM name.

#include "core/update/SerialPorts.h"

#include <string>
#include <vector>

namespace cf::platform {

inline constexpr int kMaxComPort = 256;

// The outcome of giving a USB serial adapter a COM name.
struct ComLink {
    enum class Outcome {
        Made,     // `com` names the adapter now; `link` is the link made for it
        NoPrefix, // there is no Wine prefix at `prefix` to hold the link; nothing was created
        Failed,   // `error` says why
    };
    Outcome outcome = Outcome::Failed;
    int com = 0;
    std::string link;
    std::string prefix;
    std::string error;
};

class PortProbe {
public:
    virtual ~PortProbe() = default;
    // The numbers of the COM ports present, in increasing order, ports in use included.
    virtual std::vector<int> Enum_Ports() = 0;
    // The choices of the port list: the COM ports present in increasing order, each USB serial
    // adapter among them with its device, then the adapters present that have no COM name yet;
    // each marked when this user may not open it.
    virtual std::vector<SerialPort> List_Ports() {
        std::vector<SerialPort> out;
        for (int n : Enum_Ports())
            out.push_back({n, {}, false});
        return out;
    }
    // Gives the adapter `device` a COM name.
    virtual ComLink Name_Adapter(const std::string& device) {
        ComLink r;
        r.error = "no COM names can be made here";
        (void)device;
        return r;
    }
};

// COM n is the device the link "comN" of the Wine prefix's dosdevices folder names when that
// folder exists (the name space a Windows updater run through wine sees), and
// <devFolder>/ttyS(n-1) otherwise. A port is present when its device, a character device,
// opens for reading and writing (non-blocking, not as controlling terminal, nothing changed,
// closed at once) or refuses because another program holds it (busy, access denied).
// USB serial adapters are the devices ttyUSB<n> and ttyACM<n> of <devFolder> that are present
// by the same rule; one has a COM name when a comN link of the prefix leads to it.
class LinuxPortProbe : public PortProbe {
public:
    // The dosdevices folder of $WINEPREFIX (or ~/.wine) and /dev.
    LinuxPortProbe();
    LinuxPortProbe(std::string dosDevicesFolder, std::string devFolder);

    std::vector<int> Enum_Ports() override;
    std::vector<SerialPort> List_Ports() override;
    // Makes the link comN to `device` in the dosdevices folder at the lowest N from 1 to 256
    // that no entry of the folder holds yet. Without the dosdevices folder nothing is created:
    // a prefix made by hand would lack what wine puts into one.
    ComLink Name_Adapter(const std::string& device) override;

    // The device probed for COM n (1..256).
    std::string Device_For(int n) const;
    // The USB serial adapters present, ttyACM before ttyUSB, each in number order.
    std::vector<std::string> Usb_Adapters() const;

    static std::string Default_Dos_Devices();

private:
    std::string dosDevices_;
    std::string dev_;
};

// Windows: COM n is present when the system names a device "COMn" (QueryDosDeviceW), in use or
// not. Windows names its USB serial adapters itself, so there are none without a COM name.
class WindowsPortProbe : public PortProbe {
public:
    std::vector<int> Enum_Ports() override;
};

// True when `device` is present by the rule above.
bool Probe_Port(const std::string& device);

// True when `device` is a character device this user may not open for reading and writing (its
// permissions admit only its owner and group, "dialout" for serial ports).
bool Port_Denied(const std::string& device);

} // namespace cf::platform
