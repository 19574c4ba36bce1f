#pragma once
// What tells the configurations of a workspace apart: when each was last changed, its device
// type, its receive rows and the receive buffer they take, and its last update of a device.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cf {

struct ConfigurationInfo {
    std::string name; // the folder's name under PROJECTS
    // The newer modification time of ParGen.xml and RCobDef.xml, seconds since the epoch;
    // nothing when neither file exists.
    std::optional<int64_t> lastChanged;
    bool hasParGen = false; // without ParGen.xml the device type is the default, 0
    int deviceType = 0;
    int rows = 0;                 // receive rows in use
    int64_t bufferBytes = 0;      // receive buffer bytes they take
    std::string lastUpdateAt;     // the last updater run from the record of image pairs; empty
    std::string lastUpdateResult; // when no updater ran
    // Files that could not be read, one line each (path and reason); the values then are what
    // could be read.
    std::vector<std::string> problems;
};

// The facts of the configuration `name` under `projectsDir`.
ConfigurationInfo Configuration_Info(const std::string& projectsDir, const std::string& name);

// Every configuration under `projectsDir`, in the order of Load_Existing_Configuration.
std::vector<ConfigurationInfo> List_Configurations(const std::string& projectsDir);

// The text index of the words for a device type (0 and 1, as the settings editor lists them),
// or nothing for any other value, which is shown as its number.
std::optional<int> Device_Type_Text(int deviceType);

// A time as local date and time, "2026-12-14 18:42:44", the form of the record of image pairs.
std::string Local_Time_Text(int64_t secondsSinceEpoch);

} // namespace cf
