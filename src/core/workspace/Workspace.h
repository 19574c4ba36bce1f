#pragma once
// The workspace beside the executable and the configurations in it.

#include "core/lang/TextTable.h"
#include "core/workspace/AppState.h"
#include "core/workspace/WorkspaceLocation.h"

#include <optional>
#include <string>
#include <vector>

namespace cf {

// Text indices of the errors of Create_Configuration.
inline constexpr int kTextNameInvalid = kTxNameInvalid;
inline constexpr int kTextNameExists = kTxNameExists;
inline constexpr int kTextNameEmpty = kTxNameEmpty;

// Sets ProgramDir from the executable's path, AppDir to the workspace folder (see
// Choose_Workspace) and the MASTER, PROJECTS and LANGUAGE folders in it, creating those that are
// missing, then copies the shipped languages into LANGUAGE when they live elsewhere. Beside the
// executable a failed creation is ignored; a workspace in the user's data folder that cannot be
// created is returned, to be reported once.
std::optional<WorkspaceProblem> Init_Workspace(AppState& st, const std::string& executablePath,
                                               const WorkspaceEnv& env);
// The same with the environment of this process.
std::optional<WorkspaceProblem> Init_Workspace(AppState& st, const std::string& executablePath);

// The checks of a name for a new configuration folder under PROJECTS, in this order: 32 empty,
// 31 a folder of that name exists, 30 not a single folder name, a name Refused_Name refuses
// (ConfigurationName.h says why) or something else of that name is in the way. Nothing on a
// name that can be made.
std::optional<int> Check_New_Configuration_Name(const AppState& st, const std::string& name);

// Creates PROJECTS/name with its bin folder and makes it active. Returns the text index of the
// error (32 empty name, 31 folder exists, 30 cannot be created or not a single folder name),
// or nothing on success.
std::optional<int> Create_Configuration(AppState& st, const std::string& name);

// The configuration folders under PROJECTS: hidden entries and files are skipped. The names come
// in the order a Windows file system lists them (by name, ignoring letter case).
std::vector<std::string> Load_Existing_Configuration(const AppState& st);

// Position of `name` in `list`, comparing with ASCII letters folded to upper case; -1 if absent.
int Search_Open_Conf(const std::vector<std::string>& list, const std::string& name);

// Makes the named configuration active; an empty name leaves none active. Runs Set_Files.
void Open_Configuration(AppState& st, const std::string& name);

// Reactivates the remembered configuration when its name is a single folder name and the
// folder exists; otherwise none is active (the remembered name is kept).
void Restore_Configuration(AppState& st);

inline bool Has_Active_Configuration(const AppState& st) {
    return !st.ProjectDir.empty();
}

// ParGenFile and RCobDefFile from ProjectDir.
void Set_Files(AppState& st);

// The name of the active configuration as its folder is named: the part of ProjectDir after
// ProjectsDir and one separator; empty when none is active.
std::string Active_Configuration_Folder_Name(const AppState& st);

} // namespace cf
