#pragma once
// Temporary files and folders, made beside the name they will take and put in place by a rename.
//
// A temporary name is "." + the final name + ".~cf" + six random letters or digits, created
// exclusively (never an existing name, never through a link). Nothing removes them when a run is
// killed: the next run that holds the configuration's lock removes every temporary name it finds
// (ConfigurationLock::Acquire), because under the lock no other run is writing there. Folders no
// lock covers (PROJECTS, the settings file's folder) are cleaned of temporary names older than
// kStaleTempSeconds, far longer than any write takes.

#include "core/fs/ConfigLock.h"
#include "core/fs/FileError.h"

#include <string>
#include <string_view>

namespace cf {

inline constexpr char kTempMark[] = ".~cf";
inline constexpr int kStaleTempSeconds = 600;

// The parts of a temporary name, for the implementations: the path up to the random letters
// (folder, ".", the final name, the mark), and six random letters or digits.
std::string Temp_Name_Base(const std::string& folder, const std::string& finalName);
std::string Temp_Name_Suffix();

// True when `name` (a bare name, no folder) is a temporary name this tool makes.
bool Is_Temp_File_Name(const std::string& name);

// How a new file is created.
struct NewFileOptions {
    // When not empty: the new file takes this existing file's owner and group where the system
    // allows, and its permissions; refused when the running user may not write that file.
    std::string like;
};

// Creates a new file with a temporary name for `finalName` in `folder`, writes `bytes`, flushes
// them to disk and closes it; `tempPath` receives its path. Nothing is left on failure.
FileStatus Write_Temp_File(const std::string& folder, const std::string& finalName,
                           std::string_view bytes, std::string& tempPath,
                           const NewFileOptions& options = {});

// Creates the new file `path` (it must not exist; a link is never followed) with `bytes`, flushed
// to disk: for a file inside a temporary folder that is put in place whole. Nothing is left on
// failure.
FileStatus Write_New_File(const std::string& path, std::string_view bytes,
                          const NewFileOptions& options = {});

// Creates a new, empty folder with a temporary name for `finalName` in `parent`. With `hold`,
// the folder is locked (ConfigLock.h) while `hold` lives: in a folder no lock covers, a
// temporary folder nobody holds is a killed run's, and the next run removes it.
FileStatus Create_Temp_Folder(const std::string& parent, const std::string& finalName,
                              std::string& tempPath, ConfigurationLock* hold = nullptr);

// Removes the temporary files and folders (with what they hold, links never followed) that
// killed runs left in `folder`. With `minAgeSeconds` 0 (the caller holds the lock that covers
// `folder`) every one goes; else only files at least that old and folders nobody holds. Errors
// are ignored: what stays is tried again by the next run.
void Remove_Stale_Temps(const std::string& folder, int minAgeSeconds = 0);

} // namespace cf
