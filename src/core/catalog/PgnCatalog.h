#pragma once
// The catalog of NMEA 2000 parameter groups: for every known PGN its names, its framing on the
// bus, its length and its usual transmission interval. The table is compiled into the program
// from the @canboat/pgns package at build time.

#include "core/editors/Framing.h"
#include "core/workspace/RCobDefFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cf {

struct PgnInfo {
    uint32_t pgn; // 0..0x1FFFF, bit 16 is the data page
    PgnFraming framing;
    uint16_t length;     // data bytes; the minimum when variableLength
    bool variableLength; // repeating fields, or variants of different lengths
    uint32_t intervalMs; // usual transmission interval; 0 when not known
    bool irregular;      // sent on demand or on events, not at a fixed interval
    const char* const* nameList;
    uint16_t nameCount; // at least 1; several for manufacturers' proprietary variants

    std::span<const char* const> Names() const { return {nameList, nameCount}; }
};

// Every PGN of the catalog, in ascending number.
std::span<const PgnInfo> Pgn_Catalog();

// Where the catalog comes from ("@canboat/pgns 6.0.2"), for the About text and the CLI.
const char* Pgn_Catalog_Source();

// The entry of a PGN (data page in bit 16), or null when the number is not in the catalog.
const PgnInfo* Find_Pgn(uint32_t pgn);

// The entry of a PGN cell's text by the number rule, or null when the text is no number in
// 0..0x1FFFF or the number is not in the catalog.
const PgnInfo* Find_Pgn_Text(std::string_view pgnText);

struct PgnMatch {
    const PgnInfo* info;
    int name; // index of the matching name, -1 when the number matched
};

// Catalog entries whose number or a name matches the query, best first:
// - digits only: the decimal number contains them;
// - "0x", "$", "x" or "X" and hex digits, or hex digits with both digits and letters: the
//   hexadecimal number contains them;
// - any text: a name holds every word of it (words are parted by blanks), in any order,
//   ignoring case.
// An exact number comes first, then numbers that begin with the query, then other numbers,
// then names: standard PGNs before proprietary ones (Pgn_Is_Proprietary), and among them names
// that hold the query as it is written before those that hold its words in another order; then
// by the weakest place of a word: beginning the name as a whole word, beginning it, a later
// whole word, the start of a later word, inside a word; ties in number order.
// An empty query gives every entry. `limit` 0 means no limit.
std::vector<PgnMatch> Search_Pgns(std::string_view query, std::size_t limit = 0);

// True for the PGNs the NMEA 2000 standard leaves to manufacturers: 61184 (0xEF00), 65280 to
// 65535 (0xFF00..0xFFFF), 126720 (0x1EF00) and 130816 to 131071 (0x1FF00..0x1FFFF).
bool Pgn_Is_Proprietary(uint32_t pgn);

// True when the name matches the query as Search_Pgns matches names.
bool Pgn_Name_Matches(std::string_view name, std::string_view query);

// "single frame", "fast packet", "ISO transport", "mixed framing", from the text table `texts`
// (English without one).
std::string Framing_Text(PgnFraming f, const std::vector<std::string>* texts = nullptr);

// The names for a sentence: the one name, or up to three joined by " / " and "/ ..." after.
std::string Pgn_Title(const PgnInfo& info);

// "fast packet, at least 43 bytes, every 1000 ms" / "single frame, 8 bytes, irregular".
std::string Pgn_Summary(const PgnInfo& info, const std::vector<std::string>* texts = nullptr);

// The PGN in hexadecimal with the "0x" prefix, at least 5 digits: 0x1F805.
std::string Pgn_Hex(uint32_t pgn);

// The Num Bytes a row of this PGN should keep from Start Byte `startByte`: the PGN's length
// (its minimum when it varies), cut to what the row's framing allows from that start.
int Catalog_Num_Bytes(const PgnInfo& info, int startByte);

// Fills the empty cells of a row from the catalog entry, never a cell the user has typed in:
// the framing boxes, Start Byte "1", Num Bytes the PGN's length and the Mnemonic with the
// name (`pickedName` when it is one of the entry's names, else the only name; several names
// and no pick leave the Mnemonic empty); Cancel Data and On Request "N" and the time "1000", as
// a row learned from a bus log has them. Returns true when a cell changed.
bool Fill_From_Catalog(ReceiveEntry& row, const PgnInfo& info, std::string_view pickedName = {});

// True when the PGN cell holds a known PGN and none of the cells the fill would set (framing
// boxes, Start Byte, Num Bytes, Mnemonic) has been touched: the moment the editor offers the
// fill by itself.
bool Row_Wants_Catalog_Fill(const ReceiveEntry& row);

} // namespace cf
