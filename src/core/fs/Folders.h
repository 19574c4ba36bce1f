#pragma once
// Folders: their listing, creation, renames, removal and flush, and what a name is, without ever
// following a symbolic link where something is changed or removed.

#include "core/fs/FileError.h"

#include <string>
#include <vector>

namespace cf {

// What a name is, the name itself looked at (a link is a link, whatever it leads to).
enum class PathKind { Missing, File, Folder, Link, Other, Unknown };
PathKind Kind_Of(const std::string& path, int* error = nullptr); // errno of Unknown

struct FolderEntry {
    std::string name;
    PathKind kind = PathKind::Unknown; // of the name itself
};
// The entries of `folder` in the order the system gives them, "." and ".." left out.
FileStatus List_Folder(const std::string& folder, std::vector<FolderEntry>& out);

// Creates the folder `path`, one level. Fails with EEXIST (see Errno_Of) when anything of that
// name exists.
FileStatus Make_Folder(const std::string& path);

// Renames `from` to `to` unless something named `to` exists. 0 on success, else the error as an
// errno value: EEXIST or ENOTEMPTY when `to` exists (a Windows implementation maps its errors
// to these).
int Rename_No_Replace(const std::string& from, const std::string& to);
// Renames `from` over `to` in one step: a file over a file, or a folder over an empty folder;
// 0 or an errno value (ENOTEMPTY or EEXIST for a folder that is not empty).
int Rename_Replace(const std::string& from, const std::string& to);

// Flushes a folder's entries (new names, renames, removals) to disk. Errors are ignored: the
// files themselves were flushed, and a folder that cannot be opened has no name to flush.
void Flush_Folder(const std::string& folder);

// Removes the file or link `path` (a link itself, never what it leads to); a missing name is no
// error.
FileStatus Remove_File(const std::string& path);
// Removes `path` and everything under it, never following a link (a link is removed itself). The
// first failure is returned; what could be removed is gone.
FileStatus Remove_Tree(const std::string& path);
// Whether the running user may remove `path` and everything under it (the folders involved are
// writable); the first reason why not, naming its folder.
FileStatus Check_Removable(const std::string& path);

// Whether the running user may create and remove names in the folder `dir`.
bool Is_Writable_Folder(const std::string& dir);

// Gives the folder `path` the owner, group (where allowed) and permissions of `like`.
void Copy_Owner_And_Mode(const std::string& like, const std::string& path);

} // namespace cf
