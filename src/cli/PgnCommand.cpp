// cf40718 pgn QUERY: looks PGNs up in the catalog by number or name.

#include "cli/Command.h"
#include "cli/Print.h"
#include "core/catalog/PgnCatalog.h"

namespace cf::cli {

// Finds PGNs by number or name and prints them in the order Search_Pgns returns them. Run_Pgn
// joins its operands into one query, and uses that same query again to choose which names to show
// under each PGN.
extern const Command kPgnCommand;

namespace {

int Run_Pgn(const Args& args) {
    if (args.operands.empty())
        return Usage_Error(kPgnCommand, "expects a number or a part of a name");
    std::string query;
    // Joined with blanks, so engine rapid works the same with or without quotes in the shell.
    for (const std::string& a : args.operands)
        query += (query.empty() ? "" : " ") + a;

    std::vector<PgnMatch> found = Search_Pgns(query);
    if (found.empty()) return Fail(kPgnCommand, "no PGN of the catalog matches '" + query + "'");
    for (const PgnMatch& m : found) {
        Out() << m.info->pgn << " (" << Pgn_Hex(m.info->pgn) << ")  " << Pgn_Summary(*m.info)
              << "\n";
        // Found by a name: the names that match, and how many others the PGN has.
        int others = 0;
        // A negative m.name means the PGN was not found by a name: all its names are printed and
        // others stays 0. Otherwise, of three names with one matching, that one is printed,
        // followed by "(and 2 other names)".
        for (const char* name : m.info->Names()) {
            if (m.name < 0 || Pgn_Name_Matches(name, query))
                Out() << "    " << name << "\n";
            else
                ++others;
        }
        if (others)
            Out() << "    (and " << others << " other name" << (others == 1 ? "" : "s") << ")\n";
    }
    return kExitOk;
}

} // namespace

// With its empty option table, Read_Args refuses every option; --help still works because
// Run_Command looks for it first.
const Command kPgnCommand = {
    "pgn",
    "look NMEA 2000 PGNs up in the catalog by number or name",
    "usage: cf40718 pgn QUERY...\n\n"
    "Prints the PGNs of the catalog whose number or name matches QUERY, best match first.\n"
    "A number matches in decimal (129029) or in hexadecimal (0x1F805, $1F805, 1F805), also in\n"
    "part; a name matches when it holds every word of QUERY, in any order and in part, ignoring\n"
    "case (\"engine rapid\" finds 127488, Engine Parameters, Rapid Update). Standard PGNs come\n"
    "before the proprietary ones of manufacturers (61184, 65280-65535, 126720, 130816-131071).\n"
    "Each PGN is printed as its number, its number in hexadecimal, its framing, length and\n"
    "interval, then its names, one a line (several for manufacturers' proprietary PGNs; when a\n"
    "name matched, only the names that match).\n"
    "The exit status is 1 when nothing matches.\n",
    {},
    Run_Pgn,
};

} // namespace cf::cli
