#include "core/lang/TextTable.h"

#include <iterator>

namespace cf {

namespace {
// The English defaults, in index order.
const char* const kDefaults[] = {
    // The entries of the original windows.
    "Begin",                                                             // 0
    "Step 1",                                                            // 1
    "Step 2",                                                            // 2
    "Step 3",                                                            // 3
    "Step 4",                                                            // 4
    "Step 5",                                                            // 5
    "Step 6",                                                            // 6
    "Step 7",                                                            // 7
    "Step 8",                                                            // 8
    "None Configuration Opened ",                                        // 9
    "Use Step1 to open or create new configuration",                     // 10
    "Opened Configuration of the Converter : ",                          // 11
    "Information",                                                       // 12
    "Options",                                                           // 13
    "Close Configurator",                                                // 14
    "New Configuration",                                                 // 15
    "Open Configuration",                                                // 16
    "Update Device",                                                     // 17
    "Error! Project not Valid",                                          // 18
    "New Version Available. Click Here for more Details",                // 19
    "Set Communication",                                                 // 20
    "Receive NMEA 2000",                                                 // 21
    "Transmit NMEA 2000",                                                // 22
    "Define NMEA 2000",                                                  // 23
    "Define NMEA 2000",                                                  // 24
    "Create New Configuration",                                          // 25
    "Create New Configuration",                                          // 26
    "Name of the new Configuration",                                     // 27
    "OK",                                                                // 28
    "Cancel",                                                            // 29
    "Error! Name project is not valid",                                  // 30
    "Error! Name project is not valid because directory already exists", // 31
    "Error! Name Project is not valid",                                  // 32
    "Open Configuration",                                                // 33
    "Open an Existing Configuration",                                    // 34
    "List of Avaliable Configurations",                                  // 35
    "OK",                                                                // 36
    "Cancel",                                                            // 37
    "Software Options",                                                  // 38
    "Software Options",                                                  // 39
    "Language",                                                          // 40
    "Connection Options",                                                // 41
    "Selected Language : ",                                              // 42
    "Page ",                                                             // 43
    " / ",                                                               // 44
    "Previous",                                                          // 45
    "Next",                                                              // 46
    "Enable Internet Connection",                                        // 47
    "Check Software Update at Start of Program",                         // 48
    "Check Available Update",                                            // 49
    "OK",                                                                // 50
    "Cancel",                                                            // 51
    "New Version Available. Click Here for more Details",                // 52
    "No Update Available",                                               // 53
    "Do you want to change the Language from ",                          // 54
    " to ",                                                              // 55
    "?",                                                                 // 56
    "Update Firmware from Etherner (UDP)",                               // 57
    "Insert the IP Address of ",                                         // 58
    "Check the Connection the device",                                   // 59
    "Ping",                                                              // 60
    "Cancel",                                                            // 61
    "Next",                                                              // 62
    "Update Device Options",                                             // 63
    "Firmware",                                                          // 64
    "Read Firmware when finish",                                         // 65
    "Configuration",                                                     // 66
    "Read Configuration when finish",                                    // 67
    "Execute update firmware",                                           // 68
    "Device Found!",                                                     // 69
    "Device Not Found!",                                                 // 70
    "Error!!! Check the Ip Address",                                     // 71
    "Device not found in network",                                       // 72
    "Update Device by Serial",                                           // 73
    "Update Device Using the Serial Port",                               // 74
    "Follow these steps to update from RS232:",                          // 75
    "1 - Turn OFF the Device",                                           // 76
    "2 - Use the Dip-Switch to set the Boot Mode",                       // 77
    "3 - Select the COM Port for the Update",                            // 78
    "4 - Turn ON the Device",                                            // 79
    "Update COM Ports List",                                             // 80
    "Update Device Options",                                             // 81
    "Firmware",                                                          // 82
    "Read Firmware After Write",                                         // 83
    "Configuration",                                                     // 84
    "Read Configuration After Write",                                    // 85
    "Cancel",                                                            // 86
    "Next",                                                              // 87
    "Execute Update Firmware",                                           // 88
    "Error! Select the COM port to use for the Update",                  // 89
    "Set Communication",                                                 // 90
    "Set Communication Setting",                                         // 91
    "OK",                                                                // 92
    "Cancel",                                                            // 93
    " Select Device ",                                                   // 94
    "Device till April 2014 (with Jumper)",                              // 95
    "Device from May 2014 (with Dip-Switch)",                            // 96
    " NMEA 2000 ",                                                       // 97
    "Baudrate",                                                          // 98
    "TimeOut Data (s)",                                                  // 99
    "Enable Peer to Peer",                                               // 100
    "Device ID NMEA 2000",                                               // 101
    "Filter FECA (ms)",                                                  // 102
    " Ethernet ",                                                        // 103
    "IP ADDRESS",                                                        // 104
    "SUBNET Mask",                                                       // 105
    "GATEWAY",                                                           // 106
    "Port",                                                              // 107
    "Protocol",                                                          // 108
    "Collapse",                                                          // 109
    "Expand",                                                            // 110
    "Error NMEA 2000!! TimeOut must be between 0 and 100000s",           // 111
    "Error NMEA 2000!! Device ID must be between 0 and 239",             // 112
    "Error NMEA 2000!! Filter FECA TimeOut must be between 0 and 10000", // 113
    "Error NMEA 2000!! Filter FECA TimeOut must be between 0 and 1000",  // 114
    "Error Ethernet!! IP Address 1 must be between 0 and 255",           // 115
    "Error Ethernet!! IP Address 2 must be between 0 and 255",           // 116
    "Error Ethernet!! IP Address 3 must be between 0 and 255",           // 117
    "Error Ethernet!! IP Address 4 must be between 0 and 255",           // 118
    "Error Ethernet!! SUBNET Mask 1 must be between 0 and 255",          // 119
    "Error Ethernet!! SUBNET Mask 2 must be between 0 and 255",          // 120
    "Error Ethernet!! SUBNET Mask 3 must be between 0 and 255",          // 121
    "Error Ethernet!! SUBNET Mask 4 must be between 0 and 255",          // 122
    "Error Ethernet!! GATEWAY IP 1 must be between 0 and 255",           // 123
    "Error Ethernet!! GATEWAY IP 2 must be between 0 and 255",           // 124
    "Error Ethernet!! GATEWAY IP 3 must be between 0 and 255",           // 125
    "Error Ethernet!! GATEWAY IP 4 must be between 0 and 255",           // 126
    "Error Ethernet!! PORT must be between 0 and 65535",                 // 127
    "Do you want to exit without saving changes?",                       // 128
    "Receive NMEA 2000 Frames",                                          // 129
    "Receive NMEA 2000 Frames",                                          // 130
    "OK",                                                                // 131
    "Cancel",                                                            // 132
    "Delete Row",                                                        // 133
    "Insert Row",                                                        // 134
    "N°",                                                                // 135
    "PGN",                                                               // 136
    "Source Address",                                                    // 137
    "Transport Protocol",                                                // 138
    "Fast Packet",                                                       // 139
    "Start Byte",                                                        // 140
    "Num Bytes",                                                         // 141
    "Cancel Data",                                                       // 142
    "On Request",                                                        // 143
    "Time(ms)",                                                          // 144
    "Mnemonic",                                                          // 145
    "Error in row ",                                                     // 146
    "!! PGN must be between 0x00000 and 0x1FFFF",                        // 147
    "!! Source Address must be between 0 and 255",                       // 148
    "!! Start Byte must be between 1 and 1785",                          // 149
    "!! Start Byte plus Number Bytes must be between 1 and 1786",        // 150
    "!! Start Byte must be between 1 and 223",                           // 151
    "!! Start Byte plus Number Bytes must be between 1 and 224",         // 152
    "!! The Configuration use more of 2000 bytes",                       // 153
    "!! Time(ms) must be between 0 and 10000000",                        // 154
    "Are you sure to delete the Row number ",                            // 155
#define CF_ADDED_TEXT_DEFAULT(name, english) english,
    CF_ADDED_TEXTS(CF_ADDED_TEXT_DEFAULT)
#undef CF_ADDED_TEXT_DEFAULT
};
static_assert(std::size(kDefaults) == kTextCount, "one English default per entry");
} // namespace

void Build_Default_Texts(std::vector<std::string>& texts) {
    texts.assign(std::begin(kDefaults), std::end(kDefaults));
}

const char* Default_Text(int index) {
    return index >= 0 && index < kTextCount ? kDefaults[index] : "";
}

std::string Text_Of(const std::vector<std::string>* texts, int index) {
    if (texts && index >= 0 && static_cast<size_t>(index) < texts->size())
        return (*texts)[static_cast<size_t>(index)];
    return Default_Text(index);
}

namespace {
template <class Args> std::string fill(std::string_view pattern, const Args& args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(pattern[i + 1] - '1');
            if (n < args.size()) {
                out += *(std::begin(args) + static_cast<std::ptrdiff_t>(n));
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
} // namespace

std::string Fill_Text(std::string_view pattern, std::initializer_list<std::string_view> args) {
    return fill(pattern, args);
}

std::string Fill_Text(std::string_view pattern, const std::vector<std::string>& args) {
    return fill(pattern, args);
}

} // namespace cf
