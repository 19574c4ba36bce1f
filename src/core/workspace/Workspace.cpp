#include "core/workspace/Workspace.h"

#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/fs/Folders.h"
#include "core/workspace/ConfigFileNames.h"
#include "core/workspace/ConfigurationName.h"
#include "core/workspace/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace cf {

namespace fs = std::filesystem;

namespace {

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upperAscii(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](char c) { return upperAscii(c); });
    return s;
}

} // namespace

std::optional<WorkspaceProblem> Init_Workspace(AppState& st, const std::string& executablePath,
                                               const WorkspaceEnv& env) {
    std::string dir = Utf8_Of(Fs_Path(executablePath).parent_path());
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    st.ProgramDir = dir;
    WorkspacePlace place = Choose_Workspace(st.ProgramDir, env);
    std::optional<WorkspaceProblem> problem = place.problem;
    st.AppDir = place.folder;
    st.MasterDir = Join_Path(st.AppDir, "MASTER");
    st.ProjectsDir = Join_Path(st.AppDir, "PROJECTS");
    st.LanguageDir = Join_Path(st.AppDir, "LANGUAGE");
    const bool ownFolder = st.AppDir != st.ProgramDir;
    for (const std::string* d : {&st.MasterDir, &st.ProjectsDir, &st.LanguageDir}) {
        if (Folder_Exists(*d)) continue;
        const FileStatus err = Make_Folder(*d);
        // A start at the same moment that made the folder first is no failure.
        if (!err || Folder_Exists(*d)) continue;
        if (ownFolder && !problem)
            problem = WorkspaceProblem{*d, err->message.substr(err->message.find(": ") + 2)};
    }
    // The shipped languages: under share/ of an installed program, else the LANGUAGE folder of a
    // read-only program folder.
    std::string shipped = Installed_Language_Folder(st.ProgramDir);
    if (shipped.empty() && ownFolder) shipped = Join_Path(st.ProgramDir, "LANGUAGE");
    if (Folder_Exists(shipped))
        if (auto p = Install_Shipped_Languages(shipped, st.LanguageDir); p && !problem) problem = p;
    return problem;
}

std::optional<WorkspaceProblem> Init_Workspace(AppState& st, const std::string& executablePath) {
    return Init_Workspace(st, executablePath, WorkspaceEnv::From_Process());
}

std::optional<int> Check_New_Configuration_Name(const AppState& st, const std::string& name) {
    if (name.empty()) return kTextNameEmpty;
    if (!Is_Single_Name(name)) {
        // "." and ".." name folders that always exist; anything with a separator is no name.
        if (name == "." || name == "..") return kTextNameExists;
        return kTextNameInvalid;
    }
    if (Refused_Name(name)) return kTextNameInvalid;
    std::string dir = Join_Path(st.ProjectsDir, name);
    // Only a folder of that name "already exists"; a file or a broken link of that name is in
    // the way of a new folder like any other reason it cannot be made.
    if (Folder_Exists(dir)) return kTextNameExists;
    if (!File_Missing(dir)) return kTextNameInvalid;
    return std::nullopt;
}

std::optional<int> Create_Configuration(AppState& st, const std::string& name) {
    if (auto err = Check_New_Configuration_Name(st, name)) return err;
    std::string dir = Join_Path(st.ProjectsDir, name);
    if (Make_Folder(dir)) return Folder_Exists(dir) ? kTextNameExists : kTextNameInvalid;
    // A failure shows when images are written.
    (void)Make_Folder(Join_Path(dir, kBinFolder));
    st.ProjectName = name;
    st.ProjectDir = dir;
    Set_Files(st);
    return std::nullopt;
}

std::vector<std::string> Load_Existing_Configuration(const AppState& st) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(Fs_Path(st.ProjectsDir), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = Utf8_Of(it->path().filename());
        if (name.empty() || name[0] == '.') continue; // hidden
        std::error_code e2;
        if (!it->is_directory(e2)) continue;
        names.push_back(std::move(name));
    }
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string ua = upperAscii(a), ub = upperAscii(b);
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

int Search_Open_Conf(const std::vector<std::string>& list, const std::string& name) {
    std::string wanted = upperAscii(name);
    for (size_t i = 0; i < list.size(); ++i)
        if (upperAscii(list[i]) == wanted) return static_cast<int>(i);
    return -1;
}

void Open_Configuration(AppState& st, const std::string& name) {
    st.ProjectName = name;
    st.ProjectDir = name.empty() ? std::string() : Join_Path(st.ProjectsDir, name);
    Set_Files(st);
}

void Restore_Configuration(AppState& st) {
    std::string dir = Join_Path(st.ProjectsDir, st.ProjectName);
    if (Is_Single_Name(st.ProjectName) && Folder_Exists(dir))
        st.ProjectDir = dir;
    else
        st.ProjectDir.clear();
}

void Set_Files(AppState& st) {
    // Without an active configuration the paths stay empty, so that no file is ever taken from
    // the current folder by mistake.
    st.ParGenFile = st.ProjectDir.empty() ? std::string() : Join_Path(st.ProjectDir, kParGenFile);
    st.RCobDefFile = st.ProjectDir.empty() ? std::string() : Join_Path(st.ProjectDir, kRCobDefFile);
}

std::string Active_Configuration_Folder_Name(const AppState& st) {
    if (st.ProjectDir.empty()) return {};
    std::string prefix = Join_Path(st.ProjectsDir, "");
    if (st.ProjectDir.rfind(prefix, 0) == 0) return st.ProjectDir.substr(prefix.size());
    return {};
}

} // namespace cf
