#include "core/image/Images.h"

#include "core/image/Bank2Image.h"
#include "core/image/BankImage.h"
#include "core/image/ConfigFiles.h"
#include "core/workspace/FileIo.h"

#include <cstdio>

namespace cf::image {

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

FileStatus Build_Images(const AppState& st, Images& out) {
    if (st.ProjectDir.empty()) return FileError{"", "no configuration is active", 0, 0};
    return Build_Images(st.ParGenFile, st.RCobDefFile, out);
}

FileStatus Write_Images(const std::string& projectDir, const Images& images) {
    if (projectDir.empty()) return FileError{"", "no configuration is active", 0, 0};
    const std::string bin = Join_Path(projectDir, kBinFolder);
    if (!Folder_Exists(bin)) return FileError{bin, "the folder does not exist", 0, 0};
    const std::string bankPath = Join_Path(bin, kBankFile);
    const std::string bank2Path = Join_Path(bin, kBank2File);

    std::string previous;
    const bool existed = File_Exists(bankPath);
    const bool saved = existed && !Read_File(bankPath, previous);
    if (auto err = Write_File_Atomic(bankPath, images.bank)) return err;
    if (auto err = Write_File_Atomic(bank2Path, images.bank2)) {
        // Put bank.bin back, so that the pair on disk still comes from one build.
        if (saved)
            (void)Write_File_Atomic(bankPath, previous);
        else if (!existed)
            std::remove(bankPath.c_str());
        return err;
    }
    return std::nullopt;
}

FileStatus Write_Images(const AppState& st, const Images& images) {
    return Write_Images(st.ProjectDir, images);
}

} // namespace cf::image
