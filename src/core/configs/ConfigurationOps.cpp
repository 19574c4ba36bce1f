#include "core/configs/ConfigurationOps.h"

#include "core/history/History.h"
#include "core/lang/TextTable.h"
#include "core/workspace/AtomicWrite.h"
#include "core/workspace/ConfigFileNames.h"
#include "core/workspace/ConfigLock.h"
#include "core/workspace/FileKind.h"
#include "core/workspace/FilePaths.h"
#include "core/workspace/FileReader.h"
#include "core/workspace/SettingsFile.h"
#include "core/workspace/TempFiles.h"
#include "core/workspace/Workspace.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace cf {

namespace fs = std::filesystem;

namespace {

// Hidden folders of unfinished work beside the configurations: ".cf40718-KIND-PID-N", short
// so that any name a configuration may have still fits.
constexpr char kWorkPrefix[] = ".cf40718-";

std::string workFolder(const std::string& projectsDir, const char* kind) {
    static unsigned counter = 0;
    return Join_Path(projectsDir, std::string(kWorkPrefix) + kind + "-" +
                                      std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

// Removes the work folders of runs that were ended before they finished.
void removeStaleWork(const std::string& projectsDir) {
    std::error_code ec;
    fs::directory_iterator it(projectsDir, ec), end;
    std::vector<fs::path> stale;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kWorkPrefix, 0) != 0) continue;
        const size_t dash = name.find('-', sizeof kWorkPrefix - 1);
        if (dash == std::string::npos) continue;
        const long pid = std::strtol(name.c_str() + dash + 1, nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            stale.push_back(it->path());
    }
    for (const fs::path& p : stale)
        fs::remove_all(p, ec);
}

// Renames `from` to `to` unless something of the name `to` exists; errno is set on failure
// (EEXIST when `to` exists).
int renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the flag: the check and the rename are two steps.
    if (!File_Missing(to)) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

FileStatus noConfiguration(const std::string& dir) {
    return FileError{dir, "no such configuration", 0, 0};
}

bool existingConfiguration(const AppState& st, const std::string& name) {
    return Is_Single_Name(name) && Folder_Exists(Join_Path(st.ProjectsDir, name));
}

} // namespace

ManageStatus Rename_Configuration(AppState& st, const std::string& from, const std::string& to) {
    const std::string fromDir = Join_Path(st.ProjectsDir, from);
    if (!existingConfiguration(st, from)) return {std::nullopt, noConfiguration(fromDir)};
    if (std::optional<int> t = Check_New_Configuration_Name(st, to)) return {t, std::nullopt};
    const std::string toDir = Join_Path(st.ProjectsDir, to);

    ConfigurationLock lock;
    if (FileStatus err = lock.Acquire(fromDir)) return {std::nullopt, err, true};
    {
        // One rename: the folder has its old name or its new one, with everything in it.
        HoldInterrupts hold;
        if (renameNoReplace(fromDir, toDir) != 0) {
            if (errno == EEXIST || errno == ENOTEMPTY) return {kTextNameExists, std::nullopt};
            if (errno == ENAMETOOLONG || errno == EINVAL) return {kTextNameInvalid, std::nullopt};
            return {std::nullopt, FileError{fromDir,
                                            "cannot rename the configuration to " + to + ": " +
                                                std::strerror(errno) + "; nothing was changed",
                                            0, 0}};
        }
        Sync_Folder(st.ProjectsDir);
    }
    lock.Release();

    if (Active_Configuration_Folder_Name(st) == from)
        Open_Configuration(st, to);
    else if (st.ProjectName == from)
        st.ProjectName = to;
    return {};
}

ManageStatus Duplicate_Configuration(const AppState& st, const std::string& from,
                                     const std::string& to) {
    const std::string fromDir = Join_Path(st.ProjectsDir, from);
    if (!existingConfiguration(st, from)) return {std::nullopt, noConfiguration(fromDir)};
    if (std::optional<int> t = Check_New_Configuration_Name(st, to)) return {t, std::nullopt};
    const std::string toDir = Join_Path(st.ProjectsDir, to);

    // The two files as one writer left them: read under the lock.
    struct Copy {
        const char* name;
        std::optional<std::string> bytes;
    } copies[] = {{kParGenFile, std::nullopt}, {kRCobDefFile, std::nullopt}};
    {
        ConfigurationLock lock;
        if (FileStatus err = lock.Acquire(fromDir)) return {std::nullopt, err, true};
        for (Copy& c : copies) {
            const std::string path = Join_Path(fromDir, c.name);
            if (File_Missing(path)) continue;
            std::string bytes;
            if (FileStatus err = Read_File(path, bytes)) return {std::nullopt, err};
            c.bytes = std::move(bytes);
        }
    }

    removeStaleWork(st.ProjectsDir);
    const std::string work = workFolder(st.ProjectsDir, "copy");
    std::error_code ec;
    fs::remove_all(work, ec);
    auto fail = [&](FileError err) -> ManageStatus {
        std::error_code e2;
        fs::remove_all(work, e2);
        err.message += "; nothing was created";
        return {std::nullopt, std::move(err)};
    };
    if (::mkdir(work.c_str(), 0777) != 0)
        return fail(FileError{
            toDir, std::string("cannot create the configuration: ") + std::strerror(errno), 0, 0});
    if (::mkdir(Join_Path(work, kBinFolder).c_str(), 0777) != 0)
        return fail(FileError{Join_Path(toDir, kBinFolder),
                              std::string("cannot create the folder: ") + std::strerror(errno), 0,
                              0});
    for (const Copy& c : copies)
        if (c.bytes)
            if (FileStatus err = Write_File_Atomic(Join_Path(work, c.name), *c.bytes)) {
                err->path = Join_Path(toDir, c.name);
                return fail(*err);
            }
    Sync_Folder(work);
    {
        HoldInterrupts hold;
        if (renameNoReplace(work, toDir) != 0) {
            const int e = errno;
            fs::remove_all(work, ec);
            if (e == EEXIST || e == ENOTEMPTY) return {kTextNameExists, std::nullopt};
            if (e == ENAMETOOLONG || e == EINVAL) return {kTextNameInvalid, std::nullopt};
            return fail(FileError{
                toDir, std::string("cannot create the configuration: ") + std::strerror(e), 0, 0});
        }
        Sync_Folder(st.ProjectsDir);
    }
    return {};
}

std::string Duplicate_Name_Proposal(const AppState& st, const std::string& from) {
    // "Boat copy", then "Boat copy 2", ... in the language shown.
    std::string name = Fill_Text(Text_Of(&st.Texts, kTxDuplicateName), {from});
    for (int n = 2; !File_Missing(Join_Path(st.ProjectsDir, name)); ++n)
        name = Fill_Text(Text_Of(&st.Texts, kTxDuplicateNameNth), {from, std::to_string(n)});
    return name;
}

ConfigurationContents Configuration_Contents(const AppState& st, const std::string& name) {
    ConfigurationContents out;
    const std::string dir = Join_Path(st.ProjectsDir, name);
    for (const char* f : {kParGenFile, kRCobDefFile})
        if (File_Exists(Join_Path(dir, f))) out.files.push_back(f);
    std::error_code ec;
    fs::directory_iterator it(Join_Path(dir, kBinFolder), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        if (it->is_regular_file(e2)) ++out.images;
    }
    std::vector<history::HistoryEntry> entries;
    if (!history::Read_History(dir, entries)) out.historyEntries = static_cast<int>(entries.size());
    return out;
}

FileStatus Remove_Folder_For_Good(const std::string& folder) {
    // Everything that has to change must be changeable before anything goes.
    std::error_code ec;
    auto writable = [](const std::string& dir) { return ::access(dir.c_str(), W_OK | X_OK) == 0; };
    if (!writable(folder))
        return FileError{folder,
                         std::string("cannot remove the folder: ") + std::strerror(EACCES) +
                             "; nothing was removed",
                         0, 0};
    fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        if (it->is_symlink(e2) || !it->is_directory(e2)) continue;
        if (!writable(it->path().string()))
            return FileError{it->path().string(),
                             std::string("cannot remove the folder: ") + std::strerror(EACCES) +
                                 "; nothing was removed",
                             0, 0};
    }
    if (ec)
        return FileError{folder,
                         "cannot read the folder: " + ec.message() + "; nothing was removed", 0, 0};

    const fs::path p(folder);
    const std::string parent = p.parent_path().string();
    removeStaleWork(parent);
    const std::string work = workFolder(parent, "delete");
    {
        HoldInterrupts hold;
        if (renameNoReplace(folder, work) != 0)
            return FileError{folder,
                             std::string("cannot remove the folder: ") + std::strerror(errno) +
                                 "; nothing was removed",
                             0, 0};
        Sync_Folder(parent);
    }
    fs::remove_all(work, ec);
    if (ec)
        return FileError{work,
                         "the configuration is gone from the list, but this folder could not be "
                         "removed completely: " +
                             ec.message(),
                         0, 0};
    return std::nullopt;
}

ManageStatus Delete_Configuration(AppState& st, const std::string& name,
                                  const FolderRemover& remove) {
    const std::string dir = Join_Path(st.ProjectsDir, name);
    if (!existingConfiguration(st, name)) return {std::nullopt, noConfiguration(dir)};
    {
        ConfigurationLock lock;
        if (FileStatus err = lock.Acquire(dir)) return {std::nullopt, err, true};
        if (FileStatus err = remove(dir)) return {std::nullopt, err};
    }
    if (Active_Configuration_Folder_Name(st) == name)
        Open_Configuration(st, "");
    else if (st.ProjectName == name)
        st.ProjectName.clear();
    return {};
}

} // namespace cf
