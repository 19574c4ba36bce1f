#pragma once
// What each system's ConfigurationLock::Acquire takes from the shared part (ConfigLock.cpp).

#include "core/fs/FileError.h"

#include <string>

namespace cf::detail {

// "cannot lock the configuration, so nothing was changed: " and `why`.
FileError Lock_Error(const std::string& dir, const std::string& why);
// Another writer held the lock until the wait ran out (`busy` set).
FileError Busy_Error(const std::string& dir);
// Once the lock on `dir` is held: what killed runs left in it and in the real folders directly
// in it. Files replaced together are finished first (their new files have temporary names until
// then), then the temporary names go.
void Remove_Leftovers(const std::string& dir);

} // namespace cf::detail
