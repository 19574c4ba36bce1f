#pragma once
// Temporary files and folders beside the names they will take, removed when the process is
// interrupted or when their maker is gone, and the renames and flushes that put them in place.

#include <csignal>
#include <string>

namespace cf {

// ---- Temporary files

// Creates a new, empty temporary file for `finalPath` in `folder` (mode 0666 less the umask) and
// sets `tempPath`; the file is removed when the process is ended by SIGINT or SIGTERM until
// Forget_Temp_File is called for it. Returns the open descriptor, or -1 with errno set.
int Create_Temp_File(const std::string& folder, const std::string& finalName,
                     std::string& tempPath);
// Removes `path` too when the process is ended by SIGINT or SIGTERM, until Forget_Temp_File.
void Remove_On_Interrupt(const std::string& path);
// The temporary file is no longer removed by SIGINT or SIGTERM (it was renamed or removed, or
// something else now owns it).
void Forget_Temp_File(const std::string& tempPath);
// True when `name` is a temporary file name this tool makes; `pid` receives its maker's id.
bool Is_Temp_File_Name(const std::string& name, long* pid = nullptr);
// Removes the temporary files in `folder` whose maker is no longer running.
void Remove_Stale_Temp_Files(const std::string& folder);

// Holds SIGINT and SIGTERM while it lives (they are delivered when it ends), so that a short
// sequence of renames is never cut in the middle by them.
class HoldInterrupts {
public:
    HoldInterrupts();
    ~HoldInterrupts();
    HoldInterrupts(const HoldInterrupts&) = delete;
    HoldInterrupts& operator=(const HoldInterrupts&) = delete;

private:
    sigset_t old_;
};

// Flushes a folder's entries (a rename or a new name in it) to disk; errors are ignored.
void Sync_Folder(const std::string& folder);

// ---- Folders put in place whole

// Creates a new temporary folder for `finalName` in `parent`, named as temporary files are, and
// sets `tempPath`; -1 with errno set on failure, 0 on success.
int Create_Temp_Folder(const std::string& parent, const std::string& finalName,
                       std::string& tempPath);
// Removes the temporary folders in `parent` whose maker is no longer running: what is in them
// that is no folder (a link is removed, never followed), their empty subfolders, then the folder
// itself. A folder holding anything else stays.
void Remove_Stale_Temp_Folders(const std::string& parent);
// Removes a folder this run made: its entries that are no folders, its empty subfolders, then
// itself; links are never followed.
void Remove_Own_Folder(const std::string& folder);
// Swaps two names atomically (both must exist, in one file system). The errno of the failure,
// 0 on success; EINVAL, ENOSYS or ENOTSUP when the file system cannot.
int Exchange_Names(const std::string& a, const std::string& b);
// Renames `from` to `to` unless `to` exists (EEXIST then). The errno of the failure, 0 on success.
int Rename_No_Replace(const std::string& from, const std::string& to);

} // namespace cf
