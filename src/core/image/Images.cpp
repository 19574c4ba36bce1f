/*
 * Builds the two device images from a configuration and keeps the pair in its bin folder
 * consistent. The building entry points differ in where the documents come from and all end in
 * build(), which fills the output only on success. Writing first completes a pair left half
 * placed, then compares, then replaces both files together. Write_Images and
 * Finish_Interrupted_Images take no lock themselves, while Update_Images and Finish_Before_Reading
 * take it around them.
 */
#include "core/image/Images.h"

#include "core/fs/AtomicFile.h"
#include "core/fs/ConfigLock.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/fs/FileReader.h"
#include "core/fs/Folders.h"
#include "core/fs/TempFiles.h"
#include "core/image/Bank2Image.h"
#include "core/image/BankImage.h"
#include "core/image/ConfigFiles.h"

#include <filesystem>
#include <vector>

namespace cf::image {

// Encoding starts only after both builds have succeeded, so a failure in the second one cannot
// leave a new bank beside an old bank2 in `out`.
static FileStatus build(const ConfigFiles& files, Images& out) {
    BankImage bank;
    if (auto err = Build_Bank(files, bank)) return err;
    Bank2Image bank2;
    if (auto err = Build_Bank2(files, bank2)) return err;
    out.bank = Encode_Bank(bank);
    out.bank2 = Encode_Bank2(bank2);
    return std::nullopt;
}

FileStatus Build_Images(const std::string& parGenPath, const std::string& rCobDefPath,
                        Images& out) {
    ConfigFiles files;
    Load_Config_Files(parGenPath, rCobDefPath, files);
    return build(files, out);
}

FileStatus Build_Images_From_Bytes(const std::optional<std::string>& parGen,
                                   const std::optional<std::string>& rCobDef, Images& out,
                                   const std::string& parGenName, const std::string& rCobDefName) {
    ConfigFiles files;
    Load_Config_Bytes(parGenName, parGen, files.parGen);
    Load_Config_Bytes(rCobDefName, rCobDef, files.rCobDef);
    return build(files, out);
}

FileStatus Build_Images_From_Documents(const ConfigFiles& files, Images& out) {
    return build(files, out);
}

FileStatus Build_Images(const AppState& st, Images& out) {
    if (st.ProjectDir.empty()) return FileError{"", "no configuration is active", 0, 0};
    return Build_Images(st.ParGenFile, st.RCobDefFile, out);
}

namespace {

bool sameBytes(const std::string& path, const std::string& bytes) {
    std::string now;
    // The limit is one byte above the expected size, so a longer file cannot match by its first
    // bytes. A file that cannot be read counts as different, which leads to a write.
    return !Read_File(path, now, bytes.size() + 1) && now == bytes;
}

} // namespace

FileStatus Finish_Interrupted_Images(const std::string& projectDir) {
    if (projectDir.empty()) return std::nullopt;
    return Finish_Files_Together(Join_Path(projectDir, kBinFolder));
}

FileStatus Finish_Before_Reading(const std::string& folder, bool* finished) {
    if (finished) *finished = false;
    const std::string record = Join_Path(folder, kPairRecordFile);
    int why = 0;
    const PathKind kind = Kind_Of(record, &why);
    if (kind == PathKind::Missing) return std::nullopt;
    // A folder that cannot be looked into holds nothing this reader could finish: its own error.
    if (kind == PathKind::Unknown) return Errno_Error(folder, "cannot read the folder", why);
    // The record is only ever written into the bin folder of a configuration.
    std::filesystem::path p = Fs_Path(folder).lexically_normal();
    // A trailing separator leaves an empty last name: "cfg/bin/" becomes "cfg/bin" here, so the
    // project folder is "cfg". A bare "bin" has no parent and gives ".".
    if (!p.has_filename()) p = p.parent_path();
    const std::string projectDir = p.has_parent_path() ? Utf8_Of(p.parent_path()) : ".";
    const FileStatus err = [&]() -> FileStatus {
        // Finishing works on the bin folder under projectDir, so for a folder of another name it
        // would look in a different place from where the record was found.
        if (p.filename() != kBinFolder) return FileError{folder, "not a bin folder", 0, 0};
        return With_Configuration_Lock(projectDir,
                                       [&] { return Finish_Interrupted_Images(projectDir); });
    }();
    if (!err) {
        // Looks for the record again instead of assuming success, so `finished` is true only when
        // the record is really gone.
        if (finished) *finished = File_Missing(record);
        return std::nullopt;
    }
    return FileError{folder,
                     "holds an interrupted write of the images (one file may be of another build), "
                     "which cannot be finished now (" +
                         err->Describe() + "); `cf40718 build-images " + projectDir +
                         "` finishes it",
                     0, 0};
}

FileStatus Write_Images(const std::string& projectDir, const Images& images, bool* unchanged) {
    if (projectDir.empty()) return FileError{"", "no configuration is active", 0, 0};
    const std::string bin = Join_Path(projectDir, kBinFolder);
    if (!Folder_Exists(bin)) return FileError{bin, "the folder does not exist", 0, 0};
    // Must come before the comparison, which would otherwise judge a pair that may be half old and
    // half new.
    if (FileStatus err = Finish_Interrupted_Images(projectDir)) return err;
    const std::string bankPath = Join_Path(bin, kBankFile), bank2Path = Join_Path(bin, kBank2File);
    // One differing file is enough to write both, so the two always come from the same build.
    const bool same = sameBytes(bankPath, images.bank) && sameBytes(bank2Path, images.bank2);
    if (unchanged) *unchanged = same;
    if (same) return std::nullopt;

    return Write_Files_Together(bin, {{kBankFile, images.bank}, {kBank2File, images.bank2}});
}

FileStatus Write_Images(const AppState& st, const Images& images, bool* unchanged) {
    return Write_Images(st.ProjectDir, images, unchanged);
}

FileStatus Update_Images(const AppState& st, Images& out) {
    if (st.ProjectDir.empty()) return FileError{"", "no configuration is active", 0, 0};
    // One lock spans finishing, building and writing, so no other holder of it can change bin
    // between these steps.
    return With_Configuration_Lock(st.ProjectDir, [&]() -> FileStatus {
        if (FileStatus err = Finish_Interrupted_Images(st.ProjectDir)) return err;
        Images images;
        if (FileStatus err = Build_Images(st, images)) return err;
        if (FileStatus err = Write_Images(st.ProjectDir, images)) return err;
        out = std::move(images);
        return std::nullopt;
    });
}

} // namespace cf::image
