#include "core/history/History.h"

#include "core/fs/AtomicFile.h"
#include "core/fs/ConfigLock.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/fs/FileReader.h"
#include "core/fs/Folders.h"
#include "core/fs/TempFiles.h"
#include "core/history/ImageDiff.h"
#include "core/history/ImageSource.h"
#include "core/workspace/ConfigFileNames.h"
#include "core/workspace/LocalTime.h"
#include "core/workspace/XmlFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>

namespace cf::history {

namespace {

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
        if (e.unremovable) n.append_attribute("unremovable").set_value("1");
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
    const std::string base = Local_Time_Text(when, "%Y-%m-%d_%H-%M-%S");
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

// The path of the entry `name` in the history folder `dir`, or empty for a name that is not one
// plain name of ours.
std::string entryPath(const std::string& dir, const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') return {};
    return Join_Path(dir, name);
}

// Removes an entry: the folder and what it holds, never following a link (an entry's name or a
// file in it that is a link goes itself, what it leads to stays).
void removeEntry(const std::string& dir, const std::string& name) {
    if (const std::string path = entryPath(dir, name); !path.empty()) (void)Remove_Tree(path);
}

// Entry folders that no line of the index names: a run ended between naming its entry and
// writing the index left them. Only names of the record's own shape are touched.
void removeUnnamedEntries(const std::string& dir, const std::vector<HistoryEntry>& entries) {
    std::vector<FolderEntry> names;
    if (List_Folder(dir, names)) return;
    for (const FolderEntry& f : names)
        if (isEntryName(f.name) &&
            std::none_of(entries.begin(), entries.end(),
                         [&](const HistoryEntry& x) { return x.folder == f.name; }))
            removeEntry(dir, f.name);
}

// Whether the entry `name` can be removed whole by this user (a missing one can).
bool removable(const std::string& dir, const std::string& name) {
    const std::string path = entryPath(dir, name);
    return !path.empty() && !Check_Removable(path);
}

// Drops the oldest entries beyond the limit, sparing the pair last written to the device; the
// names of the folders dropped go to `dropped`, to be removed once the index no longer names them.
// An entry this user cannot remove (another user's, root's) stays in the index, marked, and
// does not count towards the limit; `newlyKept` names those found so in this run. A marked entry
// that can be removed now goes.
void applyLimit(const std::string& dir, std::vector<HistoryEntry>& entries,
                std::vector<std::string>& dropped, std::vector<std::string>& newlyKept) {
    const auto device = std::find_if(entries.rbegin(), entries.rend(), wroteToDevice);
    const std::string keep = device == entries.rend() ? "" : device->folder;
    for (auto e = entries.begin(); e != entries.end();) {
        if (e->unremovable && e->folder != keep && removable(dir, e->folder)) {
            dropped.push_back(e->folder);
            e = entries.erase(e);
        } else {
            ++e;
        }
    }
    size_t counted = std::count_if(entries.begin(), entries.end(),
                                   [](const HistoryEntry& e) { return !e.unremovable; });
    for (auto e = entries.begin(); counted > kHistoryLimit && e != entries.end();) {
        if (e->unremovable || e->folder == keep) {
            ++e;
            continue;
        }
        --counted;
        if (removable(dir, e->folder)) {
            dropped.push_back(e->folder);
            e = entries.erase(e);
        } else {
            e->unremovable = true;
            newlyKept.push_back(e->folder);
            ++e;
        }
    }
}

// The files an entry keeps: the pair, and the configuration's own files as read for the build.
std::vector<std::pair<const char*, const std::optional<std::string>*>>
entryFiles(const std::optional<std::string>& bank, const std::optional<std::string>& bank2,
           const ConfigSnapshot* files) {
    std::vector<std::pair<const char*, const std::optional<std::string>*>> out{
        {kBankFile, &bank}, {kBank2File, &bank2}};
    if (files) {
        out.push_back({kParGenFile, &files->parGen});
        out.push_back({kRCobDefFile, &files->rCobDef});
        out.push_back({kDevicesFile, &files->devices});
    }
    return out;
}

// Writes a new entry for `pair` (and the configuration files, when given): its files are copied
// into a temporary folder, each flushed, and the folder is renamed to its final name at once.
// The index that lists it comes after; a run ended in between leaves a folder the next one
// removes.
FileStatus addEntry(const std::string& dir, std::vector<HistoryEntry>& entries, std::time_t when,
                    const std::string& by, const image::Images& pair, const ConfigSnapshot* files,
                    std::vector<std::string>& named) {
    HistoryEntry e;
    e.folder = freeEntryName(dir, when, entries);
    std::string temp;
    if (FileStatus err = Create_Temp_Folder(dir, e.folder, temp)) return err;
    const std::optional<std::string> bank = pair.bank, bank2 = pair.bank2;
    for (const auto& [name, bytes] : entryFiles(bank, bank2, files))
        if (*bytes)
            if (FileStatus err = Write_New_File(Join_Path(temp, name), **bytes)) {
                (void)Remove_Tree(temp);
                err->path = Join_Path(Join_Path(dir, e.folder), name);
                return err;
            }
    Flush_Folder(temp);
    const std::string final = Join_Path(dir, e.folder);
    if (const int err = Rename_No_Replace(temp, final)) {
        (void)Remove_Tree(temp);
        return Errno_Error(final, "cannot create the folder", err);
    }
    named.push_back(e.folder);
    e.by = by;
    e.written = Local_Time_Text(when, "%Y-%m-%d %H:%M:%S");
    entries.push_back(std::move(e));
    return std::nullopt;
}

} // namespace

std::string Now_Text() {
    return Local_Time_Text(std::time(nullptr), "%Y-%m-%d %H:%M:%S");
}

FileStatus Read_Config_Snapshot(const std::string& parGenPath, const std::string& rCobDefPath,
                                ConfigSnapshot& out) {
    if (auto err = Read_If_Present(parGenPath, out.parGen)) return err;
    if (auto err = Read_If_Present(rCobDefPath, out.rCobDef)) return err;
    return Read_If_Present(Join_Path(Folder_Of(rCobDefPath), kDevicesFile), out.devices);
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
        e.unremovable = n.attribute("unremovable").as_bool();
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
    if (!projectDir.empty()) (void)image::Finish_Interrupted_Images(projectDir);
    const std::optional<image::Images> before = readPair(bin);
    const std::time_t beforeTime = Modified_Time(Join_Path(bin, kBank2File));

    // The images first: the record never names a pair bin did not get. A run ended after them
    // leaves a pair the next one finds in bin and records.
    if (FileStatus err = image::Write_Images(projectDir, images, &outcome.unchanged)) return err;

    const std::string dir = historyDir(projectDir);
    std::vector<HistoryEntry> entries;
    std::vector<std::string> named, dropped;
    outcome.historyError = [&]() -> FileStatus {
        if (auto err = Read_History(projectDir, entries)) return err;
        if (!Folder_Exists(dir))
            if (FileStatus err = Make_Folder(dir)) return err;
        // Entries that runs ended in the middle named without the index naming them (their
        // temporary folders went with the lock).
        if (File_Exists(Join_Path(dir, kIndexFile))) removeUnnamedEntries(dir, entries);

        const std::optional<image::Images> last =
            entries.empty() ? std::nullopt : readPair(Join_Path(dir, entries.back().folder));
        const std::time_t now = std::time(nullptr);
        bool changed = false;
        if (before && !samePair(last, *before) && !samePair(before, images)) {
            if (auto err = addEntry(dir, entries, beforeTime ? beforeTime : now, "found in bin",
                                    *before, nullptr, named))
                return err;
            changed = true;
        }
        if (!changed && samePair(last, images)) {
            outcome.entry = entries.back().folder; // kept already: nothing to write
            return std::nullopt;
        }
        if (auto err = addEntry(dir, entries, now, by, images, &files, named)) return err;
        outcome.entry = entries.back().folder;
        applyLimit(dir, entries, dropped, outcome.notRemoved);
        if (FileStatus err = saveIndex(projectDir, entries)) return err;
        named.clear(); // the index names them now
        return std::nullopt;
    }();
    if (outcome.historyError) {
        for (const std::string& name : named)
            removeEntry(dir, name);
        outcome.entry.clear();
        outcome.notRemoved.clear();
        return std::nullopt;
    }
    for (const std::string& name : dropped)
        removeEntry(dir, name);
    if (!dropped.empty()) Flush_Folder(dir);
    return std::nullopt;
}

std::string Not_Removed_Text(const std::string& projectDir, const RecordOutcome& outcome) {
    std::string names;
    for (const std::string& n : outcome.notRemoved)
        names += (names.empty() ? "" : ", ") + n;
    return historyDir(projectDir) + ": entries beyond the limit of " +
           std::to_string(kHistoryLimit) +
           " that cannot be removed by this user, kept in index.xml until they can be: " + names;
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
    return UpdateRun{Now_Text(), File_Name_Of(updaterPath), options, result, exitStatus};
}

} // namespace cf::history
