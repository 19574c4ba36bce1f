#pragma once
// Whole-file replacement, the way a careful editor saves: the new bytes go to a temporary file in
// the target's folder, which is flushed to disk (one fsync), renamed over the old name, and the
// folder is flushed so that the new name is on disk too. A crash at any moment leaves the old
// file or the new one, never a mix, and at worst a temporary file that the next writer removes
// (TempFiles.h).
//
// Contract for every implementation (POSIX: rename(2); Windows: ReplaceFileW or MoveFileExW with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, and FlushFileBuffers):
//  - The rename is atomic: a reader opening `path` gets the old bytes or the new, whole.
//  - Only a regular file is replaced. A symbolic link is never written through unless the caller
//    asks for it (Links::Follow, for a path the user named); by default it is refused with a
//    message, and so is anything else that is not a regular file (a folder, a FIFO, a device).
//  - An existing file the running user may not write is refused, even where the folder would
//    allow the rename; the replaced file keeps its permissions and, where the system allows,
//    its owner and group; a new file gets the permissions the umask gives.
//  - Errors come back as a FileError naming the path the caller gave and the system's reason.
//    On any failure the old file is as it was and no temporary file is left.

#include "core/fs/FileError.h"

#include <string>
#include <string_view>
#include <vector>

namespace cf {

enum class Links {
    Refuse, // a symbolic link at `path` is refused: the configuration's own files
    Follow, // the regular file a link leads to is replaced, the link stays: paths users name
};

FileStatus Write_File_Atomic(const std::string& path, std::string_view bytes,
                             Links links = Links::Refuse);

// Write_File_Atomic in two steps, for files that are put in place one after the other (the image
// pair): Prepare makes the checks and leaves the new bytes, flushed to disk, in a temporary file
// beside the file they replace; Commit renames it over that file (the folder is not flushed:
// the caller flushes it once, Flush_Folder); Discard removes it.
struct Replacement {
    std::string path;   // as the caller named it, for errors
    std::string target; // the file that is replaced: `path`, or the target of a followed link
    std::string temp;   // the temporary file; empty once committed or discarded
};
FileStatus Prepare_Replacement(const std::string& path, std::string_view bytes, Replacement& out,
                               Links links = Links::Refuse);
FileStatus Commit_Replacement(Replacement& r); // the temporary file is discarded on failure
void Discard_Replacement(Replacement& r);

// Replaces several files of one folder as one (the image pair in bin): every new file is written
// and flushed under a temporary name, then a small record naming them is written (atomically),
// then each is renamed over its file, the folder is flushed and the record removed. A run cut
// short before the record leaves the old files and temporary ones the next writer removes; cut
// short after it, the next writer or reader finishes the renames (Finish_Files_Together). So
// the folder holds all the old files or all the new ones once finished. Every file obeys
// Write_File_Atomic's rules (links refused, permissions kept); one refused refuses them all.
// The caller holds the lock that covers `folder`; the record works on every system, with no
// atomic exchange of two names (renameat2's RENAME_EXCHANGE, which Windows lacks) needed.
struct NamedBytes {
    std::string name; // a plain name in the folder
    std::string_view bytes;
};
FileStatus Write_Files_Together(const std::string& folder, const std::vector<NamedBytes>& files);
// Finishes a Write_Files_Together in `folder` that was cut short after its record; nothing when
// there is no record. ConfigurationLock::Acquire runs it before it removes temporary files.
FileStatus Finish_Files_Together(const std::string& folder);
inline constexpr char kTogetherRecordFile[] = ".cf40718-pair";

} // namespace cf
