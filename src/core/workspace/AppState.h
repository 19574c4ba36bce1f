#pragma once
// The process-wide values of the configurator: one plain record that the program owns and
// passes to every operation that reads or changes them.

#include <string>
#include <vector>

namespace cf {

// The bus source the receive editor last listened to, each kind's fields kept apart; empty
// values were never chosen.
struct BusListenSettings {
    std::string kind; // "can", "tcp", "udp" or "serial"
    std::string canPlugin, canInterface;
    std::string tcpHost, tcpPort;
    std::string udpPort;
    std::string serialPort, serialBaud;

    bool Empty() const {
        return kind.empty() && canPlugin.empty() && canInterface.empty() && tcpHost.empty() &&
               tcpPort.empty() && udpPort.empty() && serialPort.empty() && serialBaud.empty();
    }
};

struct AppState {
    std::string ProjectName; // active or remembered configuration; empty when none
    std::string ProjectDir;  // ProjectsDir/ProjectName; empty exactly when none is active
    std::string ProjectsDir;
    // The workspace folder, no trailing separator: the executable's folder, or the user's data
    // folder for an installed program or one in a folder the user may not write.
    std::string AppDir;
    std::string ProgramDir; // folder of the executable, no trailing separator
    std::string MasterDir;
    std::string LanguageDir;
    std::string WindowTitle;
    std::string SoftwareCode;
    std::string ProductDescription;
    std::string LastIpAddress;
    // LastIpAddress was really used (a device answered it), not only the settings' default:
    // only then is it offered as "Last used".
    bool LastIpAddressUsed = false;
    std::string LanguageName;
    bool InternetEnabled = false;
    bool UpdateCheckEnabled = false;
    std::string ParGenFile;
    std::string RCobDefFile;
    // The maker's web host (home page, download page, version query). Empty: no link opens
    // and no request is made.
    std::string MakerHost;
    BusListenSettings BusListen;
    // The units the windows show values in: "nautical", or the catalog's ("si", or empty).
    std::string Units;

    // The text table, indexed from 0; filled by the language subsystem.
    std::vector<std::string> Texts;

    // The text of entry i, or an empty string before the table is built.
    const std::string& Text(int i) const {
        static const std::string empty;
        return i >= 0 && static_cast<size_t>(i) < Texts.size() ? Texts[static_cast<size_t>(i)]
                                                               : empty;
    }
};

inline constexpr char kSoftwareCode[] = "CF40718";
inline constexpr char kProductDescription[] = "NMEA 2000 / Ethernet - Converter";
inline constexpr char kSoftwareVersion[] = "2.003";
inline constexpr char kDefaultMakerHost[] = "www.quillmarch.example";

} // namespace cf
