// cf40718 list [WORKSPACE]: the configurations of a workspace, with what tells them apart.

#include "cli/Command.h"
#include "cli/ConfigFolder.h"
#include "cli/Print.h"
#include "core/configs/ConfigurationList.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/json/Json.h"
#include "core/lang/TextTable.h"
#include "core/workspace/SettingsFile.h"
#include "core/workspace/Utf8.h"
#include "core/workspace/Workspace.h"
#include "core/workspace/WorkspaceLocation.h"

#include <algorithm>

namespace cf::cli {

// Needed ahead of its definition because Run_List passes it to the error functions.
extern const Command kListCommand;

namespace {

// "text or json" is wording for the user; which words are accepted is decided in Run_List.
constexpr Option kListOptions[] = {Word_Option("--format", "text or json", true)};

// The workspace the configurator beside this program uses.
std::string Configurator_Workspace() {
    // The result depends on the folder this program is in and on the environment of the process,
    // so two installations can list different workspaces.
    return Choose_Workspace(Program_Folder(), WorkspaceEnv::From_Process()).folder;
}

// Empty when no change time is known. Both callers test lastChanged themselves, to show null in
// JSON and "-" in the table.
std::string Changed_Text(const ConfigurationInfo& c) {
    return c.lastChanged ? Local_Time_Text(*c.lastChanged) : std::string();
}

// The device type in the settings editor's words (English), or its number.
std::string Device_Type_Words(int deviceType) {
    // A type without a text of its own is still shown, as its number, rather than dropped or taken
    // for an error.
    const std::optional<int> text = Device_Type_Text(deviceType);
    return text ? Default_Text(*text) : std::to_string(deviceType);
}

// Puts null where a configuration has no change time or no updater run, so a program reading the
// output need not interpret "-" or "never".
std::string Json_List(const std::vector<ConfigurationInfo>& list, const std::string& active) {
    // Started as an array, so a workspace without configurations gives an empty array and not
    // null.
    Json out = Json::array();
    for (const ConfigurationInfo& c : list) {
        Json problems = Json::array();
        for (const std::string& p : c.problems)
            problems.push_back(p);
        // Both arms of each choice are made Json, because null and a text have no common type
        // otherwise. The name goes in unescaped, unlike in the table; nameIsUtf8 tells whether it
        // can be relied on.
        out.push_back({
            {"name", c.name},
            {"nameIsUtf8", Is_Utf8(c.name)},
            {"active", c.name == active},
            {"lastChanged", c.lastChanged ? Json(Changed_Text(c)) : Json(nullptr)},
            {"hasParGen", c.hasParGen},
            {"deviceType", c.deviceType},
            {"deviceTypeText", Device_Type_Words(c.deviceType)},
            {"rows", c.rows},
            {"bufferBytes", c.bufferBytes},
            {"lastUpdate", c.lastUpdateAt.empty()
                               ? Json(nullptr)
                               : Json{{"at", c.lastUpdateAt}, {"result", c.lastUpdateResult}}},
            {"problems", problems},
        });
    }
    return Json_Text(out);
}

// Builds all cells first and lays them out afterwards, since a column's width is known once the
// last row has been seen.
std::string Text(const std::vector<ConfigurationInfo>& list, const std::string& active) {
    // The headings are row 0 and count towards the widths like any other row. Each row below must
    // have the same seven cells, as width is sized from this one.
    std::vector<std::vector<std::string>> rows = {
        {"", "NAME", "LAST CHANGED", "DEVICE", "ROWS", "BUFFER", "LAST UPDATE"}};
    // Names are escaped because a line break in a folder's name would split its row. Cells without
    // a value get a word or a dash, so the columns stay readable.
    for (const ConfigurationInfo& c : list)
        rows.push_back(
            {c.name == active ? "*" : "", Escape_Controls(c.name),
             c.lastChanged ? Changed_Text(c) : "-",
             Device_Type_Words(c.deviceType) + (c.hasParGen ? "" : ", no ParGen.xml"),
             std::to_string(c.rows), std::to_string(c.bufferBytes),
             c.lastUpdateAt.empty() ? "never" : c.lastUpdateAt + " " + c.lastUpdateResult});
    std::vector<size_t> width(rows[0].size(), 0);
    width[0] = 1; // the mark of the active configuration, or a blank
    for (const auto& r : rows)
        for (size_t k = 0; k < r.size(); ++k)
            width[k] = std::max(width[k], r[k].size());
    std::string out;
    for (const auto& r : rows) {
        std::string line;
        // A cell is filled up to its column's width plus a gap of two blanks, or one after the
        // mark. With "engine" as the longest name, "aft" is followed by 6 - 3 + 2 = 5 blanks. The
        // last column gets no filling.
        for (size_t k = 0; k < r.size(); ++k) {
            line += r[k];
            if (k + 1 < r.size()) line += std::string(width[k] - r[k].size() + (k ? 2 : 1), ' ');
        }
        // Blanks can still end a line: an updater run with an empty result leaves the one that
        // joins it to its date.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + "\n";
    }
    return out;
}

// Checks the arguments before touching the disk, then writes the list, then the warnings.
int Run_List(const Args& args) {
    if (args.operands.size() > 1)
        return Usage_Error(kListCommand, "unexpected argument '" + args.operands[1] + "'");
    // Null when the option is not given, which means text.
    const std::string* format = args.Value("--format");
    if (format && *format != "text" && *format != "json")
        return Usage_Error(kListCommand, "--format takes text or json, not '" + *format + "'");
    const bool json = format && *format == "json";

    // Of the whole application state, just the two folders are filled in by hand; Load_Setting
    // works from this state and supplies the project's name.
    AppState st;
    st.AppDir = args.operands.empty() ? Configurator_Workspace() : args.operands[0];
    st.ProjectsDir = Join_Path(st.AppDir, "PROJECTS");
    // Refused here so that a mistyped path is not reported as a workspace with no configurations.
    if (!Folder_Exists(st.ProjectsDir))
        return Fail(kListCommand, st.AppDir + ": no workspace here (no PROJECTS folder)");
    // The configuration the configurator reopens at its next start.
    std::string active;
    // Settings that cannot be loaded do not stop the command: active stays empty, no folder has an
    // empty name, and so no configuration is marked.
    if (!Load_Setting(st)) active = st.ProjectName;

    const std::vector<ConfigurationInfo> list = List_Configurations(st.ProjectsDir);
    // The list goes out whole before any warning, and the warnings go to standard error, so piped
    // JSON stays parseable.
    Out() << (json ? Json_List(list, active) : Text(list, active));
    for (const ConfigurationInfo& c : list) {
        if (json && !Is_Utf8(c.name))
            Error_Line(kListCommand, "warning: " + c.name +
                                         ": the name is not UTF-8; the JSON holds it with U+FFFD "
                                         "for each byte that is no character");
        // Printed for both formats, although the JSON also carries the problems in its objects.
        for (const std::string& p : c.problems)
            Error_Line(kListCommand, "warning: " + p);
    }
    // Warnings do not change the status: a configuration that can be read in part does not make
    // the listing fail.
    return kExitOk;
}

} // namespace

const Command kListCommand = {
    "list",
    "list the configurations of a workspace",
    "usage: cf40718 list [WORKSPACE] [--format text|json]\n\n"
    "Lists the configurations under WORKSPACE/PROJECTS (without WORKSPACE, the workspace the\n"
    "configurator beside this program uses) by name, with: when one of its two files was last\n"
    "changed, its device type in the settings editor's words (\"no ParGen.xml\" when it is the\n"
    "default because the file is missing), the receive rows in use and\n"
    "the bytes of the receive buffer they take, and the last updater run from its update\n"
    "history (date and time, and how it ended). \"*\" marks the configuration the configurator\n"
    "reopens. A file that cannot be read is named on standard error, and its columns show what\n"
    "could be read. Control characters in a name are shown escaped (\\n, \\t, \\xHH).\n\n"
    "--format json prints an array with one object per configuration: name, nameIsUtf8 (false\n"
    "when the folder's name is not UTF-8: name then holds U+FFFD for each byte that is no\n"
    "character, and a warning names it), active, lastChanged (or null), hasParGen, deviceType,\n"
    "deviceTypeText, rows, bufferBytes, lastUpdate ({at, result} or null) and problems.\n\n"
    "Exit status 0 on success; 1 when WORKSPACE holds no PROJECTS folder or the output cannot\n"
    "be written; 2 on a usage error.\n",
    kListOptions,
    Run_List,
};

} // namespace cf::cli
