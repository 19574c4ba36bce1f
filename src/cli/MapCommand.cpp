// cf40718 map DIR [--log LOG [--buffer FILE] [--at SECONDS]] [--format ...]: the data map of a
// configuration, which fields of each row's PGN land where in the device's receive buffer.

#include "cli/Command.h"
#include "cli/ConfigFolder.h"
#include "cli/Print.h"
#include "core/buslog/LastPayloads.h"
#include "core/catalog/DataMapFormat.h"
#include "core/catalog/DecoderSource.h"
#include "core/catalog/ReceiveBuffer.h"
#include "core/editors/ReceiveTable.h"
#include "core/fs/AtomicFile.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/workspace/ConfigFileNames.h"
#include "core/workspace/NumberRule.h"
#include "core/workspace/ParGenFile.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace cf::cli {

// Prints where the fields of a configuration's received PGNs land in the receive buffer, with
// values from a bus log when one is given. Run_Map checks the options, loads the receive table,
// lets a LastPayloads gather messages from the log, and builds one DataMap from the two. The
// buffer file and the printed format both come from that map, so they agree with each other.
// Table, limit and watched rows must be in place before the log is read, and the log must be read
// before the map is built.
extern const Command kMapCommand;

namespace {

// None of these is marked as once, so a repeated option takes its last value. Read_Args checks
// only that a value follows; the words and the seconds are checked in Run_Map. --at is a Word
// because a Number would refuse fractions such as 0.5.
constexpr Option kMapOptions[] = {File_Option("--log", "a bus log file"),
                                  Word_Option("--format", "text, csv, json, html, c or python"),
                                  File_Option("--buffer", "the receive buffer file to write"),
                                  Word_Option("--at", "seconds after the log's first frame"),
                                  Word_Option("--units", "si or nautical")};

// "12", "0.5": seconds, not negative.
bool parseSeconds(const std::string& text, int64_t& us) {
    // strtod reads nothing from an empty text and leaves its end pointer at the start, which is
    // also the end of the text, so the next test would take it for 0.
    if (text.empty() || text.size() > 15) return false;
    char* end = nullptr;
    const double s = std::strtod(text.c_str(), &end);
    // The whole text must be used up, so "5s" is refused. Written as !(s >= 0), the test also
    // refuses NaN, which s < 0 would let through. The upper limit refuses infinity and keeps the
    // result at 1e15 microseconds at most, well inside int64_t.
    if (end != text.c_str() + text.size() || !(s >= 0) || s > 1e9) return false;
    // The cast cuts the fraction off, so the added half makes it round to the nearest microsecond:
    // "0.5" becomes 500000.5 and then 500000.
    us = static_cast<int64_t>(s * 1e6 + 0.5);
    return true;
}

int Run_Map(const Args& args) {
    if (args.operands.size() != 1)
        return Usage_Error(kMapCommand, "expects one configuration folder");
    const std::string* formatArg = args.Value("--format");
    const std::string format = formatArg ? *formatArg : "text";
    if (format != "text" && format != "csv" && format != "json" && format != "html" &&
        format != "c" && format != "python")
        return Usage_Error(kMapCommand, "unknown format '" + format + "'");
    // An empty dir is the sign of failure, and problem then holds the text to print.
    const ConfigFolder conf = Find_Configuration(args.operands[0]);
    if (conf.dir.empty()) return Fail(kMapCommand, conf.problem);
    const std::string& dir = conf.dir;
    const std::string* unitsArg = args.Value("--units");
    const std::optional<UnitSystem> units = Unit_System_Of(unitsArg ? *unitsArg : "si");
    // unitsArg is dereferenced without a test: this relies on Unit_System_Of knowing "si", so that
    // units can be empty only when the option was given.
    if (!units) return Usage_Error(kMapCommand, "unknown units '" + *unitsArg + "'");

    ReceiveTable table;
    bool loaded = true;
    // Every error of the table gets its own line before the command gives up, so the user sees
    // them all in one run.
    for (const FileError& err : table.Load(Join_Path(dir, kRCobDefFile))) {
        Error_Line(kMapCommand, err.Describe());
        loaded = false;
    }
    // The reasons are already printed, so the status is returned directly instead of through Fail,
    // which would need one more message.
    if (!loaded) return kExitFailed;

    LastPayloads seen;
    const std::string* log = args.Value("--log");
    const std::string* bufferFile = args.Value("--buffer");
    const std::string* at = args.Value("--at");
    // Both options act on what the log delivers. This is checked after the table is loaded, so a
    // table that cannot be read is reported first.
    if ((bufferFile || at) && !log) return Usage_Error(kMapCommand, "--buffer and --at need --log");
    int64_t atUs = 0;
    if (at && !parseSeconds(*at, atUs))
        return Usage_Error(kMapCommand, "--at takes seconds, not '" + *at + "'");
    // The test is on the option and not on atUs, because "--at 0" is a real limit, unlike no --at
    // at all. It has to be set before the log is read.
    if (at) seen.Stop_After(atUs);
    if (log) {
        if (Folder_Exists(*log)) return Fail(kMapCommand, *log + ": a folder, not a bus log");
        Watch_Table(seen, table);
        // A FileStatus that tests true holds an error. "-" is read through the path of standard
        // input, so the reader needs no case of its own for it.
        if (FileStatus err = Read_Last_Payloads(*log == "-" ? "/dev/stdin" : *log, seen))
            return Fail(kMapCommand, err->Describe());
    }
    // The lookup function and the object it works on go together: both are given with a log, both
    // are null without one.
    const DataMap map =
        Build_Data_Map(table, log ? &LastPayloads::Lookup : nullptr, log ? &seen : nullptr);
    // Written before anything is printed: when the file cannot be written, the command fails with
    // no map on standard output. The format has no influence on it.
    if (bufferFile) {
        const std::vector<uint8_t> buffer = Receive_Buffer(map, &LastPayloads::Lookup, &seen);
        if (FileStatus err = Write_File_Atomic(
                *bufferFile,
                std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()),
                Links::Follow)) // a path the user named
            return Fail(kMapCommand, err->Describe());
    }
    const std::string name = Configuration_Name_Of(dir);
    // The format was checked at the top, so the last branch is reached by "text" alone. Only csv,
    // html and text are handed the units.
    if (format == "c") {
        Out() << Decoder_C_Header(map, name);
    } else if (format == "python") {
        Out() << Decoder_Python_Module(map, name);
    } else if (format == "json") {
        Out() << Data_Map_Json(map, name);
    } else if (format == "csv") {
        Out() << Data_Map_Csv(map, *units);
    } else if (format == "html") {
        ParGenSettings settings;
        const std::string parGen = Join_Path(dir, kParGenFile);
        // Read_ParGen returns an error when it fails, hence the negation. A missing or unreadable
        // settings file does not stop the page: its header is then made without the settings.
        const bool hasSettings = File_Exists(parGen) && !Read_ParGen(parGen, settings);
        DataMapHtmlOptions options;
        options.units = *units;
        Out() << Data_Map_Html(
            map, Data_Map_Header(name, Today_Text(), hasSettings ? &settings : nullptr), {},
            options);
    } else {
        Out() << Data_Map_Text(map, {}, *units);
    }
    return kExitOk;
}

} // namespace

// A const at namespace scope is private to its source file by default; the extern declaration
// above gives this one external linkage and lets Run_Map name it before it is defined.
const Command kMapCommand = {
    "map",
    "show where each field of the received PGNs lands in the receive buffer",
    "usage: cf40718 map DIR [--log LOG [--buffer FILE] [--at SECONDS]]\n"
    "                       [--format text|csv|json|html|c|python] [--units si|nautical]\n\n"
    "Loads RCobDef.xml of the configuration DIR (a folder, or the name of a configuration in\n"
    "the configurator's workspace) and prints, for every row, the fields of\n"
    "its PGN from the catalog: which the row's window keeps whole, cuts or leaves outside (or\n"
    "cannot place, after a field of variable length), and where each kept field lands in the\n"
    "device's 2000-byte receive buffer (byte.bit, bit 0 the least significant), with its bits,\n"
    "type, resolution, offset and unit. A single-frame row keeps its whole 8-byte frame.\n\n"
    "  --log LOG       decode the last complete message of each row's PGN from its source in\n"
    "                  the bus log LOG (\"-\" for standard input) into the map's values\n"
    "  --buffer FILE   write the device's 2000-byte receive buffer after the log to FILE: each\n"
    "                  row's slice holds the window of its last message, bytes no message\n"
    "                  filled are 0xFF\n"
    "  --at SECONDS    read the log only up to SECONDS after its first frame: the values and\n"
    "                  the buffer as they stood then\n"
    "  --format FMT    text (an aligned table, the default), csv, json (the contract for\n"
    "                  scripts, see docs/map.md), html (a page with the configuration's\n"
    "                  name, the date and its communication settings), c (a C99 header that\n"
    "                  decodes the receive buffer) or python (a module that does)\n"
    "  --units U       si (the catalog's units, the default) or nautical (degrees, knots,\n"
    "                  degrees Celsius, hPa, nautical miles, depths in metres) for text, csv\n"
    "                  and html; json, c and python keep the catalog's units\n",
    kMapOptions,
    Run_Map,
};

} // namespace cf::cli
