/*
 * Gathers the facts that describe a configuration from its two files and its history. Each source
 * is read on its own: an error adds a line to the problems and the next source is still tried, so
 * one damaged file does not hide the rest. The list form runs this for the folder names the
 * workspace code reports.
 */
#include "core/configs/ConfigurationList.h"

#include "core/editors/ReceiveChecks.h"
#include "core/editors/ReceiveTable.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/history/History.h"
#include "core/workspace/ConfigFileNames.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/Workspace.h"

#include <ctime>
#include <memory>
#include "core/fs/FileKind.h"

namespace cf {

namespace {

std::optional<int64_t> modified(const std::string& path) {
    if (!File_Exists(path)) return std::nullopt;
    return static_cast<int64_t>(Modified_Time(path));
}

} // namespace

std::optional<int> Device_Type_Text(int deviceType) {
    if (deviceType == 0) return kTxDeviceTypeJumper;
    if (deviceType == 1) return kTxDeviceTypeDipSwitch;
    return std::nullopt;
}

std::string Local_Time_Text(int64_t secondsSinceEpoch) {
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm tm{};
    // localtime_r fills the caller's own tm, so no static buffer is shared between calls.
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

ConfigurationInfo Configuration_Info(const std::string& projectsDir, const std::string& name) {
    ConfigurationInfo info;
    info.name = name;
    const std::string dir = Join_Path(projectsDir, name);
    const std::string parGen = Join_Path(dir, kParGenFile);
    const std::string rCobDef = Join_Path(dir, kRCobDefFile);

    // Keeps the newer of the two times; a file that does not exist gives none and is passed over.
    for (const std::string* path : {&parGen, &rCobDef})
        if (std::optional<int64_t> t = modified(*path))
            if (!info.lastChanged || *t > *info.lastChanged) info.lastChanged = t;

    if (!File_Missing(parGen)) {
        FileStatus err;
        // Set before the read, so a file that is there but cannot be read still counts as present,
        // with its error among the problems.
        info.hasParGen = true;
        info.deviceType = Read_Device_Type(parGen, &err);
        if (err) info.problems.push_back(err->Describe());
    }
    // On the heap: clang 14 crashes compiling a ReceiveTable (its 2,500 cells) on the stack.
    const auto table = std::make_unique<ReceiveTable>();
    for (const FileError& err : table->Load(rCobDef))
        info.problems.push_back(err.Describe());
    // Both figures come from the table as it stands after loading, even when Load reported errors.
    info.rows = table->Used_Rows();
    info.bufferBytes = Receive_Buffer_Total(*table);

    std::vector<history::HistoryEntry> entries;
    if (FileStatus err = history::Read_History(dir, entries))
        info.problems.push_back(err->Describe());
    for (const history::HistoryEntry& e : entries)
        for (const history::UpdateRun& run : e.updates)
            if (run.at >= info.lastUpdateAt) {
                info.lastUpdateAt = run.at;
                info.lastUpdateResult = run.result;
            }
    return info;
}

std::vector<ConfigurationInfo> List_Configurations(const std::string& projectsDir) {
    // A state of its own with just the folder set, so listing does not touch the caller's open
    // configuration.
    AppState st;
    st.ProjectsDir = projectsDir;
    std::vector<ConfigurationInfo> out;
    for (const std::string& name : Load_Existing_Configuration(st))
        out.push_back(Configuration_Info(projectsDir, name));
    return out;
}

} // namespace cf
