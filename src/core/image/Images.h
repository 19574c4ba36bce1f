#pragma once
// Build_Images and Write_Images: the active configuration to bin/bank.bin and bin/bank2.bin.

#include "core/fs/AtomicFile.h"
#include "core/fs/FileError.h"
#include "core/workspace/AppState.h"
#include "core/workspace/ConfigFileNames.h"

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
// is not written again. Otherwise both new files are written and flushed beside the old ones
// (temporary names in bin), a small record naming them is left in bin, both are renamed into
// place, bin is flushed and the record removed. A run cut short after the record is finished by
// the next writer (Finish_Interrupted_Images) or reader (Finish_Before_Reading); cut short before
// it, the old pair stays and the temporary files go with the next writer. So bin holds the old
// pair or the new one. An image the user may not write, or one that is a link, is refused. The
// bin folder must exist. An empty projectDir (no active configuration) is an error. The caller
// holds the configuration's lock (ConfigurationLock) where other writers may run. `unchanged`,
// when given, tells whether bin held the pair already.
FileStatus Write_Images(const std::string& projectDir, const Images& images,
                        bool* unchanged = nullptr);
// The same into the active configuration's folder.
FileStatus Write_Images(const AppState& st, const Images& images, bool* unchanged = nullptr);

// Puts in place a pair whose writing was cut short after its record was left (see
// Write_Images); nothing to do when there is no record. The caller holds the lock.
FileStatus Finish_Interrupted_Images(const std::string& projectDir);

// For every reader of the images in `folder` (a bin folder, or any folder of images): when it
// holds the record of an interrupted pair, the pair is finished under its configuration's lock.
// Nothing when there was nothing to finish or it was finished (`finished` then true); the
// error, saying that the folder holds an interrupted write and which command finishes it, when
// it cannot be finished now (not writable, or busy); a folder that cannot be read says so.
FileStatus Finish_Before_Reading(const std::string& folder, bool* finished = nullptr);

// Update Device's step: under the configuration's lock, finishes an interrupted pair, builds
// the images from the active configuration's files and writes them. `out` receives the images
// written; on any error nothing of bin is changed beyond the finished pair.
FileStatus Update_Images(const AppState& st, Images& out);

// The name of the record in bin of a pair being put in place (Write_Files_Together).
inline constexpr const char* kPairRecordFile = kTogetherRecordFile;

} // namespace cf::image
