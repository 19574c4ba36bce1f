/*
 * Renames, copies and deletes configuration folders so that other programs see a whole
 * configuration or none. New folders are filled under a temporary name and moved into place with a
 * rename that refuses an existing target; removal first moves the folder away from its name. Work
 * on an existing configuration is done under its lock, and the application state is changed only
 * after the disk operation succeeded. Managing functions answer with a text index for name
 * problems, a file error for the rest, and an empty status for success.
 */
#include "core/configs/ConfigurationOps.h"

#include "core/fs/AtomicFile.h"
#include "core/fs/ConfigLock.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/fs/FileReader.h"
#include "core/fs/Folders.h"
#include "core/fs/TempFiles.h"
#include "core/history/History.h"
#include "core/lang/TextTable.h"
#include "core/workspace/ConfigFileNames.h"
#include "core/workspace/SettingsFile.h"
#include "core/workspace/Workspace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace cf {

namespace fs = std::filesystem;

namespace {

// Unfinished work beside the configurations: temporary folders (TempFiles.h), which no lock
// covers, so only those older than any run are removed.
FileStatus workFolder(const std::string& projectsDir, const std::string& name, std::string& out,
                      ConfigurationLock* hold = nullptr) {
    // Leftovers are cleared each time before a new temporary folder is made, so folders from
    // interrupted runs do not pile up.
    Remove_Stale_Temps(projectsDir, kStaleTempSeconds);
    return Create_Temp_Folder(projectsDir, name, out, hold);
}

// The lock's error, with `busy` only when another writer held it: a configuration that went
// away meanwhile is not busy, and says so.
ManageStatus lockFailed(const std::string& dir, FileError err) {
    if (!err.busy && !Folder_Exists(dir))
        return {std::nullopt, FileError{dir,
                                        "no such configuration (it was removed or renamed "
                                        "meanwhile); nothing was changed",
                                        0, 0}};
    // Read before the error is moved into the result, since the flag is needed after that.
    const bool busy = err.busy;
    return {std::nullopt, std::move(err), busy};
}

FileStatus noConfiguration(const std::string& dir) {
    return FileError{dir, "no such configuration", 0, 0};
}

bool existingConfiguration(const AppState& st, const std::string& name) {
    // The name is tested before it is joined to the projects folder, so the folder test runs only
    // for a name that passed.
    return Is_Single_Name(name) && Folder_Exists(Join_Path(st.ProjectsDir, name));
}

} // namespace

ManageStatus Rename_Configuration(AppState& st, const std::string& from, const std::string& to) {
    const std::string fromDir = Join_Path(st.ProjectsDir, from);
    if (!existingConfiguration(st, from)) return {std::nullopt, noConfiguration(fromDir)};
    if (std::optional<int> t = Check_New_Configuration_Name(st, to)) return {t, std::nullopt};
    const std::string toDir = Join_Path(st.ProjectsDir, to);

    ConfigurationLock lock;
    // Held across the rename, so a writer that takes the same lock cannot be halfway through its
    // files while the folder moves.
    if (FileStatus err = lock.Acquire(fromDir)) return lockFailed(fromDir, *err);
    // One rename: the folder has its old name or its new one, with everything in it.
    if (const int e = Rename_No_Replace(fromDir, toDir)) {
        // The name was checked earlier, but another program can create the target in between. The
        // rename then fails instead of replacing it, and the user gets the same kind of answer as
        // from the name check.
        if (e == EEXIST || e == ENOTEMPTY) return {kTextNameExists, std::nullopt};
        if (e == ENAMETOOLONG || e == EINVAL) return {kTextNameInvalid, std::nullopt};
        return {std::nullopt, FileError{fromDir,
                                        "cannot rename the configuration to " + to + ": " +
                                            std::strerror(e) + "; nothing was changed",
                                        0, 0}};
    }
    Flush_Folder(st.ProjectsDir);
    lock.Release();

    // Without this the state would go on naming a folder that no longer exists. The open
    // configuration is opened again under its new name; one that is merely selected only has its
    // name replaced.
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
    };
    std::vector<Copy> copies;
    for (const char* name : kConfigurationFiles)
        copies.push_back({name, std::nullopt});
    {
        // The lock covers only the reading. Once the bytes are in memory, the source may change
        // without affecting the copy, so it is released before the new folder is made.
        ConfigurationLock lock;
        if (FileStatus err = lock.Acquire(fromDir)) return lockFailed(fromDir, *err);
        for (Copy& c : copies) {
            const std::string path = Join_Path(fromDir, c.name);
            // A file the source lacks is left out of the copy too, and is not an error.
            if (File_Missing(path)) continue;
            std::string bytes;
            if (FileStatus err = Read_File(path, bytes)) return {std::nullopt, err};
            c.bytes = std::move(bytes);
        }
    }

    std::vector<NamedBytes> files;
    for (const Copy& c : copies)
        if (c.bytes) files.push_back({c.name, *c.bytes});
    bool created = false;
    int why = 0;
    if (FileStatus err = Create_Configuration_Folder(toDir, files, created, &why)) {
        // `why` is set only when the final rename failed, so these codes mean that the file system
        // refused the new name itself.
        if (why == ENAMETOOLONG || why == EINVAL) return {kTextNameInvalid, std::nullopt};
        return {std::nullopt, err};
    }
    // No error but nothing created: the name was taken after the check above.
    if (!created) return {kTextNameExists, std::nullopt};
    return {};
}

// Builds the folder in a temporary one beside the target and renames it at the end. A failure
// along the way removes the temporary folder, so `dir` never appears half filled. When `dir`
// already exists the result is no error with `created` false, so callers must test both.
FileStatus Create_Configuration_Folder(const std::string& dir, const std::vector<NamedBytes>& files,
                                       bool& created, int* why) {
    created = false;
    const std::string parent = Folder_Of(dir);
    std::string work;
    ConfigurationLock workLock; // while it is made: a folder nobody holds is a killed run's
    // A short name of its own, so that any name a configuration may have still fits.
    if (FileStatus err = workFolder(parent, "cf40718", work, &workLock))
        return FileError{
            dir, "cannot create the configuration: " + err->message + "; nothing was created", 0,
            0};
    auto fail = [&](FileError err) -> FileStatus {
        (void)Remove_Tree(work);
        err.message += "; nothing was created";
        return err;
    };
    // Errors name the path under `dir`, not the temporary one, which the user has never seen and
    // which is removed again.
    if (FileStatus err = Make_Folder(Join_Path(work, kBinFolder)))
        return fail(FileError{Join_Path(dir, kBinFolder), err->message, 0, 0});
    for (const NamedBytes& f : files)
        if (FileStatus err = Write_New_File(Join_Path(work, f.name), f.bytes))
            return fail(FileError{Join_Path(dir, f.name), err->message, 0, 0});
    // Flushed before the rename, so that the new name is not given to a folder whose entries have
    // yet to be written out.
    Flush_Folder(work);
    if (const int e = Rename_No_Replace(work, dir)) {
        (void)Remove_Tree(work);
        if (e == EEXIST || e == ENOTEMPTY) return std::nullopt; // another run was first
        if (why) *why = e;
        return FileError{dir,
                         std::string("cannot create the configuration: ") + std::strerror(e) +
                             "; nothing was created",
                         0, 0};
    }
    Flush_Folder(parent);
    created = true;
    return std::nullopt;
}

std::string Duplicate_Name_Proposal(const AppState& st, const std::string& from) {
    // "Boat copy", then "Boat copy 2", ... in the language shown.
    std::string name = Fill_Text(Text_Of(&st.Texts, kTxDuplicateName), {from});
    // Counts up until a name is free, and anything already at that path makes it taken. With "Boat
    // copy" and "Boat copy 2" present, n goes to 3 and "Boat copy 3" is proposed.
    for (int n = 2; !File_Missing(Join_Path(st.ProjectsDir, name)); ++n)
        name = Fill_Text(Text_Of(&st.Texts, kTxDuplicateNameNth), {from, std::to_string(n)});
    return name;
}

ConfigurationContents Configuration_Contents(const AppState& st, const std::string& name) {
    ConfigurationContents out;
    const std::string dir = Join_Path(st.ProjectsDir, name);
    for (const char* f : kConfigurationFiles)
        if (File_Exists(Join_Path(dir, f))) out.files.push_back(f);
    std::error_code ec;
    fs::directory_iterator it(Fs_Path(Join_Path(dir, kBinFolder)), ec), end;
    // A missing image folder sets `ec` at construction, so the loop does not run and the count
    // stays 0.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        // A separate error code, so one entry that cannot be examined is not counted but does not
        // end the loop.
        if (it->is_regular_file(e2)) ++out.images;
    }
    std::vector<history::HistoryEntry> entries;
    if (!history::Read_History(dir, entries)) out.historyEntries = static_cast<int>(entries.size());
    return out;
}

FileStatus Remove_Folder_For_Good(const std::string& folder) {
    // Everything that has to change must be changeable before anything goes.
    if (FileStatus err = Check_Removable(folder))
        return FileError{
            // Swaps the words before the first colon: "cannot open: reason" becomes "cannot remove
            // the folder: reason". A message without a colon is replaced whole.
            err->path,
            err->message.replace(0, err->message.find(':'), "cannot remove the folder") +
                "; nothing was removed",
            0, 0};
    const fs::path p = Fs_Path(folder);
    const std::string parent = Utf8_Of(p.parent_path());
    std::string work;
    if (FileStatus err = workFolder(parent, Utf8_Of(p.filename()), work))
        return FileError{
            folder, "cannot remove the folder: " + err->message + "; nothing was removed", 0, 0};
    (void)Remove_Tree(work); // only its unique name is wanted
    // Moving the folder away first takes the configuration out of the list in one step. If the
    // removal then stops midway, the remains lie under the temporary name and not as a damaged
    // configuration under the old one.
    if (const int e = Rename_No_Replace(folder, work))
        return FileError{folder,
                         std::string("cannot remove the folder: ") + std::strerror(e) +
                             "; nothing was removed",
                         0, 0};
    Flush_Folder(parent);
    if (FileStatus err = Remove_Tree(work))
        return FileError{work,
                         "the configuration is gone from the list, but this folder could not be "
                         "removed completely: " +
                             err->message,
                         0, 0};
    return std::nullopt;
}

// The caller decides through `remove` how the folder goes, for example with
// Remove_Folder_For_Good.
ManageStatus Delete_Configuration(AppState& st, const std::string& name,
                                  const FolderRemover& remove) {
    const std::string dir = Join_Path(st.ProjectsDir, name);
    if (!existingConfiguration(st, name)) return {std::nullopt, noConfiguration(dir)};
    {
        ConfigurationLock lock;
        if (FileStatus err = lock.Acquire(dir)) return lockFailed(dir, *err);
        // On failure the function returns before the state is touched, so an open configuration
        // stays open.
        if (FileStatus err = remove(dir)) return {std::nullopt, err};
    }
    // Opening the empty name leaves the state without the deleted configuration; one that was only
    // selected just has its name cleared.
    if (Active_Configuration_Folder_Name(st) == name)
        Open_Configuration(st, "");
    else if (st.ProjectName == name)
        st.ProjectName.clear();
    return {};
}

} // namespace cf
