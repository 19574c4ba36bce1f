#include "core/image/Images.h"

#include "core/image/Bank2Image.h"
#include "core/image/BankImage.h"
#include "core/image/ConfigFiles.h"
#include "core/workspace/ConfigLock.h"
#include "core/workspace/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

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

namespace {

struct PairEntry {
    std::string target, temp;
};

std::string Record_Bytes(const std::vector<PairEntry>& entries) {
    std::string out;
    for (const PairEntry& e : entries) {
        out += e.target;
        out += '\0';
        out += e.temp;
        out += '\0';
    }
    return out;
}

// The entries of a record; empty when it is not one this tool wrote.
std::vector<PairEntry> Parse_Record(const std::string& bytes) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t at; (at = bytes.find('\0', from)) != std::string::npos; from = at + 1)
        fields.push_back(bytes.substr(from, at - from));
    if (from != bytes.size() || fields.size() != 4) return {};
    std::vector<PairEntry> entries;
    for (size_t i = 0; i < fields.size(); i += 2) {
        PairEntry e{fields[i], fields[i + 1]};
        const std::string name = std::filesystem::path(e.temp).filename().string();
        if (e.target.empty() || !Is_Temp_File_Name(name) ||
            Folder_Of(e.temp) != Folder_Of(e.target))
            return {};
        entries.push_back(std::move(e));
    }
    return entries;
}

// Renames what is still to be renamed, then removes the record. A failure leaves the record,
// so that the next writer tries again.
FileStatus Put_In_Place(const std::string& record, const std::vector<PairEntry>& entries) {
    for (const PairEntry& e : entries) {
        struct stat st {};
        if (::lstat(e.temp.c_str(), &st) != 0) continue; // renamed before the cut
        if (::rename(e.temp.c_str(), e.target.c_str()) != 0)
            return FileError{e.target,
                             std::string("cannot replace the file: ") + std::strerror(errno), 0,
                             0};
    }
    std::vector<std::string> folders;
    for (const PairEntry& e : entries)
        if (std::find(folders.begin(), folders.end(), Folder_Of(e.target)) == folders.end())
            folders.push_back(Folder_Of(e.target));
    for (const std::string& f : folders)
        Sync_Folder(f);
    // Once the renames are on disk the record names nothing left to do: should its removal be
    // lost in a crash, the next writer finds no file to rename and removes it.
    ::unlink(record.c_str());
    return std::nullopt;
}

} // namespace

FileStatus Finish_Interrupted_Images(const std::string& projectDir) {
    if (projectDir.empty()) return std::nullopt;
    const std::string record = Join_Path(Join_Path(projectDir, kBinFolder), kPairRecordFile);
    if (File_Missing(record)) return std::nullopt;
    std::string bytes;
    if (FileStatus err = Read_File(record, bytes, 2 * (PATH_MAX + 1) * 2)) return err;
    const std::vector<PairEntry> entries = Parse_Record(bytes);
    if (entries.empty()) {
        // Not a record of ours (written only whole, by the rename of Write_File_Atomic): it
        // names nothing to put in place.
        ::unlink(record.c_str());
        return std::nullopt;
    }
    HoldInterrupts hold;
    return Put_In_Place(record, entries);
}

FileStatus Write_Images(const std::string& projectDir, const Images& images) {
    if (projectDir.empty()) return FileError{"", "no configuration is active", 0, 0};
    const std::string bin = Join_Path(projectDir, kBinFolder);
    if (!Folder_Exists(bin)) return FileError{bin, "the folder does not exist", 0, 0};
    if (FileStatus err = Finish_Interrupted_Images(projectDir)) return err;

    Replacement bank, bank2;
    if (FileStatus err = Prepare_Replacement(Join_Path(bin, kBankFile), images.bank, bank))
        return err;
    if (FileStatus err = Prepare_Replacement(Join_Path(bin, kBank2File), images.bank2, bank2)) {
        Discard_Replacement(bank);
        return err;
    }

    // From the record on, the two new files belong to the pair: an interrupt waits until both
    // are in place, and a kill leaves them to the next writer to finish.
    HoldInterrupts hold;
    const std::vector<PairEntry> entries{{bank.target, bank.temp}, {bank2.target, bank2.temp}};
    const std::string record = Join_Path(bin, kPairRecordFile);
    if (FileStatus err = Write_File_Atomic(record, Record_Bytes(entries))) {
        Discard_Replacement(bank);
        Discard_Replacement(bank2);
        return err;
    }
    Forget_Temp_File(bank.temp);
    Forget_Temp_File(bank2.temp);
    return Put_In_Place(record, entries);
}

FileStatus Write_Images(const AppState& st, const Images& images) {
    return Write_Images(st.ProjectDir, images);
}

FileStatus Update_Images(const AppState& st, Images& out) {
    if (st.ProjectDir.empty()) return FileError{"", "no configuration is active", 0, 0};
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
