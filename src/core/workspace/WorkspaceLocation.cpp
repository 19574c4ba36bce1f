#include "core/workspace/WorkspaceLocation.h"

#include "core/fs/AtomicFile.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/fs/FileReader.h"
#include "core/fs/Folders.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

namespace cf {

namespace fs = std::filesystem;

namespace {

bool writableFolder(const std::string& dir) {
    return Is_Writable_Folder(dir);
}

// 64-bit FNV-1a: tells one file content from another; nothing here needs more.
std::string fingerprint(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    static const char hex[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4)
        out[static_cast<size_t>(i)] = hex[h & 0xF];
    return out;
}

using Record = std::map<std::string, std::string>; // file name -> fingerprint of the copy

Record readRecord(const std::string& path) {
    Record rec;
    std::string text;
    if (Read_File(path, text)) return rec;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 18 || line[16] != ' ') continue;
        rec[line.substr(17)] = line.substr(0, 16);
    }
    return rec;
}

std::string recordText(const Record& rec) {
    std::string out;
    for (const auto& [name, print] : rec)
        out += print + " " + name + "\n";
    return out;
}

} // namespace

std::string Installed_Language_Folder(const std::string& programDir) {
    std::string dir = Join_Path(programDir, "../share/cf40718/LANGUAGE");
    return Folder_Exists(dir) ? Utf8_Of(Fs_Path(dir).lexically_normal()) : std::string();
}

std::string Workspace_Folder(const std::string& programDir, const WorkspaceEnv& env) {
    // An installed program keeps no user data beside itself, even when run by root.
    if (Installed_Language_Folder(programDir).empty() && writableFolder(programDir))
        return programDir;
    return User_Data_Folder(env);
}

WorkspacePlace Choose_Workspace(const std::string& programDir, const WorkspaceEnv& env) {
    // When an installed program's data folder cannot be used, that folder stays the workspace
    // (nothing can be saved) and is reported: it never falls back to its own folder.
    const bool installed = !Installed_Language_Folder(programDir).empty();
    std::string data = Workspace_Folder(programDir, env);
    if (data == programDir) return {programDir, std::nullopt};
    auto unusable = [&](std::string folder, std::string reason) {
        WorkspaceProblem problem{folder, std::move(reason)};
        // Without any data folder an installed program still needs an absolute place, one that
        // does not exist, so that nothing lands in the current folder.
        if (installed) return WorkspacePlace{data.empty() ? kNoDataFolder : data, problem};
        return WorkspacePlace{programDir, problem};
    };
    if (data.empty())
        return unusable("~/.local/share/cf40718", "no home folder is known (HOME is not set)");
    std::error_code ec;
    fs::create_directories(Fs_Path(data), ec);
    // Another start may have created it at the same moment: a folder that exists is no failure.
    if (ec && !Folder_Exists(data)) return unusable(data, ec.message());
    if (!Folder_Exists(data)) return unusable(data, "it is not a folder");
    if (!writableFolder(data)) return unusable(data, std::strerror(EACCES));
    return {data, std::nullopt};
}

std::optional<WorkspaceProblem> Install_Shipped_Languages(const std::string& shippedDir,
                                                          const std::string& languageDir) {
    std::error_code ec;
    if (shippedDir.empty() || !Folder_Exists(languageDir) ||
        fs::equivalent(Fs_Path(shippedDir), Fs_Path(languageDir), ec))
        return std::nullopt;

    const std::string recordPath = Join_Path(languageDir, kShippedRecordName);
    Record rec = readRecord(recordPath);
    const Record before = rec;
    std::optional<WorkspaceProblem> problem;

    std::vector<std::string> names;
    fs::directory_iterator it(Fs_Path(shippedDir), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = Utf8_Of(it->path().filename());
        std::error_code e2;
        if (name.empty() || name[0] == '.' || !it->is_regular_file(e2)) continue;
        names.push_back(std::move(name));
    }
    for (const std::string& name : names) {
        std::string shipped;
        if (Read_File(Join_Path(shippedDir, name), shipped)) continue;
        const std::string shippedPrint = fingerprint(shipped);
        const std::string dest = Join_Path(languageDir, name);
        auto known = rec.find(name);

        bool copy = false;
        std::string current;
        if (!fs::exists(fs::symlink_status(Fs_Path(dest), ec))) {
            // Missing: a first copy, or a newer shipped file than the one the user deleted.
            copy = known == rec.end() || known->second != shippedPrint;
        } else if (File_Exists(dest) && !Read_File(dest, current)) {
            const std::string currentPrint = fingerprint(current);
            if (currentPrint == shippedPrint)
                rec[name] = shippedPrint; // already the shipped file
            else
                copy = known != rec.end() && known->second == currentPrint; // our older copy
        }
        if (!copy) continue;
        if (FileStatus err = Write_File_Atomic(dest, shipped)) {
            if (!problem) problem = WorkspaceProblem{dest, err->message};
        } else {
            rec[name] = shippedPrint;
        }
    }
    if (rec != before) {
        FileStatus err = Write_File_Atomic(recordPath, recordText(rec));
        if (err && !problem) problem = WorkspaceProblem{recordPath, err->message};
    }
    return problem;
}

} // namespace cf
