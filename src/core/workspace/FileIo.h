#pragma once
// Whole-file reads and atomic whole-file writes.

#include "core/workspace/FileError.h"

#include <csignal>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace cf {

bool File_Exists(const std::string& path);   // a regular file (or a link to one)
bool Folder_Exists(const std::string& path); // a directory (or a link to one)

// True only when nothing at all of that name exists. A folder, a FIFO, a device, a link (even
// a broken one or a loop) or a path that cannot be examined is not missing: reading it gives
// an error instead of the defaults of a missing file.
bool File_Missing(const std::string& path);

// The largest configuration file the tool reads: far above any file of 250 rows, and small
// enough that a stray huge file is refused before it is parsed.
inline constexpr size_t kMaxConfigFileBytes = 16u << 20;

// Reads the whole file into `out`. Only a regular file (or a link to one) is read, and one
// longer than `maxBytes` is refused, with its size in the message, without reading it.
FileStatus Read_File(const std::string& path, std::string& out,
                     size_t maxBytes = kMaxConfigFileBytes);

// Reads a file that may be absent: only a missing file (File_Missing) leaves `out` empty without
// an error. Anything else of that name that cannot be read (a folder, a FIFO, a broken link, a
// link loop, no permission) is Read_File's error, naming the file and the reason.
FileStatus Read_If_Present(const std::string& path, std::optional<std::string>& out,
                           size_t maxBytes = kMaxConfigFileBytes);

// Reads at most `maxBytes` from any readable path, a pipe or a device included; input that goes
// on past `maxBytes` is refused as soon as the byte after the limit arrives.
FileStatus Read_Bounded(const std::string& path, std::string& out, size_t maxBytes);

// A file open for reading, read in pieces; the descriptor is closed when it goes. Every error
// names the path and says what failed: "cannot open the file: ...", "cannot read the file: ...".
class FileReader {
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Opens `path` for reading. A FIFO without a writer is not waited for unless `waitForWriter`
    // (a log may be streamed into one); the descriptor blocks on reads either way.
    FileStatus Open(const std::string& path, bool waitForWriter = false);
    // Reads the next piece, at most `size` bytes, into `to`; `got` is 0 at the end of the file.
    FileStatus Read(char* to, size_t size, size_t& got);
    // The open descriptor, -1 before Open succeeds.
    int Descriptor() const { return fd_; }

private:
    std::string path_;
    int fd_ = -1;
};

// Replaces the file at `path` with `bytes`: the bytes go to a temporary file in the same folder,
// which is flushed to disk and then renamed over the old file. On any failure the old file is
// left as it was, the temporary file is removed and the error is returned.
//  - An existing file the running user may not write is refused, and so is anything that is not
//    a regular file (a folder, a FIFO, a device, a broken link or a link loop).
//  - A symbolic link to a regular file is written through: its target is replaced, the link
//    stays a link.
//  - The replaced file keeps its permissions and, where the system allows, its owner and group;
//    a new file gets the permissions the umask gives.
//  - Stale temporary files of killed runs in that folder are removed first.
FileStatus Write_File_Atomic(const std::string& path, std::string_view bytes);

// Write_File_Atomic in two steps, for files that are to be put in place together: Prepare makes
// the checks and leaves the new bytes, flushed to disk, in a temporary file beside the file they
// replace; Commit renames it over that file (or a link's target); Discard removes it.
struct Replacement {
    std::string path;   // as the caller named it, for errors
    std::string target; // the file that is replaced: `path`, or the target of a link
    std::string temp;   // the temporary file; empty once committed or discarded
};
// With `flush` false the temporary file is not flushed: the caller flushes it (FileBatch) before
// the commit.
FileStatus Prepare_Replacement(const std::string& path, std::string_view bytes, Replacement& out,
                               bool flush = true);
FileStatus Commit_Replacement(Replacement& r); // the temporary file is discarded on failure
void Discard_Replacement(Replacement& r);

// The folder part of a path ("." for a bare name).
std::string Folder_Of(const std::string& path);

// Joins a folder and a name with the platform's separator.
std::string Join_Path(const std::string& folder, const std::string& name);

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

// ---- Writes of several files flushed together

// Files written now and flushed to disk later, all at once: every file first, then each folder
// that received a new name, once. Files still open when it goes are closed (not removed).
class FileBatch {
public:
    FileBatch() = default;
    ~FileBatch();
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;

    // Creates the new file `path` (it must not exist; a link is never followed) with `bytes`.
    // With `like`, the file takes its owner and group where allowed, and its permissions.
    FileStatus Create(const std::string& path, std::string_view bytes,
                      const struct stat* like = nullptr);
    // A file written elsewhere (an unflushed Prepare_Replacement) to be flushed with the others.
    void Add_File(const std::string& path);
    // A folder whose entries are to be flushed.
    void Add_Folder(const std::string& folder);
    // Starts writing every file out without waiting: a batch started before another batch's
    // Flush is committed with it.
    void Start();
    // Flushes every file, then every folder; the first error is returned.
    FileStatus Flush();
    // How many files and folders Flush flushed (for the benchmarks).
    size_t Flushed() const { return flushed_; }

private:
    struct Item {
        std::string path;
        int fd = -1;
    };
    std::vector<Item> files_;
    std::vector<std::string> folders_;
    size_t flushed_ = 0;
};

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
