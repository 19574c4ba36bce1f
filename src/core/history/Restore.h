#pragma once
// A configuration given back from a pair of device images: ParGen.xml and RCobDef.xml such that
// building them writes the same two images byte for byte.

#include "core/fs/FileError.h"

#include <optional>
#include <string>
#include <vector>

namespace cf::history {

struct RestoredConfiguration {
    std::optional<std::string> parGen; // ParGen.xml; nothing when the images were built without
    std::string rCobDef;               // RCobDef.xml
    std::optional<std::string> devices; // Devices.xml, when the images' folder keeps one
    std::vector<std::string> defaults; // each value the images do not hold, with what it got
    std::string refusal;               // why the pair cannot be given back; empty on success
    bool Ok() const { return refusal.empty(); }
};

// Reads the pair through the image decoder and derives the two files. A pair whose images are
// damaged, disagree with each other, or hold a value that no configuration file gives is refused
// with the reason. Before it succeeds, the documents the files are written from are built again
// in memory and must give the same bytes.
RestoredConfiguration Restore_Configuration(const std::string& bank, const std::string& bank2);

// Writes the files into `dir`, a new configuration folder with its bin folder. A folder that
// exists and is not empty is refused; nothing is written then. The configuration is made whole
// in a new folder beside `dir`, flushed, and put in its place by one rename (rename(2) replaces
// an existing empty folder, which stays locked meanwhile), so `dir` is at every moment as it was
// or complete; what a killed run left beside it is removed by the next restore there.
FileStatus Write_Restored(const RestoredConfiguration& conf, const std::string& dir);

} // namespace cf::history
