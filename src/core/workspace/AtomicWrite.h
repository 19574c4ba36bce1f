#pragma once
// Atomic whole-file writes: the new bytes go to a temporary file that is renamed over the old.

#include "core/workspace/FileError.h"

#include <string>
#include <string_view>

namespace cf {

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

} // namespace cf
