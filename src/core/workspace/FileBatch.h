#pragma once
// Writes of several files flushed to disk together.

#include "core/workspace/FileError.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace cf {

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

} // namespace cf
