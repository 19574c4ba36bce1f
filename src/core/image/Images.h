#pragma once
// Build_Images and Write_Images: the active configuration to bin/bank.bin and bin/bank2.bin.

#include "core/workspace/AppState.h"
#include "core/workspace/ConfigFileNames.h"
#include "core/workspace/FileError.h"

#include <optional>
#include <string>

namespace cf::image {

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
// The same with the active configuration's ParGenFile and RCobDefFile; an error when no
// configuration is active.
FileStatus Build_Images(const AppState& st, Images& out);

// Writes bank.bin and bank2.bin into projectDir/bin as one pair: both new files are written
// and flushed beside the old ones first, then a small record of the pair is left in bin, then
// both are renamed into place and the record is removed. A run cut short before the record
// changes neither file; one cut short after it is finished by the next Write_Images,
// Update_Images or Finish_Interrupted_Images. So bin holds the old pair or the new one, never
// one of each, once that next call has run. Each file is replaced as Write_File_Atomic
// replaces files (a file the user may not write is refused, a link is written through). The
// bin folder must exist. An empty projectDir (no active configuration) is an error. The caller
// holds the configuration's lock (ConfigurationLock) where other writers may run.
FileStatus Write_Images(const std::string& projectDir, const Images& images);
// The same into the active configuration's folder.
FileStatus Write_Images(const AppState& st, const Images& images);

// Puts in place a pair whose writing was cut short after its record was left (see
// Write_Images); nothing to do when there is no record.
FileStatus Finish_Interrupted_Images(const std::string& projectDir);

// Update Device's step: under the configuration's lock, finishes an interrupted pair, builds
// the images from the active configuration's files and writes them. `out` receives the images
// written; on any error nothing of bin is changed beyond the finished pair.
FileStatus Update_Images(const AppState& st, Images& out);

// The name of the record in bin of a pair being put in place.
inline constexpr char kPairRecordFile[] = ".cf40718-pair";

} // namespace cf::image
