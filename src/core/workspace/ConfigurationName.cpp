#include "core/workspace/ConfigurationName.h"

#include "core/lang/TextTable.h"
#include "core/workspace/Utf8.h"

#include <cctype>
#include <cstdio>

namespace cf {

namespace {

// The device names Windows keeps for itself: no file or folder has one as its name, whatever
// extension follows (NUL.txt is the device too) and in any case. The part before the first
// dot, without the blanks Windows drops from its end; empty when it is none of them.
std::string reservedDeviceName(const std::string& name) {
    std::string base = name.substr(0, name.find('.'));
    const size_t end = base.find_last_not_of(' ');
    base.resize(end == std::string::npos ? 0 : end + 1);
    std::string upper;
    for (const char c : base)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* device : {"CON", "PRN", "AUX", "NUL"})
        if (upper == device) return base;
    if (upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
        upper[3] >= '1' && upper[3] <= '9')
        return base;
    return {};
}

} // namespace

std::optional<NameRefusal> Refused_Name(const std::string& name) {
    char buf[12];
    if (const size_t sep = name.find_first_of("/\\"); sep != std::string::npos)
        return NameRefusal{kTxNameRefusedChar, std::string(1, name[sep])};
    if (const size_t bad = First_Invalid_Utf8(name); bad != std::string::npos) {
        std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned char>(name[bad]));
        return NameRefusal{kTxNameRefusedUtf8, buf};
    }
    if (name.size() > 1 && name[0] == '.' && name != "..")
        return NameRefusal{kTxNameRefusedDot, {}};
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // C0 controls and DEL; C1 controls (U+0080 to U+009F) as their two bytes.
        const bool c1 = c == 0xC2 && i + 1 < name.size() &&
                        static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(name[i + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F || c1) {
            const unsigned cp = c1 ? static_cast<unsigned char>(name[i + 1]) : c;
            std::snprintf(buf, sizeof buf, "U+%04X", cp);
            return NameRefusal{kTxNameRefusedControl, buf};
        }
    }
    // A configuration moves between Linux and Windows: what Windows cannot name is refused on
    // every system. "." and ".." are the caller's matter.
    if (name != "." && name != ".." && !name.empty() && (name.back() == ' ' || name.back() == '.'))
        return NameRefusal{kTxNameRefusedEnd, {}};
    if (std::string device = reservedDeviceName(name); !device.empty())
        return NameRefusal{kTxNameRefusedDevice, device};
    return std::nullopt;
}

} // namespace cf
