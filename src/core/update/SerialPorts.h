#pragma once
// The serial ports the serial update offers: COM ports, and USB serial adapters shown with the
// device beside their COM name.

#include <string>

namespace cf {

// One choice of the port list. `com` is the COM number (1..256), 0 for a USB serial adapter
// that has no COM name yet; `device` is the adapter's device for an adapter, empty otherwise.
struct SerialPort {
    int com = 0;
    std::string device;
    bool denied = false; // present, but this user may not open it (not in the port's group)

    bool operator==(const SerialPort&) const = default;
};

// "COM3", "COM3 (/dev/ttyUSB0)", or the bare device of an adapter without a COM name.
std::string Port_Label(const SerialPort& port);

// "COM" and the number, as the updater's parameter string names the port; empty for 0.
std::string Com_Name(int com);

// True for the names USB serial adapters get: "ttyUSB" or "ttyACM" followed by digits only.
bool Is_Usb_Serial_Name(const std::string& name);

} // namespace cf
