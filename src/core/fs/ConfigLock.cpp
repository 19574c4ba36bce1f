// What every system's configuration lock shares: its messages, the clean-up once it is held,
// and the handing on of a held lock. Taking and ending it are each system's
// (ConfigLock_posix.cpp, ConfigLock_windows.cpp).
#include "core/fs/ConfigLock.h"

#include "core/fs/AtomicFile.h"
#include "core/fs/FilePaths.h"
#include "core/fs/Folders.h"
#include "core/fs/TempFiles.h"
#include "core/fs/detail/ConfigLockShared.h"

#include <vector>

namespace cf {

namespace {

void removeLeftoversIn(const std::string& folder) {
    if (Finish_Files_Together(folder)) return; // tried again by the next writer
    Remove_Stale_Temps(folder);
}

} // namespace

namespace detail {

FileError Lock_Error(const std::string& dir, const std::string& why) {
    return FileError{dir, "cannot lock the configuration, so nothing was changed: " + why, 0, 0};
}

FileError Busy_Error(const std::string& dir) {
    FileError busy{
        dir, "the configuration is busy: another program is writing it; nothing was changed", 0, 0};
    busy.busy = true;
    return busy;
}

void Remove_Leftovers(const std::string& dir) {
    removeLeftoversIn(dir);
    std::vector<FolderEntry> entries;
    if (List_Folder(dir, entries)) return;
    for (const FolderEntry& e : entries)
        if (e.kind == PathKind::Folder && !Is_Temp_File_Name(e.name))
            removeLeftoversIn(Join_Path(dir, e.name));
}

} // namespace detail

ConfigurationLock::ConfigurationLock(ConfigurationLock&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

ConfigurationLock& ConfigurationLock::operator=(ConfigurationLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FileStatus With_Configuration_Lock(const std::string& dir, const std::function<FileStatus()>& work,
                                   int waitMs) {
    ConfigurationLock lock;
    if (FileStatus err = lock.Acquire(dir, waitMs)) return err;
    return work();
}

} // namespace cf
