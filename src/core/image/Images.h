#pragma once
// Build_Images and Write_Images: the active configuration to bin/bank.bin and bin/bank2.bin.

#include "core/workspace/AppState.h"
#include "core/workspace/FileError.h"

#include <optional>
#include <string>

namespace cf::image {

inline constexpr char kBinFolder[] = "bin";
inline constexpr char kBankFile[] = "bank.bin";
inline constexpr char kBank2File[] = "bank2.bin";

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
                                   const std::string& parGenName = "ParGen.xml",
                                   const std::string& rCobDefName = "RCobDef.xml");
// The same with the active configuration's ParGenFile and RCobDefFile; an error when no
// configuration is active.
FileStatus Build_Images(const AppState& st, Images& out);

// Writes bank.bin and bank2.bin into projectDir/bin, each replaced atomically. The bin folder
// must exist. When bank2.bin cannot be written, bank.bin is put back as it was, so the folder
// never holds a pair from two different builds. An empty projectDir (no active configuration)
// is an error.
FileStatus Write_Images(const std::string& projectDir, const Images& images);
// The same into the active configuration's folder.
FileStatus Write_Images(const AppState& st, const Images& images);

} // namespace cf::image
