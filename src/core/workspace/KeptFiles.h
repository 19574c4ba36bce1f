#pragma once
// The blocks of a removed file are freed when its last name and its last open descriptor are
// gone. On a disk that trims every freed block at once, that freeing is a wait of its own, which
// a command-line run need not make its caller wait for: a file about to be removed can be kept
// open here, its name removed at once (the folder is exactly as it would be), and its blocks
// freed when the descriptor is closed, by whoever Take_Kept_Files hands them to. Off by default:
// then every removal frees at once, as before.

#include <sys/stat.h>
#include <vector>

namespace cf {

// Whether removals keep what they remove open (see above); off until a program turns it on.
void Keep_Removed_Files(bool on);

// Before `name` in the folder `dirFd` (or AT_FDCWD) is removed or replaced: keeps it open when
// removals keep, and when it is a folder, or a regular file holding blocks and no other name
// (removing any other frees nothing). `known`, where the caller has it, spares a look.
void Keep_Before_Removal(int dirFd, const char* name, const struct stat* known = nullptr);
// Keeps `fd`, a folder just removed, open in the same way; else closes it. Takes it over.
void Keep_Removed_Folder(int fd);

// The descriptors kept so far, now the caller's to close.
std::vector<int> Take_Kept_Files();

} // namespace cf
