// Where the workspace lives on Windows: %LOCALAPPDATA%\CF40718, the place of per-user program
// data that stays on this machine. WorkspaceEnv carries LOCALAPPDATA in `xdgDataHome` and
// USERPROFILE in `home`.
#include "core/workspace/WorkspaceLocation.h"

#include "core/fs/FilePaths.h"
#include "core/fs/Wide_windows.h"

#include <cstdlib>

namespace cf {

namespace {

constexpr char kProgramFolderName[] = "CF40718";

std::string environment(const wchar_t* name) {
    const wchar_t* v = ::_wgetenv(name);
    return v ? From_Wide(v) : std::string();
}

// "C:\..." or "\\server\...": a path that names its drive or share.
bool isAbsolute(const std::string& p) {
    return (p.size() >= 3 && p[1] == ':' && (p[2] == '\\' || p[2] == '/')) ||
           (p.size() >= 2 && (p[0] == '\\' || p[0] == '/') && (p[1] == '\\' || p[1] == '/'));
}

} // namespace

WorkspaceEnv WorkspaceEnv::From_Process() {
    WorkspaceEnv env;
    env.xdgDataHome = environment(L"LOCALAPPDATA");
    env.home = environment(L"USERPROFILE");
    return env;
}

std::string User_Data_Folder(const WorkspaceEnv& env) {
    if (isAbsolute(env.xdgDataHome)) return env.xdgDataHome + "\\" + kProgramFolderName;
    if (isAbsolute(env.home)) return env.home + "\\AppData\\Local\\" + kProgramFolderName;
    return {};
}

} // namespace cf
