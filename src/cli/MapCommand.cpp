// cf40718 map DIR [--log LOG] [--format text|csv|json|html]: the data map of a configuration,
// which fields of each row's PGN land where in the device's receive buffer.

#include "cli/Command.h"
#include "cli/Print.h"
#include "core/buslog/LastPayloads.h"
#include "core/catalog/DataMapFormat.h"
#include "core/editors/ReceiveTable.h"
#include "core/workspace/ConfigFileNames.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/workspace/NumberRule.h"
#include "core/workspace/ParGenFile.h"

#include <algorithm>

namespace cf::cli {

extern const Command kMapCommand;

namespace {

constexpr Option kMapOptions[] = {File_Option("--log", "a bus log file"),
                                  Word_Option("--format", "text, csv, json or html")};

int Run_Map(const Args& args) {
    if (args.operands.size() != 1)
        return Usage_Error(kMapCommand, "expects one configuration folder");
    const std::string& dir = args.operands[0];
    const std::string* formatArg = args.Value("--format");
    const std::string format = formatArg ? *formatArg : "text";
    if (format != "text" && format != "csv" && format != "json" && format != "html")
        return Usage_Error(kMapCommand, "unknown format '" + format + "'");
    if (!Folder_Exists(dir)) return Fail(kMapCommand, dir + ": not a folder");

    ReceiveTable table;
    bool loaded = true;
    for (const FileError& err : table.Load(Join_Path(dir, kRCobDefFile))) {
        Error_Line(kMapCommand, err.Describe());
        loaded = false;
    }
    if (!loaded) return kExitFailed;

    LastPayloads seen;
    const std::string* log = args.Value("--log");
    if (log) {
        if (Folder_Exists(*log)) return Fail(kMapCommand, *log + ": a folder, not a bus log");
        // The rows say which PGNs arrive as fast packets.
        for (int row = 1; row <= table.Used_Rows(); ++row)
            if (Is_Check_Set(table.Cell(row, kColFastPacket)) &&
                !Is_Check_Set(table.Cell(row, kColTransportProtocol)))
                seen.Expect_Fast_Packet(static_cast<uint32_t>(
                    std::max<int32_t>(Int_Or_Default(table.Cell(row, kColPGN), 0), 0)));
        if (FileStatus err = Read_Last_Payloads(*log == "-" ? "/dev/stdin" : *log, seen))
            return Fail(kMapCommand, err->Describe());
    }
    const DataMap map =
        Build_Data_Map(table, log ? &LastPayloads::Lookup : nullptr, log ? &seen : nullptr);
    const std::string name = Configuration_Name_Of(dir);
    if (format == "json") {
        Out() << Data_Map_Json(map, name);
    } else if (format == "csv") {
        Out() << Data_Map_Csv(map);
    } else if (format == "html") {
        ParGenSettings settings;
        const std::string parGen = Join_Path(dir, kParGenFile);
        const bool hasSettings = File_Exists(parGen) && !Read_ParGen(parGen, settings);
        Out() << Data_Map_Html(
            map, Data_Map_Header(name, Today_Text(), hasSettings ? &settings : nullptr));
    } else {
        Out() << Data_Map_Text(map);
    }
    return kExitOk;
}

} // namespace

const Command kMapCommand = {
    "map",
    "show where each field of the received PGNs lands in the receive buffer",
    "usage: cf40718 map DIR [--log LOG] [--format text|csv|json|html]\n\n"
    "Loads RCobDef.xml of the configuration folder DIR and prints, for every row, the fields of\n"
    "its PGN from the catalog: which the row's window keeps whole, cuts or leaves outside (or\n"
    "cannot place, after a field of variable length), and where each kept field lands in the\n"
    "device's 2000-byte receive buffer (byte.bit, bit 0 the least significant), with its bits,\n"
    "type, resolution, offset and unit. A single-frame row keeps its whole 8-byte frame.\n\n"
    "  --log LOG       decode the last complete message of each row's PGN from its source in\n"
    "                  the bus log LOG (\"-\" for standard input) into the map's values\n"
    "  --format FMT    text (an aligned table, the default), csv, json (the contract for\n"
    "                  scripts, see docs/map.md) or html (a page with the configuration's\n"
    "                  name, the date and its communication settings)\n",
    kMapOptions,
    Run_Map,
};

} // namespace cf::cli
