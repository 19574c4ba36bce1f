#pragma once
// What the shared replacement (AtomicFile.cpp) asks of each system's implementation.

#include "core/fs/AtomicFile.h"

namespace cf::detail {

// What replacing `path` replaces: the file itself, or with Links::Follow the regular file a
// symbolic link leads to (`target`); `existed` is false when nothing of that name exists.
// Anything else is refused, with the message the user sees.
FileStatus Replaced_File(const std::string& path, Links links, std::string& target, bool& existed);

// Why the rename over `path` failed with `err`, in the words for this system.
FileError Replace_Error(const std::string& path, int err);

} // namespace cf::detail
