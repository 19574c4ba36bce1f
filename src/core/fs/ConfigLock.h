#pragma once
// One writer at a time per configuration: an advisory lock on the configuration folder itself,
// held for the whole of a read-modify-write (the updater programs never look there).
//
// What the lock guarantees: while one ConfigurationLock holds a folder, no other holder of a
// ConfigurationLock on it (in this process or another, under any user) runs; every writer of a
// configuration's files takes it. It is advisory: programs that do not take it are not stopped.
// It ends with Release, the object's end, or the process's end (a killed holder frees it).
// POSIX: flock(2) on a read-only descriptor of the folder; Windows: LockFileEx on a handle of
// the folder (FILE_FLAG_BACKUP_SEMANTICS).

#include "core/fs/FileError.h"

#include <functional>
#include <string>

namespace cf {

// How long a writer waits for another one to finish before it gives up.
inline constexpr int kLockWaitMs = 3000;

class ConfigurationLock {
public:
    ConfigurationLock() = default;
    ~ConfigurationLock() { Release(); }
    ConfigurationLock(ConfigurationLock&& other) noexcept;
    ConfigurationLock& operator=(ConfigurationLock&& other) noexcept;

    // Locks the configuration folder `dir`, waiting at most `waitMs`. The lock is taken on the
    // folder through a read-only descriptor, so every user who may read the folder locks the
    // same thing whatever the folder's modes and owner; nothing is created in it. When another
    // writer still holds it then, the error says the configuration is busy (`busy` set); a
    // folder that cannot be opened (gone, not readable) is an error that says so: nothing is
    // ever written unlocked.
    // Once held, the temporary files and folders that killed runs left in the folder and in the
    // folders directly in it (bin, history) are removed: no other writer can be using them.
    FileStatus Acquire(const std::string& dir, int waitMs = kLockWaitMs);
    // Ends the lock.
    void Release();

private:
    int fd_ = -1;
};

// Runs `work` while holding the lock of the configuration folder `dir`; the busy error, without
// running it, when the lock does not come in time.
FileStatus With_Configuration_Lock(const std::string& dir, const std::function<FileStatus()>& work,
                                   int waitMs = kLockWaitMs);

} // namespace cf
