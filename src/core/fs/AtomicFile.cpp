// What every system's whole-file replacement shares: the temporary file beside the target and
// the steps around the rename. What a path is, and the rename, are each system's
// (AtomicFile_posix.cpp, AtomicFile_windows.cpp).
#include "core/fs/AtomicFile.h"

#include "core/fs/FilePaths.h"
#include "core/fs/Folders.h"
#include "core/fs/TempFiles.h"
#include "core/fs/detail/AtomicFileSystem.h"

namespace cf {

// Shared by each system's Replaced_File, which resolves the link first so that the message can
// name its target.
FileError detail::Link_Refused(const std::string& path, const std::string& target) {
    return FileError{path,
                     "is a symbolic link (to " + target +
                         "); the tool replaces only the file itself, never through a link: not "
                         "replaced",
                     0, 0};
}

FileStatus Prepare_Replacement(const std::string& path, std::string_view bytes, Replacement& out,
                               Links links) {
    // Emptied before anything can fail, so that Discard_Replacement after a failed preparation
    // finds no temporary name and removes nothing.
    out = Replacement{};
    std::string target;
    bool existed = false;
    if (FileStatus err = detail::Replaced_File(path, links, target, existed)) return err;
    NewFileOptions options;
    if (existed) options.like = target;
    std::string temp;
    // The temporary file goes in the target's folder, not the link's: a followed link may lead to
    // another file system, and a rename cannot cross from one to another.
    if (FileStatus err =
            Write_Temp_File(Folder_Of(target), File_Name_Of(target), bytes, temp, options)) {
        // The caller knows only the path it gave, not the temporary file or a link's target.
        err->path = path;
        return err;
    }
    out.path = path;
    out.target = target;
    out.temp = temp;
    return std::nullopt;
}

FileStatus Commit_Replacement(Replacement& r) {
    if (const int err = Rename_Replace(r.temp, r.target)) {
        Discard_Replacement(r);
        return detail::Replace_Error(r.path, err);
    }
    // The temporary name is gone after the rename; clearing it makes a later Discard_Replacement
    // do nothing.
    r.temp.clear();
    return std::nullopt;
}

void Discard_Replacement(Replacement& r) {
    if (r.temp.empty()) return;
    (void)Remove_File(r.temp);
    r.temp.clear();
}

FileStatus Write_File_Atomic(const std::string& path, std::string_view bytes, Links links) {
    Replacement r;
    if (FileStatus err = Prepare_Replacement(path, bytes, r, links)) return err;
    if (FileStatus err = Commit_Replacement(r)) return err;
    // Uses the target's folder, where the rename took place, which may differ from that of `path`.
    Flush_Folder(Folder_Of(r.target));
    return std::nullopt;
}

} // namespace cf
