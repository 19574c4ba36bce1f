// cf40718 devices SOURCE, in cf40718-listen: the devices of the live bus, heard for a while.
// Nothing is ever sent.

#include "cli/Command.h"
#include "cli/DevicesOutput.h"
#include "cli/DevicesUsage.h"
#include "cli/ListenLoop.h"
#include "cli/Print.h"
#include "core/buslog/BusCapture.h"
#include "core/buslog/BusSourceSpec.h"
#include "platform/bus/BusSource.h"

#include <QCoreApplication>

namespace cf::cli {

// Declared ahead because the command and its run function refer to each other: the function names
// the command in its errors, and the command's initializer holds the function. The extern also
// gives the const object external linkage.
extern const Command kDevicesListenCommand;

namespace {

int Run_Devices_Listen(const Args& args) {
    int status = kExitOk;
    const std::optional<bool> asJson = Json_Format(kDevicesListenCommand, args, status);
    if (!asJson) return status;
    if (args.operands.size() != 1) return Usage_Error(kDevicesListenCommand, "expects a source");
    const BusSourceParse parsed = Parse_Bus_Source(args.operands[0]);
    if (!parsed.source)
        return Usage_Error(kDevicesListenCommand, args.operands[0] + ": " + parsed.error);
    const std::string name = Bus_Source_Text(*parsed.source);

    // QCoreApplication keeps references to argc and argv, so they must outlive it. The array ends
    // in a null pointer, as the argv of main does.
    static int argc = 1;
    static char arg0[] = "cf40718";
    static char* argv[] = {arg0, nullptr};
    QCoreApplication app(argc, argv);
    // Declared before the source that is built on it, so on any way out the source is destroyed
    // first.
    BusCapture capture(false, kMaxCaptureBytes);
    std::unique_ptr<platform::BusSource> source =
        platform::Make_Bus_Source(*parsed.source, capture);
    const Listened l = Listen(kDevicesListenCommand, *source, capture,
                              args.Number("--seconds", kDevicesDefaultSeconds));
    // The source is gone before the capture's devices are read for the report.
    source.reset();
    // A source that could not be opened ends with status 1 and no list. A reason without `failed`
    // means that listening broke off: it is only a warning, and the devices heard until then are
    // still listed.
    if (l.failed)
        return Fail(kDevicesListenCommand, name + ": cannot be opened: " + l.reason.toStdString());
    if (!l.reason.isEmpty())
        Error_Line(kDevicesListenCommand,
                   name + ": " + l.reason.toStdString() + "; the list ends with what was received");
    return Report_Devices(name, capture.Devices(), *asJson);
}

} // namespace

// Uses the same name, help and options as the command in cf40718, which passes its arguments on
// unchanged to be read again here.
const Command kDevicesListenCommand = {"devices", kDevicesSummary, kDevicesUsage, kDevicesOptions,
                                       Run_Devices_Listen};

} // namespace cf::cli
