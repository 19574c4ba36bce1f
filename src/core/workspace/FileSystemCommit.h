#pragma once
// One commit of a whole file system in place of a flush per file, where that is sound and cheap.
//
// A step that writes several files (a pair of images with its record) must have all of them on
// disk before it names them, and the names on disk before it removes what they replace. A flush
// per file and per folder does that at the cost of one wait for the disk each; asking the file
// system to commit everything it holds does it in one wait, and promises at least as much, on a
// local file system that commits every file with it. It costs more than the step itself when
// much else is waiting to be written, so it is only taken when little is.

#include <cstddef>
#include <string>
#include <vector>

namespace cf {

// The most of other writes (dirty and being written back, system-wide) a commit may carry along.
inline constexpr long kCommitCarryLimitKb = 4096;

// Flushes to disk everything written so far on the file system of `folder`, in one commit: only
// when that file system is a local one whose commit covers every file (ext2/3/4, XFS, Btrfs,
// tmpfs) and at most kCommitCarryLimitKb of other writes wait. True when it did; false promises
// nothing, and the caller flushes file by file.
bool Commit_File_System(const std::string& folder);

// What a commit would carry along, from the text of /proc/meminfo: its Dirty and Writeback
// figures added, in kB; -1 when either is missing or unreadable.
long Pending_Writes_Kb(const std::string& meminfo);

// True for the file systems (statfs f_type) whose commit writes every file and folder they hold.
bool Commits_Every_File(unsigned long fileSystemType);

// The device of `path`'s file system, or -1 when it cannot be told (for checking that every file
// of a step lies where one commit reaches).
long long Device_Of(const std::string& path);
long long Device_Of(int fd);

// Flushes the entries of each folder (its new names and renames) to disk: one commit of their
// file system when they share one and Commit_File_System can, else one flush per folder. Errors
// are ignored, as Sync_Folder does.
void Flush_Folders(const std::vector<std::string>& folders);

} // namespace cf
