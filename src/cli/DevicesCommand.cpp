// cf40718 devices LOG|SOURCE [--seconds N] [--format text|json]: the devices of a bus log, or of
// the live bus (listened to by cf40718-listen, which holds the Qt libraries of the sources).

#include "cli/Command.h"
#include "cli/ConfigFolder.h"
#include "cli/DevicesOutput.h"
#include "cli/DevicesUsage.h"
#include "cli/ListenLauncher.h"
#include "cli/Print.h"
#include "core/buslog/BusSourceSpec.h"
#include "core/fs/FileKind.h"

namespace cf::cli {

extern const Command kDevicesCommand;

namespace {

// "cf40718-listen devices ARGS...": the same arguments, read again there.
int Run_Listening(const Args& args) {
    std::vector<std::string> given = {"devices"};
    given.insert(given.end(), args.given.begin(), args.given.end());
    return Exec_Listen_Program(kDevicesCommand, given);
}

int Run_Devices(const Args& args) {
    int status = kExitOk;
    const std::optional<bool> asJson = Json_Format(kDevicesCommand, args, status);
    if (!asJson) return status;
    if (args.operands.size() > 1)
        return Usage_Error(kDevicesCommand, "unexpected argument '" + args.operands[1] + "'");
    if (args.operands.empty()) return Usage_Error(kDevicesCommand, "expects a bus log or a source");
    const std::string& what = args.operands[0];
    // A file of that name is read as a log; else a source's text is listened to.
    const bool file = what == "-" || !File_Missing(what);
    if (!file && Parse_Bus_Source(what).source) return Run_Listening(args);
    if (args.Value("--seconds"))
        return Usage_Error(kDevicesCommand, "--seconds goes with a SOURCE");
    if (Folder_Exists(what)) return Fail(kDevicesCommand, what + ": a folder, not a bus log");
    BusDeviceScan scan;
    if (FileStatus err = Read_Bus_Devices(what == "-" ? "/dev/stdin" : what, scan))
        return Fail(kDevicesCommand, err->Describe());
    return Report_Devices(what, scan, *asJson);
}

} // namespace

const Command kDevicesCommand = {"devices", kDevicesSummary, kDevicesUsage, kDevicesOptions,
                                 Run_Devices};

} // namespace cf::cli
