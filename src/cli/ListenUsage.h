/*
 * Gives the listen command its limits, option table and help text as plain constants, with no code
 * that runs. `inline constexpr` lets several source files include the header and still share one
 * object for each name. The limits feed the table, and Read_Args checks the command line against
 * that table before the command gets its Args. The help text spells out its own figures, so the
 * "10 unless told" in it has to be changed together with kListenDefaultSeconds.
 */
#pragma once
// The help and the options of cf40718 listen, shared by cf40718 (which starts the listening
// program) and cf40718-listen itself.

#include "cli/Options.h"

namespace cf::cli {

// How long to listen unless told, and at most.
inline constexpr int kListenDefaultSeconds = 10;
// 7 * 24 * 3600 = 604800 seconds, one week. Read_Args refuses 604801 and names this number as the
// upper end of the range.
inline constexpr int kListenMaxSeconds = 7 * 24 * 3600;

// None of these is marked `once`, so the last one given counts: `--seconds 5 --seconds 20` gives
// 20. Every number given is still checked, so `--seconds 0 --seconds 20` is refused. The table
// cannot say that --all belongs to --into; Read_Args accepts either without the other.
inline constexpr Option kListenOptions[] = {
    Number_Option("--seconds", 1, kListenMaxSeconds),
    File_Option("--save", "a log file to save to"),
    Folder_Option("--into"),
    Flag("--all"),
};

inline constexpr const char* kListenSummary = "listen to the bus and propose receive table rows";

inline constexpr const char* kListenUsage =
    "usage: cf40718 listen SOURCE [--seconds N] [--save LOG] [--into DIR [--all]]\n\n"
    "Listens to the NMEA 2000 bus for N seconds (10 unless told; Ctrl+C stops early) and then\n"
    "prints what cf40718 learn prints for a log of the same traffic. SOURCE is one of:\n"
    "  can:PLUGIN:INTERFACE    a CAN adapter through Qt Serial Bus, e.g. can:socketcan:can0 or\n"
    "                          can:peakcan:usb0; 250 kbit/s (SocketCAN: set by the system)\n"
    "  tcp:HOST:PORT           a gateway's TCP server sending text lines (as learn reads)\n"
    "  udp:[ADDRESS:]PORT      a gateway's datagrams of text lines, received on PORT\n"
    "  serial:DEVICE[:BAUD]    a serial gateway sending text lines, 115200 baud 8N1 unless told\n"
    "Nothing is ever sent: no CAN frame is written and the gateway receives nothing.\n"
    "The capture's time runs from the moment the source is open; a TCP connection that is not\n"
    "made within 4 s fails. A connection that closes midway ends the capture with what came.\n\n"
    "With --save LOG, the frames received are written to LOG as candump -L lines, which\n"
    "cf40718 learn reads back to the same table. LOG is checked before listening; should it\n"
    "still fail at the end, the capture is kept in a temporary file whose name is printed.\n"
    "A capture to save holds at most 256 MB of lines (about 6 million frames): listening\n"
    "stops there and keeps what came. Without --save nothing but the summary is kept.\n"
    "With --into DIR (a configuration folder, or the name of a configuration of the\n"
    "configurator's workspace), the rows are added to DIR's RCobDef.xml exactly as cf40718\n"
    "learn --into adds them, to the table as it is when the capture ends (rows another program\n"
    "added meanwhile are kept): network-management PGNs only with --all, and no row the\n"
    "configuration warnings have something against.\n"
    "The exit status is 1 when the source cannot be opened, when nothing to learn was received,\n"
    "or when the table or the saved log cannot be read or written.\n";

} // namespace cf::cli
