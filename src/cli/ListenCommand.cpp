// cf40718 listen SOURCE [--seconds N] [--save LOG] [--into DIR]: listens to the bus for a while and
// prints what cf40718 learn prints for a log of the same traffic. Nothing is ever sent.
// Built as the program cf40718-listen, which cf40718 starts for this command, so that the Qt
// libraries the live sources need are loaded only when listening.

#include "cli/Command.h"
#include "cli/ConfigFolder.h"
#include "cli/LearnOutput.h"
#include "cli/ListenLoop.h"
#include "cli/ListenUsage.h"
#include "cli/Print.h"
#include "core/buslog/BusCapture.h"
#include "core/buslog/BusSourceSpec.h"
#include "core/fs/AtomicFile.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/fs/Folders.h"
#include "core/fs/TempFiles.h"
#include "core/workspace/ConfigFileNames.h"
#include "platform/bus/BusSource.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace cf::cli {

extern const Command kListenCommand;

namespace {

// What to check when nothing came from the source.
std::string Nothing_Received_Hint(const BusSourceSpec& s) {
    switch (s.kind) {
    case BusSourceKind::Can:
        return "Check that the adapter is connected to the NMEA 2000 bus and runs at 250 kbit/s "
               "(a SocketCAN interface is set up by the system: "
               "ip link set can0 type can bitrate 250000).";
    case BusSourceKind::Tcp:
    case BusSourceKind::Udp:
        return "Check the gateway's address and port, and that it sends the bus as text lines "
               "in a format cf40718 learn reads.";
    case BusSourceKind::Serial:
        return "Check the serial device and its baud rate, and that the gateway sends the bus as "
               "text lines in a format cf40718 learn reads.";
    }
    return {};
}

// Saves the capture to a new file in the temporary folder; its name, or empty when even that
// fails.
std::string Keep_Elsewhere(const BusCapture& capture) {
    std::error_code ec;
#ifdef _WIN32
    // mkstemp takes the ANSI code page, not UTF-8 (a temporary folder under C:\Users\Jürgen):
    // a name of its own, made through the file layer, which never replaces a file that is there.
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) return {};
    const std::string folder = Utf8_Of(temp);
    std::string name;
    for (int attempt = 0; attempt < 100 && name.empty(); ++attempt) {
        const std::string candidate = Join_Path(folder, "cf40718-capture-" + Temp_Name_Suffix());
        if (!Write_New_File(candidate, {})) name = candidate;
    }
    if (name.empty()) return {};
#else
    std::string name = Utf8_Of(std::filesystem::temp_directory_path(ec) / "cf40718-capture-XXXXXX");
    if (ec) name = "/tmp/cf40718-capture-XXXXXX";
    const int fd = ::mkstemp(name.data()); // readable by this user only
    if (fd < 0) return {};
    ::close(fd);
#endif
    if (capture.Save(name)) {
        (void)Remove_File(name);
        return {};
    }
    return name;
}

int Run_Listen(const Args& args) {
    const int seconds = args.Number("--seconds", kListenDefaultSeconds);
    const std::string* save = args.Value("--save");
    const std::string* into = args.Value("--into");
    if (args.operands.size() > 1)
        return Usage_Error(kListenCommand, "unexpected argument '" + args.operands[1] + "'");
    const std::string text = args.operands.empty() ? std::string() : args.operands[0];
    if (text.empty()) return Usage_Error(kListenCommand, "expects a source");
    const BusSourceParse parsed = Parse_Bus_Source(text);
    if (!parsed.source) return Usage_Error(kListenCommand, text + ": " + parsed.error);
    const BusSourceSpec& chosen = *parsed.source;
    const std::string name = Bus_Source_Text(chosen);

    // The table is checked before listening: a capture is not wasted on a table that takes nothing.
    // The rows are added to the table as it is when the capture ends (Learn_Into_Folder): other
    // writers may change it meanwhile.
    ConfigFolder conf;
    if (int status = Find_Target(kListenCommand, into, conf)) return status;
    if (save && Folder_Exists(*save))
        return Fail(kListenCommand, *save + ": a folder, not a file to save to");
    // The file to save to is checked as its writing checks it, before a capture is at stake.
    if (save) {
        Replacement probe;
        if (FileStatus err = Prepare_Replacement(*save, {}, probe))
            return Fail(kListenCommand, err->Describe());
        Discard_Replacement(probe);
    }

    static int argc = 1;
    static char arg0[] = "cf40718";
    static char* argv[] = {arg0, nullptr};
    QCoreApplication app(argc, argv);

    // Without --save only what the summary needs is kept.
    BusCapture capture(save != nullptr, kMaxCaptureBytes);
    std::unique_ptr<platform::BusSource> source = platform::Make_Bus_Source(chosen, capture);
    const Listened l = Listen(kListenCommand, *source, capture, seconds);
    source.reset();

    if (l.failed)
        return Fail(kListenCommand, name + ": cannot be opened: " + l.reason.toStdString());
    if (!l.reason.isEmpty())
        Out() << name << ": " << l.reason.toStdString()
              << "; the capture ends with what was received\n";

    int status = kExitOk;
    if (save) {
        if (FileStatus err = capture.Save(*save)) {
            Error_Line(kListenCommand, err->Describe());
            status = kExitFailed;
            // The capture is not lost with the file it was meant for.
            const std::string kept = Keep_Elsewhere(capture);
            Error_Line(kListenCommand, kept.empty()
                                           ? "the capture could not be kept in a temporary file"
                                           : "the capture is kept in " + kept);
        } else {
            // Every frame heard is saved; the learner's bound on pairs is its own (the summary
            // counts what it skipped).
            Out() << *save << ": " << capture.Saved()
                  << (capture.Saved() == 1 ? " frame" : " frames") << " saved";
            if (capture.Saved() != capture.Frames())
                Out() << " (" << capture.Frames() << " of them learned)";
            Out() << "\n";
        }
    }
    const BusLogSummary sum = capture.Summary();
    Print_Summary(name, sum);
    if (sum.pgns.empty()) {
        Out() << "No frame of a 29-bit identifier received: nothing to learn. "
              << Nothing_Received_Hint(chosen) << "\n";
        return kExitFailed;
    }
    if (into) {
        if (int s = Learn_Into_Folder(kListenCommand, conf.dir, sum, args.Value("--all") != nullptr,
                                      &capture.Devices()))
            return s;
    } else {
        Print_Table(Learn_Proposals(sum, nullptr), false);
    }
    return status;
}

} // namespace

const Command kListenCommand = {"listen", kListenSummary, kListenUsage, kListenOptions, Run_Listen};

} // namespace cf::cli
