#pragma once
// One writer at a time per configuration: an advisory lock on the configuration folder itself,
// held for the whole of a read-modify-write (the updater programs never look there).

#include "core/workspace/FileError.h"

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
    // writer still holds it then, the error says the configuration is busy; a folder that
    // cannot be opened (gone, not readable) is an error too: nothing is ever written unlocked.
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
