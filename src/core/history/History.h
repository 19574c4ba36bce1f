#pragma once
// The record of every image pair written into a configuration's bin folder: each pair with the
// two configuration files it was built from, in PROJECTS/NAME/history/<date and time>/, and an
// index (history/index.xml) of when each was written and which updater then ran, with which
// options and how it ended. The updaters never see it: bin keeps only the two images.

#include "core/fs/FileError.h"
#include "core/history/HistoryTexts.h"
#include "core/image/Images.h"

#include <optional>
#include <string>
#include <vector>

namespace cf::history {

inline constexpr char kHistoryFolder[] = "history";
inline constexpr char kIndexFile[] = "index.xml";
inline constexpr size_t kHistoryLimit = 50; // entries kept; older ones go, oldest first

// The configuration files as read for one build (nothing for a missing file): the two the images
// are built from, and the devices of the rows (Devices.xml), which travels with them.
struct ConfigSnapshot {
    std::optional<std::string> parGen, rCobDef, devices;
};

// Reads the active configuration's files; Devices.xml is the one beside RCobDef.xml.
FileStatus Read_Config_Snapshot(const std::string& parGenPath, const std::string& rCobDefPath,
                                ConfigSnapshot& out);

// Builds the images from the snapshot; errors name the files by their paths.
FileStatus Build_Snapshot(const ConfigSnapshot& files, const std::string& parGenPath,
                          const std::string& rCobDefPath, image::Images& out);

// One run of an updater after the pair was written.
struct UpdateRun {
    std::string at;      // local date and time
    std::string updater; // the program's file name
    std::string options; // the four option tokens, "FW FR PW PR"
    std::string result;  // "exit status 0", "not started: ...", "still running at the bound"
    std::optional<int> exitStatus;
};

struct HistoryEntry {
    std::string folder;  // its folder's name under history/
    std::string written; // when the pair was first written
    std::string by;      // who wrote it first: "Update Device", "cf40718 build-images"
    std::vector<UpdateRun> updates;
    bool unremovable = false; // beyond the limit, but this user could not remove its folder
};

// The index, oldest entry first. A missing index is an empty record.
FileStatus Read_History(const std::string& projectDir, std::vector<HistoryEntry>& out);

// What Write_Images_And_Record did besides writing the images.
struct RecordOutcome {
    std::string entry;       // the folder of the entry that holds the pair now in bin
    FileStatus historyError; // the record could not be written; the images were written
    bool unchanged = false;  // bin held the pair already: the images were not written again
    // Entries beyond the limit that this run found it cannot remove (made by another user, root
    // mostly): they stay in the index, marked, until a run that may remove them does. Named once,
    // by the run that first found them so.
    std::vector<std::string> notRemoved;
};

// Writes the images into bin (Write_Images; a pair equal to bin's is not written again), then
// keeps the record: the pair bin held before, when the record does not know it yet, then the new
// pair with the configuration files. A pair equal to the latest entry is not kept twice (the
// index is left as it is). Each entry's files are copied into a temporary folder, flushed, the
// folder renamed to its final name, and then the index that lists it replaced; what a run killed
// in between left is removed by the next one. The record keeps the latest kHistoryLimit entries,
// never dropping the pair last written to the device; an entry dropped goes whole, never through
// a link. The images' own error is returned; a record that cannot be written never stops the
// write, leaves no part of itself, and lands in `outcome.historyError`.
// The caller holds the configuration's lock (ConfigurationLock).
FileStatus Write_Images_And_Record(const std::string& projectDir, const image::Images& images,
                                   const ConfigSnapshot& files, const std::string& by,
                                   RecordOutcome& outcome);
// Build_And_Record (BuildAndRecord.h) does it under the lock with the files as read there.

// The words for RecordOutcome::notRemoved: "DIR/history: entries beyond the limit of 50 that
// cannot be removed by this user, kept in index.xml until they can be: A, B".
std::string Not_Removed_Text(const std::string& projectDir, const RecordOutcome& outcome);

// Notes an updater run in the entry's index record, under the configuration's lock (the
// caller does not hold it).
FileStatus Record_Update(const std::string& projectDir, const std::string& entry,
                         const UpdateRun& run);

// The pair last written to the device: the newest entry with an updater run that wrote the
// configuration (option PW) and ended with exit status 0. False when there is none or its
// images cannot be read.
bool Last_Device_Pair(const std::string& projectDir, image::Images& out);

// What new images change on the device: the summary line and one line per change, against the
// pair last written to the device ("first update of this configuration" when there is none).
struct DeviceChanges {
    std::string summary;
    std::vector<std::string> lines;
};
DeviceChanges Changes_Since_Last_Update(const std::string& projectDir, const image::Images& images,
                                        const HistoryTexts& t = English_History_Texts());

// The four option tokens and the outcome of a run, as the index keeps them. `exitStatus` is
// nothing unless the updater ended by exiting.
UpdateRun Updater_Run(const std::string& updaterPath, const std::string& optionTokens,
                      const std::string& result, std::optional<int> exitStatus);

// The local date and time now, "2026-12-14 18:42:44".
std::string Now_Text();

} // namespace cf::history
