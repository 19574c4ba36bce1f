#pragma once
// ParGen.xml: the communication settings of a configuration.

#include "core/fs/FileError.h"

#include <array>
#include <pugixml.hpp>
#include <string>

namespace cf {

// The settings as the editor holds them: list indexes as numbers, switches as booleans, every
// number the user types as the text typed.
struct ParGenSettings {
    int Device_Type = 0;
    int BaudRateCAN = 5;
    std::string TimeOut_Data = "1000";
    bool Peer_to_Peer = false;
    std::string NMEA2000_DEVICE_ID = "1";
    bool Filter_FECA = false;
    std::string TimeOut_FECA = "500";
    std::array<std::string, 4> IP{"192", "168", "0", "5"};
    std::array<std::string, 4> SN{"255", "255", "255", "0"};
    std::array<std::string, 4> GAT{"192", "168", "0", "1"};
    bool EN_GAT = false;
    std::string PORT = "10001";
    int Protocol = 0;

    bool operator==(const ParGenSettings&) const = default;
};

// Reads the file into `out`. A missing file gives the defaults and no error; a missing element
// gives that element's default. A file that is not well-formed gives the error and leaves
// `out` at the defaults.
FileStatus Read_ParGen(const std::string& path, ParGenSettings& out);

// The document for the settings (into an empty `doc`), and its bytes exactly as written to the
// file.
void Fill_ParGen(const ParGenSettings& s, pugi::xml_document& doc);
std::string ParGen_Bytes(const ParGenSettings& s);

// Replaces the file with the settings.
FileStatus Write_ParGen(const ParGenSettings& s, const std::string& path);

// The device type: Device_Type by the number rule with default 0; 0 when the file or the element
// is missing, and when the file cannot be read (`error`, when given, then receives the reason).
int Read_Device_Type(const std::string& path, FileStatus* error = nullptr);

} // namespace cf
