/*
 * Turns the folder or name a user typed into a configuration folder, and loads a receive table
 * with its errors reported. A path that exists here is settled first; only a single name that does
 * not exist here goes on to the workspace, which is worked out from the folder of the running
 * program. A failed search comes back as text for the caller to print.
 */
#include "cli/ConfigFolder.h"

#include "cli/Command.h"
#include "core/editors/ReceiveTable.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/workspace/SettingsFile.h"
#include "core/workspace/WorkspaceLocation.h"

#ifdef _WIN32
#include "core/fs/Wide_windows.h"
#else
#include <unistd.h>
#endif

namespace cf::cli {

std::string Program_Folder() {
#ifdef _WIN32
    std::wstring self(32768, L'\0');
    const DWORD len = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    // A returned length equal to the buffer size means the path was cut short, so it counts as
    // unknown, like a failed call.
    if (len == 0 || len >= self.size()) return ".";
    self.resize(len);
    const size_t sep = self.find_last_of(L"\\/");
    return sep == std::wstring::npos ? std::string(".") : From_Wide(self.substr(0, sep));
#else
    std::string buf(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return ".";
    // readlink writes no terminating null and returns the byte count, so the string is cut to that
    // count.
    buf.resize(static_cast<size_t>(n));
    const size_t slash = buf.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/opt/tools/prog" gives "/opt/tools". A program directly under the root has its slash at 0,
    // where the cut would give an empty string instead of "/".
    return slash == 0 ? std::string("/") : buf.substr(0, slash);
#endif
}

ConfigFolder Find_Configuration(const std::string& given) {
    if (Folder_Exists(given)) return {given, {}};
    // Something that exists but is no folder, or text that is not a single name, is refused here
    // and never looked up in the workspace.
    if (!File_Missing(given) || !Is_Single_Name(given)) return {{}, given + ": not a folder"};
    const std::string workspace = Workspace_Folder(Program_Folder(), WorkspaceEnv::From_Process());
    if (workspace.empty())
        return {{},
                given + ": not a folder, and no workspace to look for a configuration of that "
                        "name in (HOME is not set)"};
    const std::string projects = Join_Path(workspace, "PROJECTS");
    const std::string dir = Join_Path(projects, given);
    if (Folder_Exists(dir)) return {dir, {}};
    return {{}, given + ": not a folder here, nor a configuration in " + projects};
}

bool Load_Table(const Command& cmd, const std::string& path, ReceiveTable& table) {
    bool loaded = true;
    // Goes through all the errors instead of stopping at the first, so the user sees each of them
    // in one run.
    for (const FileError& err : table.Load(path)) {
        Error_Line(cmd, err.Describe());
        loaded = false;
    }
    return loaded;
}

} // namespace cf::cli
