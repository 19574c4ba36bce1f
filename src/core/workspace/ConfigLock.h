#pragma once
// One writer at a time per configuration: an advisory lock on a file in the configuration
// folder, held for the whole of a read-modify-write (the updater programs never look there).

#include "core/workspace/FileError.h"

#include <functional>
#include <string>

namespace cf {

inline constexpr char kLockFileName[] = ".cf40718.lock";
// How long a writer waits for another one to finish before it gives up.
inline constexpr int kLockWaitMs = 3000;

class ConfigurationLock {
public:
    ConfigurationLock() = default;
    ~ConfigurationLock() { Release(); }
    ConfigurationLock(ConfigurationLock&& other) noexcept;
    ConfigurationLock& operator=(ConfigurationLock&& other) noexcept;

    // Locks the configuration folder `dir`, waiting at most `waitMs`. When another writer still
    // holds it then, the error says the configuration is busy. A folder where no lock file can
    // be made (it is read-only, or gone) is not locked and no error: every write there fails
    // with its own reason.
    FileStatus Acquire(const std::string& dir, int waitMs = kLockWaitMs);
    // Ends the lock; the lock file goes with it.
    void Release();

private:
    int fd_ = -1;
    std::string path_;
};

// Runs `work` while holding the lock of the configuration folder `dir`; the busy error, without
// running it, when the lock does not come in time.
FileStatus With_Configuration_Lock(const std::string& dir,
                                   const std::function<FileStatus()>& work,
                                   int waitMs = kLockWaitMs);

} // namespace cf
