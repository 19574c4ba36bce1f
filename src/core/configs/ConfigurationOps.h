#pragma once
// Renaming, duplicating and deleting a configuration: each under the configuration's lock, each
// whole or not at all. A rename is one rename of the folder; a duplicate is made in a hidden
// folder beside the others and given its name only when complete; a deletion takes the folder
// away in one step before anything of it is removed.

#include "core/fs/AtomicFile.h"
#include "core/fs/FileError.h"
#include "core/workspace/AppState.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cf {

// The outcome: success, a refused name (the text index Check_New_Configuration_Name gives:
// 30, 31 or 32), or a file error (another program holds the lock, a folder that cannot be
// written ...). Nothing was changed unless Ok().
struct ManageStatus {
    std::optional<int> nameText;
    FileStatus error;
    bool busy = false; // the error is the lock: another program is writing the configuration
    bool Ok() const { return !nameText && !error; }
};

// Renames PROJECTS/from to PROJECTS/to; `to` is checked as a new configuration's name. The
// history and the images go with the folder. The active configuration and the remembered one
// (ProjectName) follow the rename.
ManageStatus Rename_Configuration(AppState& st, const std::string& from, const std::string& to);

// A new configuration `to` with copies of from's ParGen.xml and RCobDef.xml (those it has) and
// an empty bin folder; no images, no history. The active configuration does not change.
ManageStatus Duplicate_Configuration(const AppState& st, const std::string& from,
                                     const std::string& to);

// Makes `dir` a new configuration folder holding `files` and an empty bin, in one step: made
// whole in a temporary folder beside it, then renamed to `dir` unless something of that name
// exists. `created` is false, with no error, when another program made `dir` first: nothing of
// this run is left, and the caller writes into it like any writer, under its lock. Nothing that
// this run did not make is ever removed. `why`, when given, receives the errno of a failed
// rename (ENAMETOOLONG for a name too long).
FileStatus Create_Configuration_Folder(const std::string& dir, const std::vector<NamedBytes>& files,
                                       bool& created, int* why = nullptr);

// The name proposed for a duplicate: "NAME copy", then "NAME copy 2", "NAME copy 3" ... the
// first for which no folder exists.
std::string Duplicate_Name_Proposal(const AppState& st, const std::string& from);

// What deleting a configuration takes with it, for the question before.
struct ConfigurationContents {
    std::vector<std::string> files; // the configuration files it holds (ParGen.xml, RCobDef.xml)
    int images = 0;                 // image files in bin
    int historyEntries = 0;         // entries of its record of image pairs
};
ConfigurationContents Configuration_Contents(const AppState& st, const std::string& name);

// Takes a configuration folder away: moves it to the desktop's trash, or removes it.
using FolderRemover = std::function<FileStatus(const std::string& folder)>;

// Removes a folder for good: first renamed to a hidden name beside it (so that it is gone from
// the list at once, or still whole), then removed with everything in it. A folder with a
// subfolder the running user may not change is refused before anything is moved.
FileStatus Remove_Folder_For_Good(const std::string& folder);

// Deletes PROJECTS/name with `remove`, under the configuration's lock. Deleting the active
// configuration leaves none active; a remembered name that was this configuration is forgotten.
ManageStatus Delete_Configuration(AppState& st, const std::string& name,
                                  const FolderRemover& remove);

} // namespace cf
