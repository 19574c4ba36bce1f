#pragma once
// Writes of several files flushed to disk together.

#include "core/workspace/FileError.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace cf {

// Files written now and flushed to disk later, all at once: in one commit of their file system
// where that can be had, else every file first, then each folder that received a new name, once.
// Files still open when it goes are closed (not removed).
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
    // Puts every file and folder on disk: one commit of their file system where it can
    // (Commit_Together), else every file, then every folder, flushed; the first error is
    // returned. After Commit_Together it only closes the files.
    FileStatus Flush();
    // Puts every file and folder of all `batches` on disk with one commit of their file system
    // (Commit_File_System), when they all lie on the one of `folder` and it can; true when it
    // did. Otherwise (or when there is nothing to flush) nothing changes and each batch flushes
    // its own files.
    static bool Commit_Together(std::initializer_list<FileBatch*> batches,
                                const std::string& folder);

private:
    struct Item {
        std::string path;
        int fd = -1;
    };
    std::vector<Item> files_;
    std::vector<std::string> folders_;
    bool committed_ = false, commitTried_ = false;
};

} // namespace cf
