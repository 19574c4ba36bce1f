// cf40718 list [WORKSPACE]: the configurations of a workspace, with what tells them apart.

#include "cli/Command.h"
#include "cli/Print.h"
#include "core/configs/ConfigurationList.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/workspace/SettingsFile.h"
#include "core/workspace/Workspace.h"
#include "core/workspace/WorkspaceLocation.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace cf::cli {

extern const Command kListCommand;

namespace {

constexpr Option kListOptions[] = {Word_Option("--format", "text or json", true)};

// The workspace the configurator beside this program uses.
std::string Configurator_Workspace() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string programDir = ec ? std::string(".") : self.parent_path().string();
    return Choose_Workspace(programDir, WorkspaceEnv::From_Process()).folder;
}

std::string Json_String(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string Changed_Text(const ConfigurationInfo& c) {
    return c.lastChanged ? Local_Time_Text(*c.lastChanged) : std::string();
}

std::string Json(const std::vector<ConfigurationInfo>& list, const std::string& active) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        const ConfigurationInfo& c = list[i];
        out += i ? ",\n " : "\n ";
        out += "{\"name\": " + Json_String(c.name);
        out += ", \"active\": " + std::string(c.name == active ? "true" : "false");
        out += ", \"lastChanged\": " + (c.lastChanged ? Json_String(Changed_Text(c)) : "null");
        out += ", \"hasParGen\": " + std::string(c.hasParGen ? "true" : "false");
        out += ", \"deviceType\": " + std::to_string(c.deviceType);
        out += ", \"rows\": " + std::to_string(c.rows);
        out += ", \"bufferBytes\": " + std::to_string(c.bufferBytes);
        out += ", \"lastUpdate\": ";
        out += c.lastUpdateAt.empty()
                   ? "null"
                   : "{\"at\": " + Json_String(c.lastUpdateAt) +
                         ", \"result\": " + Json_String(c.lastUpdateResult) + "}";
        out += ", \"problems\": [";
        for (size_t k = 0; k < c.problems.size(); ++k)
            out += (k ? ", " : "") + Json_String(c.problems[k]);
        out += "]}";
    }
    return out + (list.empty() ? "]\n" : "\n]\n");
}

std::string Text(const std::vector<ConfigurationInfo>& list, const std::string& active) {
    std::vector<std::vector<std::string>> rows = {
        {"", "NAME", "LAST CHANGED", "DEVICE", "ROWS", "BUFFER", "LAST UPDATE"}};
    for (const ConfigurationInfo& c : list)
        rows.push_back(
            {c.name == active ? "*" : "", c.name, c.lastChanged ? Changed_Text(c) : "-",
             std::to_string(c.deviceType) + (c.hasParGen ? "" : " (default)"),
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
        for (size_t k = 0; k < r.size(); ++k) {
            line += r[k];
            if (k + 1 < r.size()) line += std::string(width[k] - r[k].size() + (k ? 2 : 1), ' ');
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + "\n";
    }
    return out;
}

int Run_List(const Args& args) {
    if (args.operands.size() > 1)
        return Usage_Error(kListCommand, "unexpected argument '" + args.operands[1] + "'");
    const std::string* format = args.Value("--format");
    if (format && *format != "text" && *format != "json")
        return Usage_Error(kListCommand, "--format takes text or json, not '" + *format + "'");
    const bool json = format && *format == "json";

    AppState st;
    st.AppDir = args.operands.empty() ? Configurator_Workspace() : args.operands[0];
    st.ProjectsDir = Join_Path(st.AppDir, "PROJECTS");
    if (!Folder_Exists(st.ProjectsDir))
        return Fail(kListCommand, st.AppDir + ": no workspace here (no PROJECTS folder)");
    // The configuration the configurator reopens at its next start.
    std::string active;
    if (!Load_Setting(st)) active = st.ProjectName;

    const std::vector<ConfigurationInfo> list = List_Configurations(st.ProjectsDir);
    const std::string out = json ? Json(list, active) : Text(list, active);
    std::fwrite(out.data(), 1, out.size(), stdout);
    for (const ConfigurationInfo& c : list)
        for (const std::string& p : c.problems)
            Error_Line(kListCommand, "warning: " + p);
    return kExitOk;
}

} // namespace

const Command kListCommand = {
    "list",
    "list the configurations of a workspace",
    "usage: cf40718 list [WORKSPACE] [--format text|json]\n\n"
    "Lists the configurations under WORKSPACE/PROJECTS (without WORKSPACE, the workspace the\n"
    "configurator beside this program uses) by name, with: when one of its two files was last\n"
    "changed, its device type (\"(default)\" without ParGen.xml), the receive rows in use and\n"
    "the bytes of the receive buffer they take, and the last updater run from its update\n"
    "history (date and time, and how it ended). \"*\" marks the configuration the configurator\n"
    "reopens. A file that cannot be read is named on standard error, and its columns show what\n"
    "could be read.\n\n"
    "--format json prints an array with one object per configuration: name, active,\n"
    "lastChanged (or null), hasParGen, deviceType, rows, bufferBytes, lastUpdate ({at, result}\n"
    "or null) and problems.\n\n"
    "Exit status 0 on success; 1 when WORKSPACE holds no PROJECTS folder; 2 on a usage error.\n",
    kListOptions,
    Run_List,
};

} // namespace cf::cli
