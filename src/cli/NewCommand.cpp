// cf40718 new NAME [--device-type 0|1]: a new configuration in the configurator's workspace, as
// its New dialog makes one.

#include "cli/Command.h"
#include "cli/ConfigFolder.h"
#include "cli/Print.h"
#include "core/configs/ConfigurationList.h"
#include "core/fs/ConfigLock.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/lang/TextTable.h"
#include "core/workspace/ConfigFileNames.h"
#include "core/workspace/ConfigurationName.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/Workspace.h"

namespace cf::cli {

extern const Command kNewCommand;

namespace {

constexpr Option kNewOptions[] = {Number_Option("--device-type", 0, 1)};

int Run_New(const Args& args) {
    if (args.operands.size() != 1)
        return Usage_Error(kNewCommand, "expects the name of the new configuration");
    const std::string& name = args.operands[0];
    const int deviceType = args.Number("--device-type", -1);

    // The workspace as the configurator finds it at its start: made when it is missing.
    AppState st;
    const std::optional<WorkspaceProblem> problem =
        Init_Workspace(st, Join_Path(Program_Folder(), "cf40718"));
    if (problem && !Folder_Exists(st.ProjectsDir))
        return Fail(kNewCommand, problem->folder + ": " + problem->reason);

    // The New dialog's checks, in its order, and its message with the reason for the name.
    if (const std::optional<int> err = Create_Configuration(st, name)) {
        std::string line = name + ": " + Default_Text(*err);
        if (*err == kTextNameInvalid)
            if (const std::optional<NameRefusal> r = Refused_Name(name))
                line += ": " + Fill_Text(Default_Text(r->text), {r->what});
        return Fail(kNewCommand, line);
    }
    Out() << "created " << st.ProjectDir;
    if (deviceType >= 0) {
        // The settings editor's defaults with the device type asked for, written as the editor
        // writes them: under the configuration's lock.
        ParGenSettings settings;
        settings.Device_Type = deviceType;
        const std::string path = Join_Path(st.ProjectDir, kParGenFile);
        if (FileStatus err = With_Configuration_Lock(
                st.ProjectDir, [&] { return Write_ParGen(settings, path); })) {
            Out() << "\n";
            return Fail(kNewCommand, err->Describe() + "; the configuration has no ParGen.xml");
        }
        Out() << ", device type " << deviceType << " ("
              << Default_Text(*Device_Type_Text(deviceType)) << ") in " << kParGenFile;
    }
    Out() << "\n";
    return kExitOk;
}

} // namespace

const Command kNewCommand = {
    "new",
    "create a configuration in the configurator's workspace",
    "usage: cf40718 new NAME [--device-type 0|1]\n\n"
    "Creates the configuration NAME in the PROJECTS folder of the workspace the configurator\n"
    "beside this program uses (its own folder, or the user's data folder for an installed copy;\n"
    "made when missing), as the configurator's New dialog does: the folder NAME with its bin\n"
    "folder, checked as the dialog checks a name. A name is refused when it is empty, when a\n"
    "configuration of that name exists, or when it holds / or \\, a control character (a line\n"
    "break, a tab ...), bytes that are not UTF-8 text, or starts with a dot.\n\n"
    "Without --device-type no file is written, as with the dialog: the editors' defaults apply\n"
    "until they save (device type 0). --device-type writes ParGen.xml with the settings\n"
    "editor's defaults and that device type: 0 \"Device till April 2014 (with Jumper)\", 1\n"
    "\"Device from May 2014 (with Dip-Switch)\". The configuration the configurator reopens does\n"
    "not change.\n\n"
    "Exit status 0 on success; 1 when the name is refused or the configuration cannot be made\n"
    "(one line on standard error); 2 on a usage error.\n",
    kNewOptions,
    Run_New,
};

} // namespace cf::cli
