#pragma once
// Between the shared part of the replacement (AtomicFile.cpp) and each system's.

#include "core/fs/AtomicFile.h"

namespace cf::detail {

// Shared: the refusal of a symbolic link `path` (to `target`) that Links::Refuse does not follow.
FileError Link_Refused(const std::string& path, const std::string& target);

// Each system's:

// What replacing `path` replaces: the file itself, or with Links::Follow the regular file a
// symbolic link leads to (`target`); `existed` is false when nothing of that name exists.
// Anything else is refused, with the message the user sees.
FileStatus Replaced_File(const std::string& path, Links links, std::string& target, bool& existed);

// Why the rename over `path` failed with `err`, in the words for this system.
FileError Replace_Error(const std::string& path, int err);

} // namespace cf::detail
