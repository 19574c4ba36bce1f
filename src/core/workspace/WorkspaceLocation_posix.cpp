// Where the workspace lives on POSIX systems: the XDG data folder.
#include "core/workspace/WorkspaceLocation.h"

#include "core/fs/FilePaths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace cf {

namespace {

constexpr char kProgramFolderName[] = "cf40718";

} // namespace

WorkspaceEnv WorkspaceEnv::From_Process() {
    WorkspaceEnv env;
    if (const char* v = std::getenv("XDG_DATA_HOME")) env.xdgDataHome = v;
    if (const char* v = std::getenv("HOME")) env.home = v;
    if (env.home.empty())
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) env.home = pw->pw_dir;
    return env;
}

std::string User_Data_Folder(const WorkspaceEnv& env) {
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    if (!env.xdgDataHome.empty() && env.xdgDataHome[0] == '/')
        return Join_Path(env.xdgDataHome, kProgramFolderName);
    if (!env.home.empty() && env.home[0] == '/')
        return Join_Path(Join_Path(env.home, ".local/share"), kProgramFolderName);
    return {};
}

} // namespace cf
