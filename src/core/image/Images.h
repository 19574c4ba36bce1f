#pragma once
// Build_Images and Write_Images: the active configuration to bin/bank.bin and bin/bank2.bin.

#include "core/workspace/AppState.h"
#include "core/workspace/ConfigFileNames.h"
#include "core/workspace/FileBatch.h"
#include "core/workspace/FileError.h"

#include <optional>
#include <string>
#include <vector>

namespace cf::image {

struct ConfigFiles;

// The bytes of the two device images.
struct Images {
    std::string bank;  // bank.bin, 48 + 15 x rows (+ 26 with ParGen.xml) bytes
    std::string bank2; // bank2.bin, 10240 bytes
};

// Reads both files (each once) and builds both images: Build_Bank, then Build_Bank2. On an
// error `out` is left as it was and the error names the file, the row or element and what is
// wrong.
FileStatus Build_Images(const std::string& parGenPath, const std::string& rCobDefPath, Images& out);
// The same from the two files' bytes, read earlier (nothing for a missing file). The names only
// appear in errors.
FileStatus Build_Images_From_Bytes(const std::optional<std::string>& parGen,
                                   const std::optional<std::string>& rCobDef, Images& out,
                                   const std::string& parGenName = kParGenFile,
                                   const std::string& rCobDefName = kRCobDefFile);
// The same from the two documents, already in memory.
FileStatus Build_Images_From_Documents(const ConfigFiles& files, Images& out);
// The same with the active configuration's ParGenFile and RCobDefFile; an error when no
// configuration is active.
FileStatus Build_Images(const AppState& st, Images& out);

// Writes bank.bin and bank2.bin into projectDir/bin as one pair. A pair equal to the one in bin
// is not written again. Otherwise the new pair is written into a new folder beside bin, with
// links to the other files of bin, flushed, and exchanged with bin in one step; the old folder
// then goes. Where bin cannot be switched whole (a file system without the exchange, a bin that
// is a link, holds a folder, or files whose owner cannot be kept), both new files are written
// and flushed beside the old ones, a small record of the pair is left in bin, both are renamed
// into place and the record is removed: a run cut short after the record is finished by the
// next writer or reader (Finish_Interrupted_Images). So bin holds the old pair or the new one.
// An image the user may not write is refused; one that is a link is written through. The bin
// folder must exist. An empty projectDir (no active configuration) is an error. The caller
// holds the configuration's lock (ConfigurationLock) where other writers may run. `unchanged`,
// when given, tells whether bin held the pair already.
FileStatus Write_Images(const std::string& projectDir, const Images& images,
                        bool* unchanged = nullptr);
// The same into the active configuration's folder.
FileStatus Write_Images(const AppState& st, const Images& images, bool* unchanged = nullptr);

// Puts in place a pair whose writing was cut short after its record was left (see
// Write_Images); nothing to do when there is no record.
FileStatus Finish_Interrupted_Images(const std::string& projectDir);

// For a reader of the images in `folder` (a bin folder, or any folder of images): when it holds
// the record of an interrupted pair, the pair is finished under its configuration's lock.
// Nothing when there was nothing to finish or it was finished (`finished` then true); the
// error, saying that the folder holds an interrupted write and which command finishes it, when
// it cannot be finished now (not writable, or busy).
FileStatus Finish_Before_Reading(const std::string& folder, bool* finished = nullptr);

// Write_Images in steps, for a caller that writes other files in the same step and flushes them
// together (the history): Prepare, the batch flushed, Put_In_Place with interrupts held, then
// Finish. What was prepared and not put in place is removed when it goes.
class PairWrite {
public:
    PairWrite() = default;
    ~PairWrite();
    PairWrite(const PairWrite&) = delete;
    PairWrite& operator=(const PairWrite&) = delete;

    // Compares `images` with the pair in bin (`inBin`, when the caller has read it already:
    // nothing for a pair that is missing or unreadable); when they differ, writes the new pair
    // beside bin, its files in `batch` to be flushed.
    FileStatus Prepare(const std::string& projectDir, const Images& images, FileBatch& batch,
                       const std::optional<Images>* inBin = nullptr);
    bool Unchanged() const { return unchanged_; }
    // Switches the new pair into bin (nothing when unchanged); with `flush` false the caller
    // flushes Switched_Folder after renames of its own.
    FileStatus Put_In_Place(bool flush = true);
    // The folder whose names the switch changed and that is still to be flushed to disk; empty
    // when there is none (unchanged, or the switch flushed itself).
    std::string Switched_Folder() const { return switched_ ? projectDir_ : std::string(); }
    // The new image `name` (kBankFile or kBank2File) as written beside bin, for a second name of
    // the same file elsewhere; empty when the pair is written another way, or not at all.
    std::string New_File(const char* name) const {
        return prepared_ && !unchanged_ && !fresh_.empty() ? fresh_ + '/' + name : std::string();
    }
    // Removes the old pair's folder after the switch.
    void Finish();
    // An error about a file of the new folder, named as the file of bin it replaces.
    FileStatus In_Bin(FileStatus err) const;

private:
    FileStatus Write_With_Record();
    std::string projectDir_, bin_, fresh_; // fresh_: the new folder, until switched
    std::string old_;                      // the old folder after the switch
    std::vector<std::string> carried_;     // names of bin linked into the new folder
    const Images* images_ = nullptr;
    bool unchanged_ = false, prepared_ = false, switched_ = false;
};

// Update Device's step: under the configuration's lock, finishes an interrupted pair, builds
// the images from the active configuration's files and writes them. `out` receives the images
// written; on any error nothing of bin is changed beyond the finished pair.
FileStatus Update_Images(const AppState& st, Images& out);

// The name of the record in bin of a pair being put in place.
inline constexpr char kPairRecordFile[] = ".cf40718-pair";

} // namespace cf::image
