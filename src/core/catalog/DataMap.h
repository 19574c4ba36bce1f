#pragma once
// The data map: for every row of the receive table, which fields of its PGN the row's window
// keeps, and where each lands in the device's receive buffer, the bytes the program on the
// Ethernet side reads.

#include "core/catalog/FieldDecode.h"
#include "core/catalog/PgnFields.h"
#include "core/editors/BufferLayout.h"
#include "core/editors/ReceiveTable.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cf {

enum class FieldKept : uint8_t {
    Whole,   // every bit of the field is in the window
    Cut,     // some of its bits are
    Outside, // none is
    Unknown, // its position depends on the data (after a field of variable length)
};

// "whole", "cut", "outside", "unknown": the words of the map's files.
const char* Field_Kept_Word(FieldKept k);

// One field of a row's PGN and what the row's window keeps of it.
struct FieldPlace {
    PgnField field;
    FieldKept kept = FieldKept::Outside;
    int pgnBit = -1;              // first bit in the PGN's data; -1 when not fixed
    int keptBits = 0;             // 0 outside and unknown
    int64_t bufferByte = -1;      // absolute byte of the receive buffer where the kept part begins;
                                  // -1 outside and unknown
    int bufferBit = 0;            // bit within it, 0 the least significant
    bool firstRepetition = false; // a field of a repeating set, placed for its first repetition
};

// The window a row keeps of its PGN's data.
struct RowWindow {
    int startByte = 1; // 1-based
    int numBytes = 8;
    int64_t bufferOffset = 0;
};

struct WindowAnalysis {
    const PgnLayoutDef* layout = nullptr; // null for a PGN without a layout
    std::vector<FieldPlace> fields;       // in the PGN's order
    bool cutsValue = false;               // a field that is not reserved or spare is cut
    bool pastLength = false;              // the window reaches past the PGN's fixed length
};

// What `window` keeps of `layout`'s fields (null gives no fields).
WindowAnalysis Analyse_Window(const PgnLayoutDef* layout, const RowWindow& window);

// Like Analyse_Window, filling `out` (its vector kept for the next call, so a refresh per
// keystroke allocates nothing once warm).
void Analyse_Window(const PgnLayoutDef* layout, const RowWindow& window, WindowAnalysis& out);

// The window of a table row: a single-frame row keeps its whole 8-byte frame; a row that keeps a
// window, its Start Byte and Num Bytes (by the number rule; nullopt when either is no number).
std::optional<RowWindow> Table_Row_Window(const ReceiveTable& t, int row, int64_t bufferOffset);

// The Start Byte and Num Bytes that widen `window` at both ends to whole fields, for every cut
// field that is not reserved or spare, within the PGN's length (its minimum when it varies, or
// the framing's limit `maxBytes` when that is larger) — never dropping a field the window already
// touches. nullopt when nothing needs to change.
std::optional<RowWindow> Fit_Window(const PgnLayoutDef* layout, const RowWindow& window,
                                    int maxBytes);

// The names of the fields that are not reserved or spare which a table row's window cuts in two;
// empty for a single-frame row, a row whose PGN has no layout or whose window is no number.
std::vector<std::string_view> Cut_Value_Fields(const ReceiveTable& t, int row);

// The last payload of a row's PGN from its source, to decode into the map's values.
struct SeenPayload {
    std::vector<uint8_t> data;
};

struct MapRow {
    int row = 0; // 1-based
    uint32_t pgn = 0;
    int source = 0;
    std::string name;     // the PGN's name in the catalog (the fitting variant's), empty if unknown
    std::string mnemonic; // the row's Mnemonic
    const char* framing = "single frame"; // "single frame", "fast packet", "transport protocol"
    bool keepsWindow = false;
    RowWindow window;
    int64_t bufferBytes = 8;
    WindowAnalysis analysis;
    std::vector<FieldValue> values; // one for each field when a payload was seen, else empty
    bool windowValid = true;        // Start Byte and Num Bytes are numbers
    bool seen = false;              // a payload of the row's PGN from its source was seen
};

struct DataMap {
    std::vector<MapRow> rows;
    int64_t totalBytes = 0;
};

// The map of the table's rows in use. `seen(pgn, source)` gives the last payload of that PGN
// from that source, or null; without it no values are decoded.
using SeenLookup = const SeenPayload* (*)(void* ctx, uint32_t pgn, int source);
DataMap Build_Data_Map(const ReceiveTable& t, SeenLookup seen = nullptr, void* ctx = nullptr);

// The values of a row's kept fields from a whole payload: a field outside the window, cut or of
// unknown position gets no value ("cut", "outside", "unknown"); the others are read from the
// payload, "missing" when it is too short.
void Decode_Row_Values(const WindowAnalysis& a, std::span<const uint8_t> payload,
                       std::vector<FieldValue>& out);

} // namespace cf
