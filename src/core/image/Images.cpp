#include "core/image/Images.h"

#include "core/image/Bank2Image.h"
#include "core/image/BankImage.h"
#include "core/image/ConfigFiles.h"
#include "core/workspace/AtomicWrite.h"
#include "core/workspace/ConfigLock.h"
#include "core/workspace/FileBatch.h"
#include "core/workspace/FileKind.h"
#include "core/workspace/FilePaths.h"
#include "core/workspace/FileReader.h"
#include "core/workspace/TempFiles.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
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

FileStatus Build_Images_From_Documents(const ConfigFiles& files, Images& out) {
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

std::string recordBytes(const std::vector<PairEntry>& entries) {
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
std::vector<PairEntry> parseRecord(const std::string& bytes) {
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
FileStatus putInPlace(const std::string& record, const std::vector<PairEntry>& entries) {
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
    const std::string bin = Join_Path(projectDir, kBinFolder);
    const std::string record = Join_Path(bin, kPairRecordFile);
    if (File_Missing(record)) return std::nullopt;
    std::string bytes;
    if (FileStatus err = Read_File(record, bytes, 2 * (PATH_MAX + 1) * 2)) return err;
    std::vector<PairEntry> entries = parseRecord(bytes);
    if (entries.empty()) {
        // Not a record of ours (written only whole, by the rename of Write_File_Atomic): it
        // names nothing to put in place.
        ::unlink(record.c_str());
        return std::nullopt;
    }
    // A relative name was written from the writer's working folder; the record sits beside the
    // files it names, so it is found from here, wherever this run works.
    for (PairEntry& e : entries)
        if (!e.target.empty() && e.target[0] != '/') {
            e.target = Join_Path(bin, std::filesystem::path(e.target).filename().string());
            e.temp = Join_Path(bin, std::filesystem::path(e.temp).filename().string());
        }
    HoldInterrupts hold;
    return image::putInPlace(record, entries);
}

FileStatus Finish_Before_Reading(const std::string& folder, bool* finished) {
    if (finished) *finished = false;
    const std::string record = Join_Path(folder, kPairRecordFile);
    if (File_Missing(record)) return std::nullopt;
    // The record is only ever written into the bin folder of a configuration.
    std::filesystem::path p = std::filesystem::path(folder).lexically_normal();
    if (!p.has_filename()) p = p.parent_path();
    const std::string projectDir = p.has_parent_path() ? p.parent_path().string() : ".";
    const FileStatus err = [&]() -> FileStatus {
        if (p.filename() != kBinFolder) return FileError{folder, "not a bin folder", 0, 0};
        return With_Configuration_Lock(projectDir,
                                       [&] { return Finish_Interrupted_Images(projectDir); });
    }();
    if (!err) {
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

namespace {

bool isCannotExchange(int err) {
    return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EXDEV;
}

bool sameBytes(const std::string& path, const std::string& bytes) {
    std::string now;
    return !Read_File(path, now, bytes.size() + 1) && now == bytes;
}

} // namespace

FileStatus PairWrite::In_Bin(FileStatus err) const {
    // The user knows the file by its name in bin, not by the new folder's.
    if (err && !fresh_.empty() && err->path.rfind(fresh_, 0) == 0)
        err->path = bin_ + err->path.substr(fresh_.size());
    return err;
}

PairWrite::~PairWrite() {
    if (!fresh_.empty()) Remove_Own_Folder(fresh_);
}

FileStatus PairWrite::Prepare(const std::string& projectDir, const Images& images,
                              FileBatch& batch, const std::optional<Images>* inBin) {
    if (projectDir.empty()) return FileError{"", "no configuration is active", 0, 0};
    projectDir_ = projectDir;
    bin_ = Join_Path(projectDir, kBinFolder);
    images_ = &images;
    if (!Folder_Exists(bin_)) return FileError{bin_, "the folder does not exist", 0, 0};
    if (FileStatus err = Finish_Interrupted_Images(projectDir)) return err;
    Remove_Stale_Temp_Folders(projectDir);
    const std::string bankPath = Join_Path(bin_, kBankFile),
                      bank2Path = Join_Path(bin_, kBank2File);
    unchanged_ = inBin ? *inBin && (*inBin)->bank == images.bank && (*inBin)->bank2 == images.bank2
                       : sameBytes(bankPath, images.bank) && sameBytes(bank2Path, images.bank2);
    prepared_ = true;
    if (unchanged_) return std::nullopt;

    // Whether bin can be switched whole: a real folder holding no folder, its images regular
    // files (or missing) that the user may write.
    struct stat binSt {};
    struct stat bankSt {};
    struct stat bank2St {};
    if (::lstat(bin_.c_str(), &binSt) != 0 || !S_ISDIR(binSt.st_mode)) return std::nullopt;
    const bool hasBank = ::lstat(bankPath.c_str(), &bankSt) == 0;
    const bool hasBank2 = ::lstat(bank2Path.c_str(), &bank2St) == 0;
    if ((hasBank && !S_ISREG(bankSt.st_mode)) || (hasBank2 && !S_ISREG(bank2St.st_mode)))
        return std::nullopt; // written through or refused as Write_File_Atomic does
    for (const auto& [has, path] : {std::pair{hasBank, bankPath}, std::pair{hasBank2, bank2Path}})
        if (has && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
            return FileError{path, std::string("cannot write the file: ") + std::strerror(errno), 0,
                             0};
    // Every other name of bin goes along, a live run's temporary file too; a dead run's goes.
    Remove_Stale_Temp_Files(bin_);
    std::vector<std::string> others;
    {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(bin_, ec)) {
            const std::string name = e.path().filename().string();
            if (name == kBankFile || name == kBank2File) continue;
            if (e.symlink_status(ec).type() == std::filesystem::file_type::directory)
                return std::nullopt;
            others.push_back(name);
        }
        if (ec) return std::nullopt;
    }
    std::string fresh;
    if (Create_Temp_Folder(projectDir, kBinFolder, fresh) != 0) return std::nullopt;
    fresh_ = fresh;
    // The new folder as bin was: owner, group and permissions; where they cannot be kept, the
    // old way.
    struct stat made {};
    if ((::chown(fresh.c_str(), binSt.st_uid, binSt.st_gid) != 0 &&
         (::lstat(fresh.c_str(), &made) != 0 || made.st_uid != binSt.st_uid ||
          made.st_gid != binSt.st_gid)) ||
        ::chmod(fresh.c_str(), binSt.st_mode & 07777) != 0) {
        Remove_Own_Folder(fresh_);
        fresh_.clear();
        return std::nullopt;
    }
    for (const std::string& name : others) {
        if (::linkat(AT_FDCWD, Join_Path(bin_, name).c_str(), AT_FDCWD,
                     Join_Path(fresh, name).c_str(), 0) != 0) {
            Remove_Own_Folder(fresh_);
            fresh_.clear();
            return std::nullopt;
        }
        carried_.push_back(name);
    }
    if (FileStatus err =
            batch.Create(Join_Path(fresh, kBankFile), images.bank, hasBank ? &bankSt : nullptr))
        return In_Bin(err);
    if (FileStatus err =
            batch.Create(Join_Path(fresh, kBank2File), images.bank2, hasBank2 ? &bank2St : nullptr))
        return In_Bin(err);
    return std::nullopt;
}

FileStatus PairWrite::Write_With_Record() {
    const std::string bin = bin_;
    Replacement bank, bank2;
    if (FileStatus err = Prepare_Replacement(Join_Path(bin, kBankFile), images_->bank, bank))
        return err;
    if (FileStatus err = Prepare_Replacement(Join_Path(bin, kBank2File), images_->bank2, bank2)) {
        Discard_Replacement(bank);
        return err;
    }
    // From the record on, the two new files belong to the pair: a kill leaves them to the next
    // writer or reader to finish.
    const std::vector<PairEntry> entries{{bank.target, bank.temp}, {bank2.target, bank2.temp}};
    const std::string record = Join_Path(bin, kPairRecordFile);
    if (FileStatus err = Write_File_Atomic(record, recordBytes(entries))) {
        Discard_Replacement(bank);
        Discard_Replacement(bank2);
        return err;
    }
    Forget_Temp_File(bank.temp);
    Forget_Temp_File(bank2.temp);
    return image::putInPlace(record, entries);
}

FileStatus PairWrite::Put_In_Place(bool flush) {
    if (!prepared_ || unchanged_) return std::nullopt;
    HoldInterrupts hold;
    if (fresh_.empty()) return Write_With_Record();
    if (const int err = Exchange_Names(fresh_, bin_)) {
        Remove_Own_Folder(fresh_);
        fresh_.clear();
        if (isCannotExchange(err)) return Write_With_Record();
        return FileError{bin_, std::string("cannot replace the folder: ") + std::strerror(err), 0,
                         0};
    }
    old_ = fresh_;
    fresh_.clear();
    switched_ = !flush;
    if (flush) Sync_Folder(projectDir_);
    return std::nullopt;
}

void PairWrite::Finish() {
    if (old_.empty()) return;
    // Anything that came into bin between the links and the switch goes back; the old images
    // and the links go with the old folder.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(old_, ec)) {
        const std::string name = e.path().filename().string();
        if (name == kBankFile || name == kBank2File ||
            std::find(carried_.begin(), carried_.end(), name) != carried_.end())
            continue;
        (void)Rename_No_Replace(e.path().string(), Join_Path(bin_, name));
    }
    Remove_Own_Folder(old_);
    old_.clear();
}

FileStatus Write_Images(const std::string& projectDir, const Images& images, bool* unchanged) {
    HoldInterrupts hold;
    FileBatch batch;
    PairWrite pair;
    if (FileStatus err = pair.Prepare(projectDir, images, batch)) return err;
    if (FileStatus err = batch.Flush()) return pair.In_Bin(err);
    if (FileStatus err = pair.Put_In_Place()) return err;
    pair.Finish();
    if (unchanged) *unchanged = pair.Unchanged();
    return std::nullopt;
}

FileStatus Write_Images(const AppState& st, const Images& images, bool* unchanged) {
    return Write_Images(st.ProjectDir, images, unchanged);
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
