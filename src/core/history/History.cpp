#include "core/history/History.h"

#include "core/history/ImageDiff.h"
#include "core/history/ImageSource.h"
#include "core/workspace/AtomicWrite.h"
#include "core/workspace/ConfigFileNames.h"
#include "core/workspace/ConfigLock.h"
#include "core/workspace/FileBatch.h"
#include "core/workspace/FileKind.h"
#include "core/workspace/FilePaths.h"
#include "core/workspace/FileReader.h"
#include "core/workspace/FileSystemCommit.h"
#include "core/workspace/KeptFiles.h"
#include "core/workspace/TempFiles.h"
#include "core/workspace/XmlFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace cf::history {

namespace fs = std::filesystem;

namespace {

const char* const kEntryFiles[] = {kBankFile, kBank2File, kParGenFile, kRCobDefFile};

std::string timeText(std::time_t t, const char* fmt) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, fmt, &tm);
    return buf;
}

std::string historyDir(const std::string& projectDir) {
    return Join_Path(projectDir, kHistoryFolder);
}

// Both images of a folder, or nothing when either is missing or unreadable.
std::optional<image::Images> readPair(const std::string& folder) {
    image::Images p;
    if (Read_File(Join_Path(folder, kBankFile), p.bank) ||
        Read_File(Join_Path(folder, kBank2File), p.bank2))
        return std::nullopt;
    return p;
}

bool samePair(const std::optional<image::Images>& a, const image::Images& b) {
    return a && a->bank == b.bank && a->bank2 == b.bank2;
}

bool wroteToDevice(const HistoryEntry& e) {
    for (const UpdateRun& r : e.updates)
        if (r.exitStatus == 0 && r.options.find("PW") != std::string::npos) return true;
    return false;
}

void fillIndex(pugi::xml_document& doc, const std::vector<HistoryEntry>& entries) {
    pugi::xml_node root = doc.append_child("History");
    for (const HistoryEntry& e : entries) {
        pugi::xml_node n = root.append_child("entry");
        n.append_attribute("folder").set_value(e.folder.c_str());
        n.append_attribute("by").set_value(e.by.c_str());
        n.append_attribute("written").set_value(e.written.c_str());
        for (const UpdateRun& r : e.updates) {
            pugi::xml_node u = n.append_child("update");
            u.append_attribute("at").set_value(r.at.c_str());
            u.append_attribute("updater").set_value(r.updater.c_str());
            u.append_attribute("options").set_value(r.options.c_str());
            u.append_attribute("result").set_value(r.result.c_str());
            if (r.exitStatus) u.append_attribute("exit").set_value(*r.exitStatus);
        }
    }
}

FileStatus saveIndex(const std::string& projectDir, const std::vector<HistoryEntry>& entries) {
    pugi::xml_document doc;
    fillIndex(doc, entries);
    return Save_Xml_File(doc, Join_Path(historyDir(projectDir), kIndexFile));
}

// An entry's folder name: the time, with a suffix when that name is taken (in the index, on
// disk, or by an entry staged in this run).
std::string freeEntryName(const std::string& dir, std::time_t when,
                          const std::vector<HistoryEntry>& entries) {
    const std::string base = timeText(when, "%Y-%m-%d_%H-%M-%S");
    for (int n = 1;; ++n) {
        std::string name = n == 1 ? base : base + "_" + std::to_string(n);
        const bool known = std::any_of(entries.begin(), entries.end(),
                                       [&](const HistoryEntry& e) { return e.folder == name; });
        if (!known && File_Missing(Join_Path(dir, name))) return name;
    }
}

// True for a name the record gives an entry's folder: "2026-12-14_18-42-44", maybe "_2" after.
bool isEntryName(const std::string& name) {
    const char* const shape = "dddd-dd-dd_dd-dd-dd";
    const size_t n = std::strlen(shape);
    if (name.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(name[i]))
                            : name[i] != shape[i])
            return false;
    if (name.size() == n) return true;
    if (name[n] != '_' || name.size() == n + 1) return false;
    return std::all_of(name.begin() + n + 1, name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Removes an entry's folder in the history folder: only the files the record writes there and
// its own temporary files, never following a link, then the folder when that left it empty. A
// name that is a link, or anything but a folder, is left alone.
void removeEntryFolder(int historyFd, const std::string& name) {
    struct stat st {};
    if (name.empty() || name.find('/') != std::string::npos || name[0] == '.' ||
        ::fstatat(historyFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
        return;
    const int fd =
        ::openat(historyFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    for (const char* f : kEntryFiles) {
        struct stat fst {};
        if (::fstatat(fd, f, &fst, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(fst.st_mode)) {
            Keep_Before_Removal(fd, f, &fst);
            ::unlinkat(fd, f, 0);
        }
    }
    if (DIR* d = ::fdopendir(::dup(fd))) {
        std::vector<std::string> temps;
        while (dirent* e = ::readdir(d))
            if (Is_Temp_File_Name(e->d_name)) temps.push_back(e->d_name);
        ::closedir(d);
        for (const std::string& t : temps) {
            struct stat tst {};
            if (::fstatat(fd, t.c_str(), &tst, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(tst.st_mode)) {
                Keep_Before_Removal(fd, t.c_str(), &tst);
                ::unlinkat(fd, t.c_str(), 0);
            }
        }
    }
    if (::unlinkat(historyFd, name.c_str(), AT_REMOVEDIR) == 0) // only when empty
        Keep_Removed_Folder(fd);
    else
        ::close(fd);
}

// The history folder opened for removals: only a real folder, never a link to one.
int openHistory(const std::string& dir) {
    return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Entry folders that no line of the index names: a run ended between naming its entry and
// writing the index left them. Only names of the record's own shape are touched.
void removeUnnamedEntries(const std::string& dir, const std::vector<HistoryEntry>& entries) {
    const int fd = openHistory(dir);
    if (fd < 0) return;
    std::vector<std::string> unnamed;
    if (DIR* d = ::fdopendir(::dup(fd))) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (isEntryName(name) &&
                std::none_of(entries.begin(), entries.end(),
                             [&](const HistoryEntry& x) { return x.folder == name; }))
                unnamed.push_back(name);
        }
        ::closedir(d);
    }
    for (const std::string& name : unnamed)
        removeEntryFolder(fd, name);
    ::close(fd);
}

// The file `name` of an entry staged in `folder`: a second name of `from` (a file holding the
// same bytes) where there is one and the file system has such names, else a copy of `bytes`.
// No file of bin or of an entry is ever written in place, only replaced or removed, so the two
// names keep the same bytes; they are on disk once, and removing either frees nothing.
FileStatus addFile(const std::string& folder, const char* name, std::string_view bytes,
                   const std::string& from, FileBatch& batch) {
    const std::string path = Join_Path(folder, name);
    if (!from.empty() && ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, path.c_str(), 0) == 0) {
        batch.Add_Folder(folder);
        return std::nullopt;
    }
    return batch.Create(path, bytes);
}

// The file `name` of the entry before (`previous`, a real folder of the record, never a link)
// where it holds `bytes` (the settings, mostly, between two builds); else empty.
std::string sameFileBefore(const std::string& previous, const char* name,
                           const std::string& bytes) {
    struct stat dir {};
    if (previous.empty() || ::lstat(previous.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        return {};
    const std::string from = Join_Path(previous, name);
    struct stat st {};
    std::string before;
    const bool same = ::lstat(from.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                      static_cast<size_t>(st.st_size) == bytes.size() && !Read_File(from, before) &&
                      before == bytes;
    return same ? from : std::string();
}

// The step that keeps the record of one write: new entries in temporary folders and the new
// index in a temporary file, all flushed with the images, then given their names together.
class RecordStep {
public:
    ~RecordStep() { Discard(); }

    // Stages an entry for `pair` (and the configuration files, when given). With `written`, the
    // write of this same pair beside bin: the entry's images are second names of its files.
    FileStatus Add(std::vector<HistoryEntry>& entries, std::time_t when, const std::string& by,
                   const image::Images& pair, const ConfigSnapshot* files, FileBatch& batch,
                   const image::PairWrite* written = nullptr) {
        HistoryEntry e;
        e.folder = freeEntryName(dir_, when, entries);
        std::string temp;
        if (Create_Temp_Folder(dir_, e.folder, temp) != 0)
            return FileError{Join_Path(dir_, e.folder),
                             std::string("cannot create the folder: ") + std::strerror(errno), 0,
                             0};
        staged_.push_back({temp, Join_Path(dir_, e.folder)});
        // The images of the pair just written beside bin share its files; a configuration file
        // the same as the entry before's shares that one.
        const auto writtenFile = [&](const char* name) {
            return written ? written->New_File(name) : std::string();
        };
        const std::string previous =
            entries.empty() ? std::string() : Join_Path(dir_, entries.back().folder);
        const auto addConfigFile = [&](const char* name, const std::optional<std::string>& bytes) {
            return bytes
                       ? addFile(temp, name, *bytes, sameFileBefore(previous, name, *bytes), batch)
                       : FileStatus();
        };
        if (auto err = addFile(temp, kBankFile, pair.bank, writtenFile(kBankFile), batch))
            return err;
        if (auto err = addFile(temp, kBank2File, pair.bank2, writtenFile(kBank2File), batch))
            return err;
        if (files) {
            if (auto err = addConfigFile(kParGenFile, files->parGen)) return err;
            if (auto err = addConfigFile(kRCobDefFile, files->rCobDef)) return err;
        }
        e.by = by;
        e.written = timeText(when, "%Y-%m-%d %H:%M:%S");
        entries.push_back(std::move(e));
        return std::nullopt;
    }

    // The new index, beside the old one, flushed with the batch.
    FileStatus Stage_Index(const std::vector<HistoryEntry>& entries, FileBatch& batch) {
        if (auto err = Prepare_Replacement(Join_Path(dir_, kIndexFile), Index_Bytes(entries),
                                           index_, false))
            return err;
        batch.Add_File(index_.temp);
        batch.Add_Folder(dir_);
        return std::nullopt;
    }

    // Gives the entries their names, then the index its name; interrupts are held.
    FileStatus Commit() {
        for (auto& [temp, final] : staged_) {
            if (const int err = Rename_No_Replace(temp, final))
                return FileError{
                    final, std::string("cannot create the folder: ") + std::strerror(err), 0, 0};
            Forget_Temp_File(temp);
            named_.push_back(final);
            temp.clear();
        }
        Keep_Before_Removal(AT_FDCWD, index_.target.c_str()); // the index it replaces
        if (auto err = Commit_Replacement(index_)) return err;
        named_.clear(); // the index names them now
        return std::nullopt;
    }

    // Removes whatever was staged and not named by an index.
    void Discard() {
        for (auto& [temp, final] : staged_)
            if (!temp.empty()) Remove_Own_Folder(temp);
        staged_.clear();
        if (const int fd = openHistory(dir_); fd >= 0) {
            for (const std::string& f : named_)
                removeEntryFolder(fd, fs::path(f).filename().string());
            ::close(fd);
        }
        named_.clear();
        Discard_Replacement(index_);
    }

    std::string dir_;

private:
    static std::string Index_Bytes(const std::vector<HistoryEntry>& entries);
    std::vector<std::pair<std::string, std::string>> staged_; // temporary and final folder
    std::vector<std::string> named_;
    Replacement index_;
};

std::string RecordStep::Index_Bytes(const std::vector<HistoryEntry>& entries) {
    pugi::xml_document doc;
    fillIndex(doc, entries);
    return Xml_Bytes(doc);
}

// Drops the oldest entries beyond the limit, sparing the pair last written to the device; the
// names of the folders dropped go to `dropped`, to be removed once the index no longer names them.
void applyLimit(std::vector<HistoryEntry>& entries, std::vector<std::string>& dropped) {
    const auto device = std::find_if(entries.rbegin(), entries.rend(), wroteToDevice);
    const std::string keep = device == entries.rend() ? "" : device->folder;
    while (entries.size() > kHistoryLimit) {
        auto victim = std::find_if(entries.begin(), entries.end(),
                                   [&](const HistoryEntry& e) { return e.folder != keep; });
        dropped.push_back(victim->folder);
        entries.erase(victim);
    }
}

} // namespace

std::string Now_Text() {
    return timeText(std::time(nullptr), "%Y-%m-%d %H:%M:%S");
}

FileStatus Read_Config_Snapshot(const std::string& parGenPath, const std::string& rCobDefPath,
                                ConfigSnapshot& out) {
    if (auto err = Read_If_Present(parGenPath, out.parGen)) return err;
    return Read_If_Present(rCobDefPath, out.rCobDef);
}

FileStatus Build_Snapshot(const ConfigSnapshot& files, const std::string& parGenPath,
                          const std::string& rCobDefPath, image::Images& out) {
    return image::Build_Images_From_Bytes(files.parGen, files.rCobDef, out, parGenPath,
                                          rCobDefPath);
}

FileStatus Read_History(const std::string& projectDir, std::vector<HistoryEntry>& out) {
    out.clear();
    pugi::xml_document doc;
    bool exists = false;
    if (auto err = Load_Xml_File(Join_Path(historyDir(projectDir), kIndexFile), doc, exists))
        return err;
    if (!exists) return std::nullopt;
    for (pugi::xml_node n : doc.document_element().children("entry")) {
        HistoryEntry e;
        e.folder = n.attribute("folder").value();
        // A folder name is one plain name; anything else is not ours to touch.
        if (e.folder.empty() || e.folder.find('/') != std::string::npos || e.folder[0] == '.')
            continue;
        e.by = n.attribute("by").value();
        e.written = n.attribute("written").value();
        for (pugi::xml_node u : n.children("update")) {
            UpdateRun r{u.attribute("at").value(), u.attribute("updater").value(),
                        u.attribute("options").value(), u.attribute("result").value(),
                        std::nullopt};
            if (pugi::xml_attribute x = u.attribute("exit")) r.exitStatus = x.as_int();
            e.updates.push_back(std::move(r));
        }
        out.push_back(std::move(e));
    }
    return std::nullopt;
}

FileStatus Write_Images_And_Record(const std::string& projectDir, const image::Images& images,
                                   const ConfigSnapshot& files, const std::string& by,
                                   RecordOutcome& outcome) {
    outcome = {};
    const std::string bin = Join_Path(projectDir, kBinFolder);
    // From here to the end the step runs whole: an interrupt waits until it is done.
    HoldInterrupts hold;
    if (!projectDir.empty()) (void)image::Finish_Interrupted_Images(projectDir);
    const std::optional<image::Images> before = readPair(bin);
    struct stat st {};
    const std::time_t beforeTime =
        ::stat(Join_Path(bin, kBank2File).c_str(), &st) == 0 ? st.st_mtime : 0;

    // The images and the record are written, then flushed together, then named together.
    FileBatch pairFiles, recordFiles;
    image::PairWrite pair;
    if (auto err = pair.Prepare(projectDir, images, pairFiles, &before)) return err;
    outcome.unchanged = pair.Unchanged();

    RecordStep step;
    step.dir_ = historyDir(projectDir);
    std::vector<HistoryEntry> entries;
    std::vector<std::string> dropped;
    bool recordChanged = false;
    outcome.historyError = [&]() -> FileStatus {
        if (auto err = Read_History(projectDir, entries)) return err;
        const std::string& dir = step.dir_;
        std::error_code ec;
        if (!Folder_Exists(dir) && !fs::create_directory(dir, ec))
            return FileError{dir, "cannot create the folder: " + ec.message(), 0, 0};
        // What runs killed in the middle left: their temporary folders, temporary files in
        // entries, and entries they named without the index naming them.
        Remove_Stale_Temp_Folders(dir);
        if (File_Exists(Join_Path(dir, kIndexFile))) removeUnnamedEntries(dir, entries);

        auto latest = [&]() -> std::optional<image::Images> {
            if (entries.empty()) return std::nullopt;
            return readPair(Join_Path(dir, entries.back().folder));
        };
        const std::time_t now = std::time(nullptr);
        const std::optional<image::Images> last = latest();
        if (before && !samePair(last, *before) && !samePair(before, images)) {
            if (auto err = step.Add(entries, beforeTime ? beforeTime : now, "found in bin", *before,
                                    nullptr, recordFiles))
                return err;
            recordChanged = true;
        }
        if (!recordChanged && samePair(last, images)) {
            outcome.entry = entries.back().folder; // kept already: nothing to write
            return std::nullopt;
        }
        if (auto err = step.Add(entries, now, by, images, &files, recordFiles, &pair)) return err;
        recordChanged = true;
        outcome.entry = entries.back().folder;
        applyLimit(entries, dropped);
        return step.Stage_Index(entries, recordFiles);
    }();

    // Every file of both on disk before anything is named: one commit of the file system where
    // it can; else every file is started before the first flush waits, so that the file system
    // writes them together.
    const bool record = recordChanged && !outcome.historyError;
    const bool committed = record
                               ? FileBatch::Commit_Together({&pairFiles, &recordFiles}, projectDir)
                               : FileBatch::Commit_Together({&pairFiles}, projectDir);
    if (!committed) {
        pairFiles.Start();
        if (record) recordFiles.Start();
    }
    if (auto err = pairFiles.Flush()) return pair.In_Bin(err);
    if (record) outcome.historyError = recordFiles.Flush();
    // The switch and the names of the record, then both folders flushed once.
    if (auto err = pair.Put_In_Place(false)) return err;
    const bool named = record && !outcome.historyError && !(outcome.historyError = step.Commit());
    // The new names on disk before the old files go.
    std::vector<std::string> renamed;
    if (std::string f = pair.Switched_Folder(); !f.empty()) renamed.push_back(std::move(f));
    if (named) renamed.push_back(step.dir_);
    Flush_Folders(renamed);
    pair.Finish();
    if (outcome.historyError) {
        step.Discard();
        outcome.entry.clear();
    } else if (!dropped.empty()) {
        if (const int fd = openHistory(step.dir_); fd >= 0) {
            for (const std::string& name : dropped)
                removeEntryFolder(fd, name);
            ::close(fd);
        }
    }
    return std::nullopt;
}

FileStatus Record_Update(const std::string& projectDir, const std::string& entry,
                         const UpdateRun& run) {
    // Read and written in one hold of the lock: a writer of the record that ends meanwhile
    // neither loses this run nor has its entry lost by it.
    return With_Configuration_Lock(projectDir, [&]() -> FileStatus {
        std::vector<HistoryEntry> entries;
        if (auto err = Read_History(projectDir, entries)) return err;
        auto e = std::find_if(entries.begin(), entries.end(),
                              [&](const HistoryEntry& x) { return x.folder == entry; });
        if (e == entries.end())
            return FileError{Join_Path(historyDir(projectDir), kIndexFile),
                             "the record has no entry " + entry, 0, 0};
        e->updates.push_back(run);
        return saveIndex(projectDir, entries);
    });
}

bool Last_Device_Pair(const std::string& projectDir, image::Images& out) {
    std::vector<HistoryEntry> entries;
    if (Read_History(projectDir, entries)) return false;
    auto e = std::find_if(entries.rbegin(), entries.rend(), wroteToDevice);
    if (e == entries.rend()) return false;
    auto pair = readPair(Join_Path(historyDir(projectDir), e->folder));
    if (!pair) return false;
    out = std::move(*pair);
    return true;
}

DeviceChanges Changes_Since_Last_Update(const std::string& projectDir, const image::Images& images,
                                        const HistoryTexts& t) {
    DeviceChanges out;
    image::Images last;
    DecodedPair before, after;
    if (!Last_Device_Pair(projectDir, last) || Decode_Pair(last, before) ||
        Decode_Pair(images, after)) {
        out.summary = t.firstUpdate;
        return out;
    }
    const ChangeList changes = Compare_Pairs(before, after, t);
    out.summary = Summary_Line(changes, t);
    for (const Change& c : changes.changes)
        out.lines.push_back(c.line);
    return out;
}

UpdateRun Updater_Run(const std::string& updaterPath, const std::string& optionTokens,
                      const std::string& result, std::optional<int> exitStatus) {
    std::string options = optionTokens;
    while (!options.empty() && options.back() == ' ')
        options.pop_back();
    return UpdateRun{Now_Text(), fs::path(updaterPath).filename().string(), options, result,
                     exitStatus};
}

} // namespace cf::history
