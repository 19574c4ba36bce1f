#include "core/workspace/ConfigurationName.h"

#include "core/lang/TextTable.h"
#include "core/workspace/Utf8.h"

#include <cstdio>

namespace cf {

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
    return std::nullopt;
}

} // namespace cf
