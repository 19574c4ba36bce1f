#include "core/history/History.h"

#include "core/history/ImageDiff.h"
#include "core/history/ImageSource.h"
#include "core/workspace/ConfigFileNames.h"
#include "core/workspace/ConfigLock.h"
#include "core/workspace/FileIo.h"
#include "core/workspace/XmlFile.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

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

FileStatus saveIndex(const std::string& projectDir, const std::vector<HistoryEntry>& entries) {
    pugi::xml_document doc;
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
    return Save_Xml_File(doc, Join_Path(historyDir(projectDir), kIndexFile));
}

// A new entry folder named after the time, with a suffix when that name is taken.
FileStatus newEntryFolder(const std::string& dir, std::time_t when,
                          const std::vector<HistoryEntry>& entries, std::string& name) {
    const std::string base = timeText(when, "%Y-%m-%d_%H-%M-%S");
    for (int n = 1; n < 1000; ++n) {
        name = n == 1 ? base : base + "_" + std::to_string(n);
        const bool known = std::any_of(entries.begin(), entries.end(),
                                       [&](const HistoryEntry& e) { return e.folder == name; });
        std::error_code ec;
        if (!known && fs::create_directory(Join_Path(dir, name), ec)) return std::nullopt;
        if (ec) return FileError{Join_Path(dir, name), "cannot create the folder: " + ec.message(),
                                 0, 0};
    }
    return FileError{dir, "no free name for a new entry", 0, 0};
}

FileStatus addEntry(const std::string& projectDir, std::vector<HistoryEntry>& entries,
                    std::time_t when, const std::string& by, const image::Images& pair,
                    const ConfigSnapshot* files) {
    const std::string dir = historyDir(projectDir);
    HistoryEntry e;
    if (auto err = newEntryFolder(dir, when, entries, e.folder)) return err;
    const std::string folder = Join_Path(dir, e.folder);
    if (auto err = Write_File_Atomic(Join_Path(folder, kBankFile), pair.bank)) return err;
    if (auto err = Write_File_Atomic(Join_Path(folder, kBank2File), pair.bank2)) return err;
    if (files && files->parGen)
        if (auto err = Write_File_Atomic(Join_Path(folder, kParGenFile), *files->parGen))
            return err;
    if (files && files->rCobDef)
        if (auto err = Write_File_Atomic(Join_Path(folder, kRCobDefFile), *files->rCobDef))
            return err;
    e.by = by;
    e.written = timeText(when, "%Y-%m-%d %H:%M:%S");
    entries.push_back(std::move(e));
    return std::nullopt;
}

// Drops the oldest entries beyond the limit, sparing the pair last written to the device. Only
// the files the record put there are removed, then the folder if that left it empty.
void applyLimit(const std::string& projectDir, std::vector<HistoryEntry>& entries) {
    const auto device = std::find_if(entries.rbegin(), entries.rend(), wroteToDevice);
    const std::string keep = device == entries.rend() ? "" : device->folder;
    while (entries.size() > kHistoryLimit) {
        auto victim = std::find_if(entries.begin(), entries.end(),
                                   [&](const HistoryEntry& e) { return e.folder != keep; });
        const std::string folder = Join_Path(historyDir(projectDir), victim->folder);
        std::error_code ec;
        for (const char* f : kEntryFiles)
            fs::remove(Join_Path(folder, f), ec);
        fs::remove(folder, ec); // only when empty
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
    const std::optional<image::Images> before = readPair(bin);
    struct stat st {};
    const std::time_t beforeTime =
        ::stat(Join_Path(bin, kBank2File).c_str(), &st) == 0 ? st.st_mtime : 0;

    if (auto err = image::Write_Images(projectDir, images)) return err;

    outcome.historyError = [&]() -> FileStatus {
        std::vector<HistoryEntry> entries;
        if (auto err = Read_History(projectDir, entries)) return err;
        const std::string dir = historyDir(projectDir);
        std::error_code ec;
        if (!Folder_Exists(dir) && !fs::create_directory(dir, ec))
            return FileError{dir, "cannot create the folder: " + ec.message(), 0, 0};
        // A run killed while it kept a pair leaves its temporary files in the entry's folder.
        for (const fs::directory_entry& d : fs::directory_iterator(dir, ec))
            if (d.is_directory(ec) && !d.is_symlink(ec)) Remove_Stale_Temp_Files(d.path().string());
        auto latest = [&]() -> std::optional<image::Images> {
            if (entries.empty()) return std::nullopt;
            return readPair(Join_Path(dir, entries.back().folder));
        };
        const std::time_t now = std::time(nullptr);
        if (before && !samePair(latest(), *before) && !samePair(before, images))
            if (auto err = addEntry(projectDir, entries, beforeTime ? beforeTime : now,
                                    "found in bin", *before, nullptr))
                return err;
        if (samePair(latest(), images)) {
            outcome.entry = entries.back().folder; // kept already: nothing to write
            return std::nullopt;
        }
        if (auto err = addEntry(projectDir, entries, now, by, images, &files)) return err;
        outcome.entry = entries.back().folder;
        applyLimit(projectDir, entries);
        return saveIndex(projectDir, entries);
    }();
    if (outcome.historyError) outcome.entry.clear();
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
