/*
 * Builds the text shown for a port from its COM number and device, and tells USB serial adapter
 * names by their stem and digits.
 */
#include "core/update/SerialPorts.h"

namespace cf {

std::string Com_Name(int com) {
    return com > 0 ? "COM" + std::to_string(com) : std::string();
}

std::string Port_Label(const SerialPort& port) {
    if (port.com <= 0) return port.device;
    if (port.device.empty()) return Com_Name(port.com);
    return Com_Name(port.com) + " (" + port.device + ")";
}

bool Is_Usb_Serial_Name(const std::string& name) {
    for (const char* stem : {"ttyUSB", "ttyACM"}) {
        const std::string s = stem;
        // At least one digit must follow the stem: "ttyACM0" passes, "ttyACM" and "ttyUSB0a" do
        // not.
        if (name.size() <= s.size() || name.compare(0, s.size(), s) != 0) continue;
        bool digits = true;
        for (size_t i = s.size(); i < name.size(); ++i)
            digits = digits && name[i] >= '0' && name[i] <= '9';
        if (digits) return true;
    }
    return false;
}

} // namespace cf
