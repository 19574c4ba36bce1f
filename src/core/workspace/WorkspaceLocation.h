#pragma once
// Where the workspace lives, and the shipped languages an installed program copies into it.
//
// A program run from a folder the user may write (the portable folder, a build tree) keeps its
// workspace beside the executable. An installed program (its languages under
// ../share/cf40718/LANGUAGE) or one in a folder the user may not write keeps it in the user's
// data folder, $XDG_DATA_HOME/cf40718 or ~/.local/share/cf40718.

#include <optional>
#include <string>

namespace cf {

// What start-up needs from the environment; empty strings for unset variables.
struct WorkspaceEnv {
    std::string xdgDataHome;
    std::string home;
    // The values of this process: XDG_DATA_HOME and HOME (else the home folder of the user).
    static WorkspaceEnv From_Process();
};

// The user's data folder for the program: $XDG_DATA_HOME/cf40718 when that is an absolute path,
// else HOME/.local/share/cf40718; empty when neither is known.
std::string User_Data_Folder(const WorkspaceEnv& env);

// The folder of the shipped languages of an installed program: programDir/../share/cf40718/
// LANGUAGE; empty when it does not exist.
std::string Installed_Language_Folder(const std::string& programDir);

// A folder that could not be made into the workspace, and why.
struct WorkspaceProblem {
    std::string folder;
    std::string reason;
};

// The chosen workspace folder and, when it could not be created, the problem to report.
struct WorkspacePlace {
    std::string folder;
    std::optional<WorkspaceProblem> problem;
};

// The workspace of an installed program that knows no data folder at all: absolute, and absent.
inline constexpr char kNoDataFolder[] = "/nonexistent/cf40718";

// The workspace folder a program in `programDir` uses: its own folder when the user may write it
// and it is not installed, else the user's data folder (empty when no home folder is known).
// Nothing is created: this is where the program looks, as the command-line tool does to find a
// configuration by its name.
std::string Workspace_Folder(const std::string& programDir, const WorkspaceEnv& env);

// Picks the workspace folder for a program in `programDir` and creates it when it is the user's
// data folder. When that fails the problem is returned; a program that is not installed then
// uses its own folder, an installed one never does (it keeps the folder it could not use).
WorkspacePlace Choose_Workspace(const std::string& programDir, const WorkspaceEnv& env);

// Name of the record, in the user's LANGUAGE folder, of the shipped files copied there.
inline constexpr char kShippedRecordName[] = ".shipped";

// Copies the files of `shippedDir` into `languageDir`: a file that is missing there, or that
// still holds an older shipped copy, gets the shipped one; a file the user changed, or added
// under a shipped name, is left alone, and so is a copy the user deleted. The record
// `languageDir`/.shipped keeps a fingerprint of each copy made. Returns the first failure.
std::optional<WorkspaceProblem> Install_Shipped_Languages(const std::string& shippedDir,
                                                          const std::string& languageDir);

} // namespace cf
